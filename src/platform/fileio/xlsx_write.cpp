// Type 4, written: an .xlsx workbook through libxlsxwriter. Values, formulas with their
// last values, formats, column widths, row heights, hidden rows and columns, and the page
// setup. Sheet names are made valid for Excel (31 characters, none of []:*?/\, unique).
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/book_data.h"
#include "platform/fileio.h"
#include "platform/fileio/fileio_internal.h"

namespace corvanel::fileio {
namespace {

constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxCellText = 32767;
constexpr std::size_t kMaxHeaderText = 255;

// The first `maxChars` characters of UTF-8 text, never cutting one in two.
std::string Utf8Prefix(std::string_view s, std::size_t maxChars) {
    std::size_t chars = 0, i = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == maxChars) break;
            ++chars;
        }
        ++i;
    }
    return std::string(s.substr(0, i));
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

namespace detail {
// Excel's rules for sheet names: 1 to 31 characters, none of []:*?/\ and no control
// characters, not starting or ending with an apostrophe, unique ignoring case.
std::vector<std::string> ExcelSheetNames(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string n = names[i];
        for (char& c : n)
            if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos ||
                static_cast<unsigned char>(c) < 0x20)
                c = '_';
        if (!n.empty() && n.front() == '\'') n.front() = '_';
        n = Utf8Prefix(n, kMaxSheetName);
        if (!n.empty() && n.back() == '\'') n.back() = '_';
        if (n.empty()) n = "Sheet" + std::to_string(i + 1);
        std::string candidate = n;
        for (int k = 2; std::find(taken.begin(), taken.end(), Lower(candidate)) != taken.end(); ++k) {
            std::string suffix = " (" + std::to_string(k) + ")";
            candidate = Utf8Prefix(n, kMaxSheetName - suffix.size()) + suffix;
        }
        taken.push_back(Lower(candidate));
        out.push_back(candidate);
    }
    return out;
}
}  // namespace detail

namespace {

// Formula text as Excel reads it: sheets by their Excel names.
class ExcelNames : public formula::SheetNames {
public:
    ExcelNames(const std::vector<std::string>& sheets, const BookData& d) : sheets_(sheets), d_(d) {}
    int FindSheet(std::string_view name) const override {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (sheets_[i] == name) return static_cast<int>(i + 1);
        return 0;
    }
    std::string SheetNameOf(int sheet) const override {
        return sheet >= 1 && sheet <= static_cast<int>(sheets_.size()) ? sheets_[sheet - 1] : "";
    }
    int ExternalIndex(std::string_view) override { return 0; }
    std::string ExternalName(int book) const override {
        return book >= 1 && book <= static_cast<int>(d_.externalNames.size())
                   ? d_.externalNames[book - 1] : "";
    }
private:
    const std::vector<std::string>& sheets_;
    const BookData& d_;
};

bool RefersToOtherBooks(const formula::Formula& f, const formula::CellPos& at) {
    bool other = false;
    formula::VisitReferences(f, at, [&](const formula::Reference& r) { other |= r.book != 0; });
    return other;
}

lxw_color_t Colour(std::uint32_t rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

void Check(lxw_error err, const std::string& path) {
    if (err != LXW_NO_ERROR) detail::Fail(path, std::string("cannot be written (") + lxw_strerror(err) + ")");
}

class XlsxWriter {
public:
    XlsxWriter(const BookData& d, const std::string& path) : d_(d), path_(path) {}

    void Write(const std::string& tempPath) {
        wb_ = workbook_new(tempPath.c_str());
        if (!wb_) detail::Fail(path_, "cannot be written (the Excel writer could not start)");
        try {
            formats_.assign(d_.formats.size(), nullptr);
            std::vector<std::string> rawNames;
            for (const Sheet& s : d_.sheets) rawNames.push_back(s.name);
            names_ = detail::ExcelSheetNames(rawNames);
            if (names_.empty()) names_.push_back("Sheet1");
            for (std::size_t i = 0; i < names_.size(); ++i) {
                lxw_worksheet* ws = workbook_add_worksheet(wb_, names_[i].c_str());
                if (!ws) detail::Fail(path_, "cannot be written (sheet \"" + names_[i] + "\")");
                if (i < d_.sheets.size()) WriteSheet(ws, d_.sheets[i], static_cast<int>(i + 1));
                if (static_cast<int>(i + 1) == d_.activeSheet) worksheet_activate(ws);
            }
        } catch (...) {
            workbook_close(wb_);
            throw;
        }
        lxw_error err = workbook_close(wb_);
        wb_ = nullptr;
        Check(err, path_);
    }

private:
    lxw_format* Format(std::uint32_t index) {
        if (index >= formats_.size()) index = 0;
        if (formats_[index]) return formats_[index];
        const CellFormat& f = d_.formats[index];
        lxw_format* x = workbook_add_format(wb_);
        if (!f.numberFormat.empty()) format_set_num_format(x, f.numberFormat.c_str());
        format_set_font_name(x, f.fontName.empty() ? "Arial" : f.fontName.c_str());
        format_set_font_size(x, f.fontSize > 0 ? f.fontSize : 10.0);
        if (f.bold) format_set_bold(x);
        if (f.italic) format_set_italic(x);
        if (f.underline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.fontColour != 0) format_set_font_color(x, Colour(f.fontColour));
        if (f.fillColour != 0xFFFFFF) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, Colour(f.fillColour));
        }
        switch (f.hAlign) {
            case HAlign::General: break;
            case HAlign::Left: format_set_align(x, LXW_ALIGN_LEFT); break;
            case HAlign::Centre: format_set_align(x, LXW_ALIGN_CENTER); break;
            case HAlign::Right: format_set_align(x, LXW_ALIGN_RIGHT); break;
            case HAlign::Fill: format_set_align(x, LXW_ALIGN_FILL); break;
            case HAlign::Justify: format_set_align(x, LXW_ALIGN_JUSTIFY); break;
            case HAlign::CentreAcross: format_set_align(x, LXW_ALIGN_CENTER_ACROSS); break;
        }
        if (f.vAlign == VAlign::Centre) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
        if (f.vAlign == VAlign::Top) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
        if (f.wrap) format_set_text_wrap(x);
        if (!f.locked) format_set_unlocked(x);
        // Our border styles are numbered as Excel's (thin 1 ... hair 7).
        if (f.borders[0]) format_set_left(x, f.borders[0]);
        if (f.borders[1]) format_set_right(x, f.borders[1]);
        if (f.borders[2]) format_set_top(x, f.borders[2]);
        if (f.borders[3]) format_set_bottom(x, f.borders[3]);
        formats_[index] = x;
        return x;
    }

