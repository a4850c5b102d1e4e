// corvanel-templates FOLDER: builds every template and shared workbook into FOLDER, as they
// stand in this build, without provisioning anything (see corvanel-install for that).
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "templates/templates.h"

namespace {

// Builds the template and shared workbooks into one folder given on the command line. Arguments
// are checked first, then the folder is tested for an existing register, and only after that is
// anything created. Wrong usage ends with status 2, a refusal or a failed build with 1.
const char kUsage[] =
    "Usage: corvanel-templates [--overwrite] FOLDER\n"
    "Builds every template workbook and the empty shared workbooks (macomp.vts,\n"
    "mafiles.vts, ...) into FOLDER, making it when needed. A folder that already holds\n"
    "a macomp.vts is an installation: it is refused unless --overwrite is given, since\n"
    "its register (companies, users, passwords) would be replaced by an empty one.\n"
    "Use corvanel-install to create an installation that people can log on to.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    bool overwrite = false;
    for (int i = 1; i < argc; ++i) {
        // Arguments are taken in order, so help wins only if nothing before it was already
        // refused.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--overwrite")) {
            // Refuses unknown options and a second folder. A folder whose name starts with a dash
            // can be given as ./-name.
            overwrite = true;
        } else if (argv[i][0] == '-' || !folder.empty()) {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            folder = argv[i];
        }
    }
    // Also catches an empty argument, which leaves the folder name empty.
    if (folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    try {
        // Tested before the folder is made or written to, so a refusal leaves the disk untouched.
        if (!overwrite && fs::exists(fs::path(folder) / "macomp.vts")) {
            std::fprintf(stderr,
                         "corvanel-templates: %s holds an installation (macomp.vts); "
                         "nothing built. Use --overwrite to replace it.\n",
                         folder.c_str());
            return 1;
        }
        // Makes missing parent folders too, and is no error when the folder exists.
        fs::create_directories(folder);
        corvanel::templates::BuildAll(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvanel-templates: %s\n", e.what());
        return 1;
    }
    std::printf("Built %zu workbooks into %s\n", corvanel::templates::All().size(),
                folder.c_str());
    return 0;
}
