#include "exports/comp_extract_lines.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/book.h"
#include "platform/value.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"

namespace corvanel::compextract {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A cell's amount when it holds a number that is not zero.
bool NonZero(const Value& v, double& amount) {
    if (!v.IsNumber() || v.number == 0) return false;
    amount = v.number;
    return true;
}

// A number, an empty or a text cell counting as 0.
double NumberOrZero(const Value& v) { return v.IsNumber() ? v.number : 0; }

// Statistics and personnel lines of the extract, by MA row.
constexpr int kFirstStatisticsRow = 2405, kLastStatisticsRow = 3165;
// The line that balances the ledger lines, and the ledger lines it balances.
constexpr int kBalancingLine = 2385, kLastLedgerLine = 2276;
// SH codes are raised by this much, so the customer's system tells them from MA codes.
constexpr double kShCodeOffset = 5000;
constexpr int kLastExtractShRow = madata::kLastScheduleRow;  // 3600

struct Detail {
    std::string code;
    double amount;
};

void Add(std::vector<Detail>& details, std::string code, const Value& v) {
    double amount = 0;
    if (NonZero(v, amount)) details.push_back({std::move(code), amount});
}

}  // namespace

std::string PeriodOf(const std::string& monthWord, const std::string& caption,
                     const std::string& previous) {
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m) {
        if (monthWord != kMonths[m]) continue;
        const QString c = Q(caption);
        const std::string year = c.right(2).toStdString();
        const std::string number = (m < 9 ? "0" : "") + std::to_string(m + 1);
        return number + year;
    }
    return previous;
}

std::string ShortenCode(const std::string& code, double digits) {
    // Halves to the even number, as the conversion to a whole number does (the program
    // keeps the default rounding mode).
    const double start = std::max(1.0, std::nearbyint(digits + 1));
    const QString c = Q(code);
    if (start > c.size()) return {};
    return c.mid(static_cast<int>(start) - 1, kCodeLength).toStdString();
}

std::string DetailLine(const std::string& code, const std::string& amount) {
    QString c = Q(code);
    if (c.size() < kCodeWidth) c = c.leftJustified(kCodeWidth, u' ');
    return c.toStdString() + amount;
}

std::vector<std::string> FixedLayout(const Book& maDbase, Book& maData, int lastRow,
                                     const FixedHeader& header, void (*progress)(int)) {
    std::vector<Detail> details;
    // Nominal records, in the order of the database.
    for (int r = madbase::kFirstRecordRow; r <= lastRow; ++r)
        Add(details,
            ShortenCode(maDbase.CellText(madbase::kRecords, r, madbase::rec::Code), header.digitsToRemove),
            maDbase.CellValue(madbase::kRecords, r, madbase::rec::Balance));
    // Statistics and personnel lines: their manual values.
    for (int r = kFirstStatisticsRow; r <= kLastStatisticsRow; ++r)
        Add(details, maData.CellText(madata::kData, r, madata::ma::Code),
            maData.CellValue(madata::kData, r, madata::ma::Manual));
    // The balancing line: minus the mapped ledger values of the trial-balance lines, worked
    // out in the data workbook's temporary total cell.
    SetCellFormula(maData, madata::LedgerTotal,
                   "-sum(k5:k" + std::to_string(kLastLedgerLine) + ",k" + std::to_string(kBalancingLine) + ")");
    Add(details, std::to_string(kBalancingLine), CellValue(maData, madata::LedgerTotal));
    if (progress) progress(30);
    // Schedule lines: the SH code raised (a text code counts as 0), the cumulative value.
    const bool autoRecalc = maData.AutoRecalc();
    maData.SetAutoRecalc(false);
    for (int r = madata::kFirstShRow; r <= kLastExtractShRow; ++r) {
        const Value code = maData.CellValue(madata::kData, r, madata::sh::Code);
        if (ValueToText(code).empty() && NumberOrZero(code) == 0) continue;
        maData.SetCellNumber(madata::kData, r, madata::sh::Code, NumberOrZero(code) + kShCodeOffset);
    }
    maData.SetAutoRecalc(autoRecalc);
    for (int r = madata::kFirstShRow; r <= kLastExtractShRow; ++r)
        Add(details, maData.CellText(madata::kData, r, madata::sh::Code),
            maData.CellValue(madata::kData, r, madata::sh::Total));
    if (progress) progress(50);

    std::vector<std::string> lines;
    lines.reserve(details.size() + 2);
    lines.push_back("AA" + header.dealerCode + "F" + header.period + " .17");
    for (const Detail& d : details) lines.push_back(DetailLine(d.code, NumberToText(d.amount)));
    lines.push_back(DetailLine("XX" + header.dealerCode + "F" + header.period, ""));
    return lines;
}

namespace {
// One field of a comma-separated line: line breaks and tabs become blanks, and a field
// holding a comma or a quote is quoted with its quotes doubled.
std::string CsvField(const std::string& text) {
    QString t = Q(text);
    t.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
    if (!t.contains(u',') && !t.contains(u'"')) return t.toStdString();
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return "\"" + t.toStdString() + "\"";
}
}  // namespace

std::vector<std::string> CommaLayout(const Book& maData) {
    using namespace madata;
    std::vector<std::string> lines;
    for (int r = kFirstMaRow; r <= kLastMaRow; ++r) {
        double code = 0;
        if (!NonZero(maData.CellValue(kData, r, ma::Code), code)) continue;
        const double month = NumberOrZero(maData.CellValue(kData, r, ma::Month));
        const double total = NumberOrZero(maData.CellValue(kData, r, ma::Total));
        if (month == 0 && total == 0) continue;
        const std::string texts = maData.CellText(kData, r, ma::Text) + " " +
                                  maData.CellText(kData, r, ma::Text + 1);
        lines.push_back(NumberToText(code) + "," + CsvField(texts) + "," + NumberToText(month) +
                        "," + NumberToText(total));
    }
    return lines;
}

}  // namespace corvanel::compextract
