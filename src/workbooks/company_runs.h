#pragma once
// The runs that go over every company of the installation, the data update and the upgrade,
// take the companies of the register (macomp.vts) the same way.
#include <functional>
#include <string>

#include "platform/book.h"
#include "platform/commit_recovery.h"
#include "platform/paths.h"
#include "workbooks/macomp.h"

namespace corvanel::macomp {

// Each company in use, in the register's order (deleted ones passed over). enter(n, name)
// comes first, so that a failure after it can name the company; then the folder is joined to
// root from its stored text (one leading outside the root is refused by an exception), what a
// killed run left in it is put right, and step(folder) runs.
inline void ForEachCompanyInUse(const Book& companies, const std::string& root,
                                const std::function<void(int n, const std::string& name)>& enter,
                                const std::function<void(const std::string& folder)>& step) {
    const int rows = static_cast<int>(CellNumber(companies, CompanyRows));
    for (int n = 1; n <= rows; ++n) {
        if (CellText(companies, CompanyTable.Active(n)) != "Y") continue;
        enter(n, CellText(companies, CompanyTable.Name(n)));
        const std::string folder = JoinStored(root, CellText(companies, CompanyTable.Folder(n)));
        RecoverCompanyAndTell(folder);
        step(folder);
    }
}

}  // namespace corvanel::macomp
