// Formula pieces of the parser sheets.
#include "templates/maimport_formulas.h"

namespace corvanel::templates::maimport_formulas {

namespace {
using std::string;
const string kW = std::to_string(kWidth);
const string kPad = "REPT(\" \"," + kW + ")";
}  // namespace

string In(int k) { return string("Input!") + static_cast<char>('A' + k - 1) + "1"; }

string CleanLine() { return "IFERROR(TRIM(SUBSTITUTE(Input!A1&\"\",CHAR(34),\"\")),\"\")"; }

string LastCommaField(const string& s) {
    return "TRIM(RIGHT(SUBSTITUTE(" + s + ",\",\"," + kPad + ")," + kW + "))";
}

string Code(const string& x) { return "IFERROR(TRIM(" + x + "&\"\"),\"\")"; }

// Currency signs, thousands separators and spaces go; a trailing minus or brackets make
// the rest negative.
string Amount(const string& x) {
    string u = "TRIM(" + x + "&\"\")";
    for (const char* drop : {",", "\xC2\xA3", "$", "\xE2\x82\xAC", " "})
        u = "SUBSTITUTE(" + u + ",\"" + drop + "\",\"\")";
    const string text = "IF(RIGHT(" + u + ",1)=\"-\",-VALUE(LEFT(" + u + ",LEN(" + u +
                        ")-1)),IF(LEFT(" + u + ",1)=\"(\",-VALUE(MID(" + u + ",2,LEN(" + u +
                        ")-2)),VALUE(" + u + ")))";
    return "IFERROR(IF(ISNUMBER(" + x + ")," + x + "," + text + "),0)";
}

string Balance(const string& x) { return "IF(A1=\"\",0,IFERROR(ROUND(" + x + ",2),0))"; }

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

}  // namespace corvanel::templates::maimport_formulas