    void WriteValue(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const Value& v, lxw_format* fmt) {
        switch (v.kind) {
            case ValueKind::Empty:
                Check(worksheet_write_blank(ws, r, c, fmt), path_);
                break;
            case ValueKind::Number:
                if (std::isfinite(v.number)) Check(worksheet_write_number(ws, r, c, v.number, fmt), path_);
                else Check(worksheet_write_formula_str(ws, r, c, "=#NUM!", fmt, "#NUM!"), path_);
                break;
            case ValueKind::Text:
                Check(worksheet_write_string(ws, r, c, Utf8Prefix(v.text, kMaxCellText).c_str(), fmt), path_);
                break;
            case ValueKind::Bool:
                Check(worksheet_write_boolean(ws, r, c, v.boolean, fmt), path_);
                break;
            case ValueKind::Error: {
                std::string e(ErrorText(v.error));
                Check(worksheet_write_formula_str(ws, r, c, ("=" + e).c_str(), fmt, e.c_str()), path_);
                break;
            }
        }
    }

    void WriteFormula(lxw_worksheet* ws, int sheet, int row, int col, const Cell& cell, lxw_format* fmt) {
        const lxw_row_t r = row - 1;
        const lxw_col_t c = col - 1;
        // A reference to another workbook has no meaning in the exported file: its value only.
        if (RefersToOtherBooks(*cell.formula, {sheet, row, col})) return WriteValue(ws, r, c, cell.value, fmt);
        ExcelNames names(names_, d_);
        std::string text = "=" + formula::ToText(*cell.formula, {sheet, row, col}, names);
        const Value& v = cell.value;
        lxw_error err;
        if (v.IsNumber() && std::isfinite(v.number)) {
            err = worksheet_write_formula_num(ws, r, c, text.c_str(), fmt, v.number);
        } else if (v.IsBool()) {
            err = worksheet_write_formula_num(ws, r, c, text.c_str(), fmt, v.boolean ? 1 : 0);
        } else {
            std::string cached = v.IsText() ? Utf8Prefix(v.text, kMaxCellText)
                                 : v.IsError() ? std::string(ErrorText(v.error)) : std::string();
            err = worksheet_write_formula_str(ws, r, c, text.c_str(), fmt, cached.c_str());
        }
        Check(err, path_);
    }

