#pragma once
// The nominal records window over a site of three records, opened as the main window
// opens it.
#include <memory>
#include <string>
#include <vector>

#include "mapping/nom_data.h"
#include "site_fixture.h"
#include "workbooks/madbase.h"
#include "workbooks/maparam.h"

namespace corvanel::test {

// MA 5, 42 and 19 are lines of the template's list, SH 5 a schedule line.
inline const std::vector<NominalRecord> kThreeRecords = {
    {"1000", "SALES NEW", "5", "5", "", 100, 0},
    {"0456", "CASH", "42", "", "", 200, 0},
    {"2000", "RENT", "19", "", "", 300, 0},
};

inline MessageInfo Warning(const std::string& text, const std::string& title) {
    return {text, title, Buttons::OK, Icon::Exclamation, 1};
}

class NomDataTest : public SiteTest {
protected:
    // Loaded and shown, as after the main window's command.
    std::unique_ptr<NominalRecordsWindow> OpenWindow() {
        auto w = std::make_unique<NominalRecordsWindow>();
        EXPECT_TRUE(w->Load());
        w->show();
        return w;
    }
    // A new record typed in and the boxes left one by one, as a user tabs through them.
    void TypeNew(NominalRecordsWindow& w, const std::string& code, const std::string& description,
                 const std::string& ma) {
        Click(w, "NewRec");
        SetText(w, "Text1(1)", code);
        Leave(w, "Text1(1)");
        SetText(w, "Text1(2)", description);
        Leave(w, "Text1(2)");
        SetText(w, "Text1(3)", ma);
        Leave(w, "Text1(3)");
    }
    Book Stored() const {
        Book b;
        b.ReadFile(Madbase());
        return b;
    }
};

}  // namespace corvanel::test
