#pragma once
// What the chart tests share: a template company's first site whose departments, period
// and history each test states, and the main window whose books the chart build uses.
#include <map>
#include <string>

#include "support/harness.h"
#include "support/template_company.h"

namespace corvanel {
class Corvanel;
}

namespace corvanel::test {

class ChartsTest : public RootTest {
protected:
    ChartsTest();
    ~ChartsTest() override;

    // The site uses exactly these departments (d -> the site's name of it): the settings
    // column of maparam.vts and the in-use list of mahead.vts.
    void UseDepartments(const std::map<int, std::string>& names);
    // The company's current period (madate.vts C3).
    void SetPeriod(int period);
    // Month m of MA row `row` on a history sheet of the site's mahist.vts, for each m given.
    void SetHistory(int sheet, int row, const std::map<int, double>& months);

    std::string Path(const std::string& file) const;  // in the root folder
    std::string SitePath(const std::string& file) const;
    std::string CompanyPath(const std::string& file) const;

    TemplateCompany company;
    Corvanel* main = nullptr;
};

}  // namespace corvanel::test
