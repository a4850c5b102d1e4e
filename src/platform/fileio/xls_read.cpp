// Legacy .xls (BIFF) through freexl: sheet names and cell values; freexl gives no formulas,
// so formula cells arrive as the values the file stored.
#include <freexl.h>

#include <cstdio>

#include "platform/book_data.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio::detail {
namespace {

class XlsHandle {
public:
    ~XlsHandle() { if (h_) freexl_close(h_); }
    const void** out() { return &h_; }
    const void* get() const { return h_; }
private:
    const void* h_ = nullptr;
};

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a serial date-time.
bool DateText(const char* text, unsigned char type, double& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (type == FREEXL_CELL_TIME) {
        if (std::sscanf(text, "%d:%d:%d", &h, &mi, &s) != 3) return false;
        out = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
        return true;
    }
    int n = std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (n != 3 && n != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    out = SerialDate(y, mo, d) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    return true;
}

}  // namespace

void ReadXls(const std::string& path, BookData& out) {
    XlsHandle xls;
    if (freexl_open(path.c_str(), xls.out()) != FREEXL_OK)
        Fail(path, "cannot be read as an Excel 97-2003 workbook");
    unsigned int info = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        Fail(path, "is protected by a password");
    unsigned int sheetCount = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        Fail(path, "cannot be read as an Excel 97-2003 workbook");
    if (sheetCount == 0) Fail(path, "holds no worksheet");
    BookData data;
    data.sheets.resize(sheetCount);
    for (unsigned short i = 0; i < sheetCount; ++i) {
        Sheet& sheet = data.sheets[i];
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.get(), i, &name) == FREEXL_OK && name) sheet.name = name;
        if (sheet.name.empty()) sheet.name = "Sheet" + std::to_string(i + 1);
        if (freexl_select_active_worksheet(xls.get(), i) != FREEXL_OK)
            Fail(path, "has a worksheet that cannot be read");
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(xls.get(), &rows, &cols) != FREEXL_OK)
            Fail(path, "has a worksheet that cannot be read");
        for (unsigned short c = 0; c < cols; ++c) {
            for (unsigned int r = 0; r < rows; ++r) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls.get(), r, c, &v) != FREEXL_OK) continue;
                Value value;
                switch (v.type) {
                    case FREEXL_CELL_INT: value = Value::Number(v.value.int_value); break;
                    case FREEXL_CELL_DOUBLE: value = Value::Number(v.value.double_value); break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        if (v.value.text_value && *v.value.text_value) value = Value::Text(v.value.text_value);
                        break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME: {
                        double serial;
                        if (v.value.text_value && DateText(v.value.text_value, v.type, serial))
                            value = Value::Number(serial);
                        else if (v.value.text_value)
                            value = Value::Text(v.value.text_value);
                        break;
                    }
                    default: break;
                }
                if (value.IsEmpty()) continue;
                if (r >= static_cast<unsigned>(formula::kMaxRows) || c >= formula::kMaxCols)
                    Fail(path, "has cells beyond row " + std::to_string(formula::kMaxRows) + " or column " +
                                   formula::ColumnLetters(formula::kMaxCols) + ", which a workbook here cannot hold");
                Column& column = sheet.columns.Edit(c);
                Cell cell;
                cell.value = std::move(value);
                column.emplace_hint(column.end(), static_cast<int>(r) + 1, std::move(cell));
            }
        }
    }
    out = std::move(data);
}

}  // namespace corvanel::fileio::detail
