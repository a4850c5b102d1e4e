/*
 * Writes sample companies of one, two and three sites, each into a fresh root, then reads the
 * files back to check that they agree. The trial balance is parsed into a map from code to
 * balance, which must add up to zero. The record lists of the sites are then walked and matched
 * with that map, so that each code has exactly one owner. Last come the cells of the parameter and
 * register workbooks that describe the company.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/book.h"
#include "support/harness.h"
#include "templates/sample_company.h"

namespace corvanel {
namespace {

using test::CellNumberOf;
using test::CellTextOf;

// Code -> balance of a Sage trial balance as written (debit positive, credit negative).
std::map<std::string, double> ReadSage(const std::string& path) {
    // Binary mode leaves line ends as written, so a line may end in a carriage return, which is
    // removed below.
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, double> lines;
    std::string line;
    std::getline(in, line);  // heading
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::string field;
        bool quoted = false;
        for (char c : line) {
            // Quotes only switch the state and are dropped; a comma inside them belongs to the
            // field.
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) fields.push_back(field), field.clear();
            else field += c;
        }
        fields.push_back(field);
        EXPECT_EQ(fields.size(), 4u) << line;
        if (fields.size() != 4) continue;
        // An empty column counts as zero, since stod throws on empty text.
        const double debit = fields[2].empty() ? 0 : std::stod(fields[2]);
        const double credit = fields[3].empty() ? 0 : std::stod(fields[3]);
        EXPECT_TRUE(lines.emplace(fields[0], debit - credit).second) << "twice: " << fields[0];
    }
    return lines;
}

TEST(SampleCompany, EveryCodeOfTheTrialBalanceIsMappedByExactlyOneSite) {
    struct Case {
        std::vector<std::string> sites;
        int perSite;
    };
    const std::vector<Case> cases = {{{"North", "South"}, 12}, {{"Only"}, 5}, {{"A", "B", "C"}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sites.size()) + " sites");
        test::TestRoot root;
        templates::SampleCompany company;
        company.name = "Demo Motors";
        company.sites = c.sites;
        company.codesPerSite = c.perSite;
        templates::WriteSampleCompany(root.Folder(), company);

        const std::string co = root.File("co1/");
        const auto tb = ReadSage(co + company.trialBalanceFile);
        EXPECT_EQ(tb.size(), c.sites.size() * c.perSite);
        double total = 0;
        for (const auto& [code, balance] : tb) total += balance;
        EXPECT_NEAR(total, 0, 0.001);

        std::map<std::string, int> mappedBy;
        for (int s = 1; s <= static_cast<int>(c.sites.size()); ++s) {
            const std::string dbase = co + "site" + std::to_string(s) + "/madbase.vts";
            const int records = std::stoi(CellTextOf(dbase, 2, 1, 19));
            EXPECT_EQ(records, c.perSite);
            for (int r = 5; r < 5 + records; ++r) {
                const std::string code = CellTextOf(dbase, 2, r, 5);
                EXPECT_EQ(mappedBy.count(code), 0u) << code;
                mappedBy[code] = s;
                EXPECT_GT(CellNumberOf(dbase, 2, r, 7), 0) << code;
            }
            EXPECT_EQ(CellTextOf(co + "maparam.vts", 1, 95 + s, 2), c.sites[s - 1]);
            EXPECT_EQ(CellTextOf(co + "maparam.vts", 1, 95 + s, 3), "site" + std::to_string(s) + "\\");
            EXPECT_EQ(CellTextOf(co + "maparam.vts", 1, 95 + s, 4), "Y");
        }
        // With no code repeated, the sites hold as many codes as the trial balance has lines, for
        // example 2 * 12 = 24. Finding every line here therefore also rules out a mapped code that
        // the trial balance lacks.
        for (const auto& [code, balance] : tb) EXPECT_EQ(mappedBy.count(code), 1u) << code;

        EXPECT_EQ(CellNumberOf(co + "maparam.vts", 1, 91, 2), c.sites.size());
        EXPECT_EQ(CellTextOf(co + "maparam.vts", 1, 14, 2), "SA");
        EXPECT_EQ(CellTextOf(co + "maparam.vts", 1, 11, 2), "co1\\" + company.trialBalanceFile);
        EXPECT_EQ(CellTextOf(root.File("macomp.vts"), 1, 9, 2), "Demo Motors");
        EXPECT_EQ(CellTextOf(root.File("macomp.vts"), 1, 9, 3), "co1\\");
        EXPECT_EQ(CellNumberOf(root.File("macomp.vts"), 1, 4, 2), 1);
    }
}

}  // namespace
}  // namespace corvanel
