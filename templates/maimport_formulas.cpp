// Formula pieces of the parser sheets.
#include "templates/maimport_formulas.h"

namespace corvanel::templates::maimport::formulas {

namespace {
using std::string;
const string kW = std::to_string(kWidth);
const string kPad = "REPT(\" \"," + kW + ")";
}  // namespace

string RawLine() { return "IFERROR(Input!A1&\"\",\"\")"; }

string CleanLine() { return "IFERROR(TRIM(SUBSTITUTE(Input!A1&\"\",CHAR(34),\"\")),\"\")"; }

string Spread(const string& line, const string& sep) {
    return "SUBSTITUTE(" + line + ",\"" + sep + "\"," + kPad + ")";
}

string Field(const string& s, int k) {
    return "TRIM(MID(" + s + "," + std::to_string((k - 1) * kWidth + 1) + "," + kW + "))";
}

string FieldFromRight(const string& s, int k) {
    if (k == 1) return "TRIM(RIGHT(" + s + "," + kW + "))";
    return "TRIM(LEFT(RIGHT(" + s + "," + std::to_string(k * kWidth) + ")," + kW + "))";
}

// CleanLine leaves no two spaces together, so each run of kWidth spaces is a separator.
string Separators(const string& s) {
    return "(LEN(" + s + ")-LEN(SUBSTITUTE(" + s + "," + kPad + ",\"\")))/" + kW;
}

string Code(const string& x) { return "IFERROR(TRIM(" + x + "&\"\"),\"\")"; }

string Amount(const string& x) {
    return "IFERROR(VALUE(SUBSTITUTE(TRIM(" + x + "&\"\"),\",\",\"\")),0)";
}

string TrailingMinusAmount(const string& t) {
    return "IF(RIGHT(" + t + ",1)=\"-\",-VALUE(LEFT(" + t + ",LEN(" + t + ")-1)),VALUE(" + t + "))";
}

string Balance(const string& x, const string& tooFew) {
    const string none = tooFew.empty() ? "A1=\"\"" : "OR(A1=\"\"," + tooFew + ")";
    return "IF(" + none + ",0,IFERROR(ROUND(" + x + ",2),0))";
}

string CodeLengthCell() { return "IFERROR(INT(VALUE(F1)),0)"; }

string CodeLength() { return "$G$1"; }

string LeadingDigits(const string& s, int n) {
    string out = "0";
    for (int k = n; k >= 1; --k)
        out = "IF(ISNUMBER(-MID(" + s + "," + std::to_string(k) + ",1)),1+" + out + ",0)";
    return out;
}

// "1"&c&"e0" spells a number only when c is digits, or digits with a decimal point.
string NormalisedCode(const string& c) {
    const string len = CodeLength();
    const string number = "(-(-" + c + "))";
    return "IFERROR(IF(AND(" + len + ">0,LEN(" + c + ")>0,ISNUMBER(-(\"1\"&" + c +
           "&\"e0\")),ISERROR(FIND(\".\"," + c + ")),LEN(" + number + "&\"\")<=" + len +
           "),RIGHT(REPT(\"0\"," + len + ")&" + number + "," + len + ")," + c + ")," + c + ")";
}

string LastUsedRow() {
    // MATCH in ascending mode gives the last cell of the kind it looks for when nothing
    // sorts above the value sought: the largest number, and U+10FFFF for text.
    const string highest = "\"\xF4\x8F\xBF\xBF\"";
    string out = "MAX(";
    const char* cols[] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        const string area = string("Input!") + cols[i] + "1:" + cols[i] + "16384";
        if (i) out += ",";
        out += "IFERROR(MATCH(9.99E+307," + area + "),0),IFERROR(MATCH(" + highest + "," + area +
               "),0)";
    }
    return out + ")";
}

}  // namespace corvanel::templates::maimport::formulas
