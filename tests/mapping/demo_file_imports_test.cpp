// The headings and mapping imports on the generated demo, in one main window: a file that is
// not their kind (empty, UTF-16 text, another layout, the program's own exports of another
// kind) is refused by name and cause with every workbook of the installation as it was; the
// program's own headings and mapping exports still come back exactly.
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "exports/commands.h"
#include "mapping/commands.h"
#include "mapping/mapping_import.h"
#include "platform/book.h"
#include "session/command_table.h"
#include "session/main_window.h"
#include "session/session_state.h"
#include "support/generated_demo.h"
#include "support/file_bytes.h"
#include "support/harness.h"
#include "support/other_program.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/maparam.h"

namespace corvanel::test {
namespace {

namespace fs = std::filesystem;

// UTF-16 text with its byte-order mark, as Notepad saves "Unicode".
std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += c, out += '\0';
    return out;
}

class DemoFileImports : public RootTest {
protected:
    DemoFileImports() {
        company = CopyGeneratedDemo(root);
        site = company + "site1/";
        RegisterMappingCommands(table);
        RegisterExportsCommands(table);
        fs::create_directories(root.File("Out"));
        for (const char* name : {"empty.csv", "empty.xlsx", "empty.vts", "empty.xls"}) std::ofstream(root.File(name));
        const std::string letter = "Dear Sir,\r\nPlease find our figures enclosed.\r\nTotal,,1250\r\n";
        for (const char* name : {"letter16.txt", "letter16.xls"})
            std::ofstream(root.File(name), std::ios::binary) << Utf16(letter);
        // A trial balance's three columns: code, name, balance.
        const std::string tb = "1000,Sales,-125000.50\r\n2000,Wages,48000.25\r\n3000,Rent,12000\r\n";
        for (const char* name : {"three.csv", "three.xls"}) std::ofstream(root.File(name)) << tb;
        // The same, saved from a spreadsheet as tab-delimited text: three columns.
        std::string tabs = tb;
        for (char& c : tabs) c = c == ',' ? '\t' : c;
        std::ofstream(root.File("three.txt")) << tabs;
    }

    void Run(const std::string& item) { (*table.Find(item))(window); }

    // The program's own export by its menu item, typed as the path `file` of the root.
    void Export(const std::string& item, const std::string& file, const std::string& saved) {
        dialogs.ExpectModal("FindPath", [path = root.File(file)](QDialog& w) {
            SetText(w, "Text1", path);
            Click(w, "OK");
            return w.result();
        });
        dialogs.ExpectMessageContaining({saved + root.File(file), "File Export", Buttons::OK, Icon::Information},
                                        AnswerOK);
        Run(item);
        dialogs.Verify();
        ASSERT_TRUE(fs::exists(root.File(file))) << file;
    }

    // Every workbook and text of the company, byte for byte.
    std::map<std::string, std::string> Snapshot() const { return FilesUnder(company); }

    // Imports headings from path through the menu; `then` is what the import says.
    void ImportHeadings(const std::string& path, const std::optional<MessageInfo>& then) {
        dialogs.ExpectMessage({"This will overwrite your existing headings file - do you want to continue?",
                               "Import Headings", Buttons::YesNo, Icon::Critical, 2},
                              AnswerYes);
        dialogs.ExpectModal("ImportHeads", [path](QDialog& w) {
            SetText(w, "Text1", path);
            Click(w, "Option1");
            Click(w, "OK");
            return w.result();
        });
        if (then) dialogs.ExpectMessageContaining(*then, AnswerOK);
        Run("mnuImportHeads");
    }

    // Through the menu for the names the picker lists (spreadsheets, for the demo's Sage
    // system); the import itself for the others, as a picked file reaches it.
    void ImportMapping(const std::string& file, const MessageInfo& then) {
        const std::string path = root.File(file);
        const bool listed = file.ends_with(".xls") || file.ends_with(".xlsx");
        if (!listed) {
            dialogs.ExpectMessageContaining(then, AnswerOK);
            MappingImport(window.MaParam, window.MaDbase, window.Temp).ImportFile(path, file);
            return;
        }
        dialogs.ExpectMessage({"Are you sure you want to import the nominal mapping? - This will overwrite any "
                               "existing database",
                               "Import Mapping", Buttons::YesNo, Icon::Critical, 2},
                              AnswerYes);
        dialogs.ExpectModal("FindFile", [&](QDialog& w) {
            auto* files = Find<QListWidget>(w, "File1");
            const auto found = files->findItems(QString::fromStdString(file), Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << file << " is not offered";
                return int(QDialog::Rejected);
            }
            files->setCurrentItem(found.front());
            Click(w, "OK");
            return w.result();
        });
        dialogs.ExpectMessage({"Are you really sure you want to import the nominal mapping from this file? - " + path,
                               "Import Mapping", Buttons::YesNo, Icon::Critical, 2},
                              AnswerYes);
        dialogs.ExpectMessageContaining(then, AnswerOK);
        Run("mnuImportDatabase");
    }

