#include "periodend/month_end_sites.h"

#include <QDate>
#include <QLocale>

#include <filesystem>
#include <system_error>

#include "platform/book.h"
#include "platform/paths.h"

namespace corvanel {

namespace {
namespace fs = std::filesystem;
constexpr int kSiteTableRow = 95;  // maparam.vts: site n at row 95 + n
constexpr int kNameCol = 2, kFolderCol = 3, kActiveCol = 4;
}  // namespace

std::vector<PeriodEndSite> ActiveSites(const Book& param, const std::string& companyFolder,
                                       int siteRowCount) {
    std::vector<PeriodEndSite> sites;
    for (int i = 1; i <= siteRowCount; ++i) {
        const int row = kSiteTableRow + i;
        if (param.CellEntry(1, row, kActiveCol) != "Y") continue;
        PeriodEndSite site;
        site.index = i;
        site.name = param.CellText(1, row, kNameCol);
        site.folder = WithSlash(JoinStored(companyFolder, param.CellText(1, row, kFolderCol)));
        sites.push_back(std::move(site));
    }
    return sites;
}

int MakeBakCopies(const std::string& companyFolder, const std::string& siteFolder) {
    const std::string backup = siteFolder + "backup/";
    std::error_code ec;
    fs::create_directories(backup, ec);
    struct Copy {
        const std::string& folder;
        const char* from;
        const char* to;
    };
    const Copy copies[] = {
        {companyFolder, "maparam.vts", "maparam.bak"}, {companyFolder, "madate.vts", "madate.bak"},
        {companyFolder, "macons.vts", "macons.bak"},   {companyFolder, "import.txt", "import.bak"},
        {siteFolder, "madbase.vts", "madbase.bak"},    {siteFolder, "mahead.vts", "mahead.bak"},
        {siteFolder, "mahist.vts", "mahist.bak"},      {siteFolder, "madata.vts", "madata.bak"},
    };
    int failed = 0;
    for (const Copy& c : copies) {
        ec.clear();
        const std::string from = c.folder + c.from;
        // A source that does not exist leaves the older copy in place.
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, backup + c.to, fs::copy_options::overwrite_existing, ec);
        if (ec) ++failed;
    }
    return failed;
}

std::string LongDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
}

}  // namespace corvanel