    void WriteCells(lxw_worksheet* ws, const Sheet& s, int sheet) {
        for (int col = 1; col <= static_cast<int>(s.columns.size()); ++col) {
            for (const auto& [row, cell] : s.columns[col - 1]) {
                lxw_format* fmt = Format(cell.format);
                if (cell.IsFormula()) WriteFormula(ws, sheet, row, col, cell, fmt);
                else if (!cell.value.IsEmpty() || cell.format != 0)
                    WriteValue(ws, row - 1, col - 1, cell.value, fmt);
            }
        }
    }

    void WriteLayout(lxw_worksheet* ws, const Sheet& s) {
        // Columns in runs of equal width and visibility: Excel refuses overlapping ranges.
        auto widthOf = [&](int col) {
            auto it = s.colWidths.find(col);
            return (it == s.colWidths.end() ? d_.defaultColWidth : it->second) / 256.0;
        };
        int first = 1;
        for (int col = 2; col <= formula::kMaxCols + 1; ++col) {
            if (col <= formula::kMaxCols && widthOf(col) == widthOf(first) &&
                s.hiddenCols.count(col) == s.hiddenCols.count(first))
                continue;
            lxw_row_col_options opt{};
            opt.hidden = s.hiddenCols.count(first) ? 1 : 0;
            Check(worksheet_set_column_opt(ws, first - 1, col - 2, widthOf(first), nullptr, &opt), path_);
            first = col;
        }
        const double defaultPts = d_.defaultRowHeight / 20.0;
        worksheet_set_default_row(ws, defaultPts, 0);
        std::set<int> rows(s.hiddenRows);
        for (const auto& [row, h] : s.rowHeights) rows.insert(row);
        for (int row : rows) {
            auto it = s.rowHeights.find(row);
            lxw_row_col_options opt{};
            opt.hidden = s.hiddenRows.count(row) ? 1 : 0;
            double pts = it == s.rowHeights.end() ? defaultPts : it->second / 20.0;
            Check(worksheet_set_row_opt(ws, row - 1, pts, nullptr, &opt), path_);
        }
    }

    void WritePageSetup(lxw_worksheet* ws, const Sheet& s, const std::string& excelName);
    void WriteView(lxw_worksheet* ws, const Sheet& s);

    void WriteSheet(lxw_worksheet* ws, const Sheet& s, int sheet) {
        WriteCells(ws, s, sheet);
        WriteLayout(ws, s);
        WritePageSetup(ws, s, names_[sheet - 1]);
        WriteView(ws, s);
    }

    const BookData& d_;
    const std::string& path_;
    lxw_workbook* wb_ = nullptr;
    std::vector<lxw_format*> formats_;
    std::vector<std::string> names_;
};

