#include <stdexcept>

#include "platform/book.h"
#include "templates/templates.h"

#include "templates/macomp.h"
#include "templates/mafiles.h"

namespace corvanel::templates {

const std::vector<TemplateDef>& All() {
    static const std::vector<TemplateDef> defs = {
        {"macomp.vts", BuildMacomp},
        {"mafiles.vts", BuildMafiles},
    };
    return defs;
}

void BuildAll(const std::string& folder) {
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    for (const TemplateDef& def : All()) {
        Book book;
        def.build(book);
        book.WriteFile(base + def.fileName, FileType::Workbook);
    }
}

}  // namespace corvanel::templates