    std::string company, site;
    CommandTable table;
    Corvanel window;
};

struct Refusal {
    std::string file;   // in the root
    std::string cause;  // words of the refusal after the file's path
};

TEST_F(DemoFileImports, BadFilesAreRefusedByNameAndNothingIsWritten) {
    Export("mnuExportExcelFormatted", "Accounts.xlsx", "has been saved as - ");
    Export("mnuExportHeadings", "Out/Headings.vts", "The Corvanel headings file has been saved as - ");
    Export("mnuExportDatabase", "Mapping.xlsx", "The Corvanel mapping file has been saved as - ");
    const std::string noLists = "holds no headings lists on its sheet 1";
    const std::string accounts = "is an export of the accounts report";
    const std::vector<Refusal> headings = {
        {"empty.csv", noLists},     {"empty.xlsx", noLists},   {"empty.vts", noLists},
        {"letter16.txt", noLists},  {"three.csv", noLists},    {"three.txt", noLists},
        {"Accounts.xlsx", accounts},
        {"Mapping.xlsx", noLists},
    };
    for (const Refusal& c : headings) {
        SCOPED_TRACE("headings from " + c.file);
        const auto before = Snapshot();
        const std::string path = root.File(c.file);
        ImportHeadings(path, MessageInfo{"The file " + path + " " + c.cause, "File Import", Buttons::OK, Icon::Critical, 1});
        dialogs.Verify();
        EXPECT_TRUE(Snapshot() == before) << "a file changed";
    }

    const std::string unmapped = "maps no nominal code to an MA line";
    const std::vector<Refusal> mappings = {
        {"empty.csv", unmapped},
        {"empty.xlsx", unmapped},
        {"empty.xls", unmapped},
        {"empty.vts", unmapped},
        {"letter16.xls", unmapped},
        {"three.csv", unmapped},  // one column: the text reader splits at tabs
        {"three.xls", unmapped},
        {"three.txt", "has -125000.5 at C1 of sheet 1, which is no MA line"},
        {"Accounts.xlsx", accounts},
        {"Out/Headings.vts", "is a headings file"},
    };
    for (const Refusal& c : mappings) {
        SCOPED_TRACE("mapping from " + c.file);
        const auto before = Snapshot();
        ImportMapping(c.file, {"The file " + root.File(c.file) + " " + c.cause, "Import Error", Buttons::OK,
                               Icon::Exclamation, 1});
        dialogs.Verify();
        EXPECT_TRUE(Snapshot() == before) << "a file changed";
    }
}

// The program's own exports are the imports' own layouts: each comes back as it went out.
TEST_F(DemoFileImports, TheProgramsOwnExportsStillImport) {
    Export("mnuExportHeadings", "Out/Headings.vts", "The Corvanel headings file has been saved as - ");
    Export("mnuExportDatabase", "Mapping.xlsx", "The Corvanel mapping file has been saved as - ");
    Book before;
    before.ReadFile(site + "madbase.vts");
    const std::string heads = FileBytes(site + "mahead.vts");

    ImportHeadings(root.File("Out/Headings.vts"), std::nullopt);  // no message when it succeeds
    dialogs.Verify();
    Book head;
    head.ReadFile(site + "mahead.vts");
    Book was;
    was.ReadFile(root.File("Out/Headings.vts"));
    for (int r = 2; r <= 5100; ++r)
        for (int c = 1; c <= 6; ++c)
            ASSERT_EQ(head.CellText(mahead::kHeadings, r, c), was.CellText(mahead::kHeadings, r, c)) << r << "," << c;

    ImportMapping("Mapping.xlsx",
                  {"Database successfully imported!", "Import Database", Buttons::OK, Icon::Information, 1});
    dialogs.Verify();
    Book after;
    after.ReadFile(site + "madbase.vts");
    const int count = static_cast<int>(CellNumber(before, madbase::RecordCount));
    ASSERT_GT(count, 100);
    EXPECT_EQ(CellNumber(after, madbase::RecordCount), count);
    for (int r = madbase::kFirstRecordRow; r < madbase::kFirstRecordRow + count; ++r)
        for (int c = madbase::rec::Code; c <= madbase::rec::BmCode; ++c)
            ASSERT_EQ(after.CellText(madbase::kRecords, r, c), before.CellText(madbase::kRecords, r, c))
                << r << "," << c;
}

// While another program holds the company, each mapping command is refused under its own name.
TEST_F(DemoFileImports, BusyCompanyRefusalNamesTheCommand) {
    const std::map<std::string, std::string> commands = {
        {"mnuImportDatabase", "Import Mapping"},
        {"mnuMapAmend", "Import Mapping Amendments"},
        {"mnuMapNewDept", "Import Mapping for New Department"},
        {"mnuImportHeads", "Import Headings"},
    };
    OtherProgram monthEnd(Session().CompanyFolder, "Month End");
    ASSERT_TRUE(monthEnd.Holds());
    for (const auto& [item, operation] : commands) {
        SCOPED_TRACE(item);
        dialogs.ExpectMessage({operation + " cannot start - Month End is already running for this company in another "
                                           "Corvanel window. Try again when it has finished.",
                               operation, Buttons::OK, Icon::Exclamation, 1},
                              AnswerOK);
        Run(item);
        dialogs.Verify();
    }
}

}  // namespace
}  // namespace corvanel::test
