// Formula pieces of the parser sheets. Fields of a delimited line are found by position:
// SUBSTITUTE marks the k-th separator with CHAR(1) and FIND locates the mark, so a
// description holding the separator still leaves the fields counted from the right intact.
#include "templates/maimport_formulas.h"

namespace corvanel::templates::maimport::formulas {

namespace {

using std::string;

string Quoted(const string& t) { return "\"" + t + "\""; }

// Position of the k-th separator (k a formula) in s.
string SepPos(const string& s, const string& sep, const string& k) {
    return "FIND(CHAR(1),SUBSTITUTE(" + s + "," + Quoted(sep) + ",CHAR(1)," + k + "))";
}

string SepCount(const string& s, const string& sep) {
    return "(LEN(" + s + ")-LEN(SUBSTITUTE(" + s + "," + Quoted(sep) + ",\"\")))";
}

}  // namespace

string RawLine() { return "IFERROR(Input!A1&\"\",\"\")"; }

string CleanLine() { return "IFERROR(TRIM(SUBSTITUTE(Input!A1&\"\",CHAR(34),\"\")),\"\")"; }

string Field(const string& s, const string& sep, int k) {
    const string q = Quoted(sep);
    if (k == 1) return "LEFT(" + s + ",FIND(" + q + "," + s + "&" + q + ")-1)";
    const string p = SepPos(s, sep, std::to_string(k - 1));
    return "MID(" + s + "," + p + "+1,FIND(" + q + "," + s + "&" + q + "," + p + "+1)-" + p +
           "-1)";
}

string FieldFromRight(const string& s, const string& sep, int k) {
    const string n = SepCount(s, sep);
    const string last = SepPos(s, sep, n);
    if (k == 1) return "MID(" + s + "," + last + "+1,LEN(" + s + "))";
    const string before = SepPos(s, sep, n + "-" + std::to_string(k - 1));
    const string after = k == 2 ? last : SepPos(s, sep, n + "-" + std::to_string(k - 2));
    return "MID(" + s + "," + before + "+1," + after + "-" + before + "-1)";
}

string Code(const string& x) { return "IFERROR(TRIM(" + x + "&\"\"),\"\")"; }

string Amount(const string& x) {
    return "IFERROR(VALUE(SUBSTITUTE(TRIM(" + x + "&\"\"),\",\",\"\")),0)";
}

string TrailingMinusAmount(const string& x) {
    const string t = "SUBSTITUTE(TRIM(" + x + "&\"\"),\",\",\"\")";
    return "IFERROR(IF(RIGHT(" + t + ",1)=\"-\",-VALUE(LEFT(" + t + ",LEN(" + t + ")-1)),VALUE(" +
           t + ")),0)";
}

string Balance(const string& x) { return "IF(A1=\"\",0,IFERROR(ROUND(" + x + ",2),0))"; }

string CodeLength() { return "IFERROR(INT(VALUE($F$1)),0)"; }

string LeadingDigits(const string& s, int n) {
    string out = "0";
    for (int k = n; k >= 1; --k)
        out = "IF(ABS(CODE(MID(" + s + "," + std::to_string(k) + ",1)&\" \")-52.5)<5,1+" + out +
              ",0)";
    return out;
}

string NormalisedCode(const string& c) {
    const string len = CodeLength();
    const string digits = "VALUE(" + c + ")&\"\"";
    return "IFERROR(IF(AND(" + len + ">0,LEN(" + c + ")>0," + LeadingDigits(c, 20) + "=LEN(" + c +
           "),LEN(" + digits + ")<=" + len + "),RIGHT(REPT(\"0\"," + len + ")&" + digits + "," +
           len + ")," + c + ")," + c + ")";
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