// "A1:H60,A70:H90" -> the areas; malformed parts are skipped.
std::vector<CellRange> ParseAreas(std::string_view text) {
    std::vector<CellRange> out;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        CellRange r;
        if (formula::ParseA1Range(part, r.row1, r.col1, r.row2, r.col2)) out.push_back(r);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

std::string Quoted(const std::string& sheetName) {
    std::string q = "'";
    for (char c : sheetName) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

// "$1:$4" (rows), "$A:$B" (columns), or both separated by a comma.
void ApplyPrintTitles(lxw_worksheet* ws, std::string_view text) {
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string part(text.substr(0, comma));
        part.erase(std::remove(part.begin(), part.end(), '$'), part.end());
        std::size_t colon = part.find(':');
        std::string a = part.substr(0, colon);
        std::string b = colon == std::string::npos ? a : part.substr(colon + 1);
        if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) {
            int r1 = std::atoi(a.c_str()), r2 = std::atoi(b.c_str());
            if (r1 >= 1 && r2 >= r1 && r2 <= formula::kMaxRows) worksheet_repeat_rows(ws, r1 - 1, r2 - 1);
        } else {
            int c1 = formula::ColumnNumber(a), c2 = formula::ColumnNumber(b);
            if (c1 >= 1 && c2 >= c1 && c2 <= formula::kMaxCols) worksheet_repeat_columns(ws, c1 - 1, c2 - 1);
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
}

void XlsxWriter::WritePageSetup(lxw_worksheet* ws, const Sheet& s, const std::string& excelName) {
    const PrintSettings& p = s.print;
    worksheet_set_margins(ws, p.leftMargin, p.rightMargin, p.topMargin, p.bottomMargin);
    lxw_header_footer_options hopt{};
    hopt.margin = p.headerMargin;
    if (!p.header.empty()) worksheet_set_header_opt(ws, Utf8Prefix(p.header, kMaxHeaderText).c_str(), &hopt);
    lxw_header_footer_options fopt{};
    fopt.margin = p.footerMargin;
    if (!p.footer.empty()) worksheet_set_footer_opt(ws, Utf8Prefix(p.footer, kMaxHeaderText).c_str(), &fopt);
    if (p.landscape) worksheet_set_landscape(ws);
    else worksheet_set_portrait(ws);
    if (p.hCentre) worksheet_center_horizontally(ws);
    if (p.vCentre) worksheet_center_vertically(ws);
    std::vector<CellRange> areas = ParseAreas(p.printArea);
    if (areas.size() == 1) {
        const CellRange& a = areas[0];
        worksheet_print_area(ws, a.row1 - 1, a.col1 - 1, a.row2 - 1, a.col2 - 1);
    } else if (areas.size() > 1) {
        // Several areas: Excel's built-in name, which libxlsxwriter's print_area cannot express.
        std::string ref;
        for (const CellRange& a : areas) {
            if (!ref.empty()) ref += ",";
            ref += Quoted(excelName) + "!$" + formula::ColumnLetters(a.col1) + "$" + std::to_string(a.row1) +
                   ":$" + formula::ColumnLetters(a.col2) + "$" + std::to_string(a.row2);
        }
        workbook_define_name(wb_, (Quoted(excelName) + "!_xlnm.Print_Area").c_str(), ("=" + ref).c_str());
    }
    ApplyPrintTitles(ws, p.printTitles);
    if (p.fitPagesWide > 0 || p.fitPagesTall > 0)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::clamp(p.fitPagesWide, 0, 32767)),
                               static_cast<uint16_t>(std::clamp(p.fitPagesTall, 0, 32767)));
    else if (p.scale != 100)
        worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(p.scale, 10, 400)));
    // A page starting at row r is a break below row r - 1, which libxlsxwriter counts from 0
    // as r - 1; its lists end with 0.
    std::vector<lxw_row_t> rows;
    for (int r : p.rowBreaks)
        if (r > 1) rows.push_back(r - 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.size() > 1023) rows.resize(1023);
    if (!rows.empty()) {
        rows.push_back(0);
        Check(worksheet_set_h_pagebreaks(ws, rows.data()), path_);
    }
    std::vector<lxw_col_t> cols;
    for (int c : p.colBreaks)
        if (c > 1) cols.push_back(c - 1);
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    if (cols.size() > 1023) cols.resize(1023);
    if (!cols.empty()) {
        cols.push_back(0);
        Check(worksheet_set_v_pagebreaks(ws, cols.data()), path_);
    }
    std::uint8_t grid = (p.gridLines ? LXW_SHOW_PRINT_GRIDLINES : 0) |
                        (s.view.showGridLines ? LXW_SHOW_SCREEN_GRIDLINES : 0);
    worksheet_gridlines(ws, grid);
    if (p.rowColHeadings) worksheet_print_row_col_headers(ws);
}

void XlsxWriter::WriteView(lxw_worksheet* ws, const Sheet& s) {
    const SheetView& v = s.view;
    if (v.viewScale != 100) worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(v.viewScale, 10, 400)));
    if (!v.showZeroCells) worksheet_hide_zero(ws);
    const CellRange& sel = v.selection;
    if (sel.row1 >= 1 && sel.col1 >= 1 && sel.row2 >= sel.row1 && sel.col2 >= sel.col1)
        worksheet_set_selection(ws, sel.row1 - 1, sel.col1 - 1, sel.row2 - 1, sel.col2 - 1);
}

}  // namespace

void WriteXlsx(const BookData& data, const std::string& path) {
    detail::AtomicReplace(path, [&](const std::string& tmp) { XlsxWriter(data, path).Write(tmp); });
}

}  // namespace corvanel::fileio
