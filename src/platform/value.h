#pragma once
// The value a cell holds or a formula computes.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/shared_const.h"

namespace corvanel {

enum class ValueKind : unsigned char { Empty, Number, Text, Bool, Error };

// Spreadsheet error values. Circular is shown the way LibreOffice shows it.
enum class ErrorCode : unsigned char { None, Div0, NA, Name, Null, Num, Ref, Value, Circular };

// A text value's characters, held out of line so that a Value stays small for the numbers
// and formulas most cells hold. Copies share one immutable string; the count is atomic because
// values pass between books on different threads. Empty text holds nothing.
class ValueText {
public:
    ValueText() = default;
    explicit ValueText(std::string s) { Assign(std::move(s)); }
    explicit ValueText(std::string_view s) { Assign(std::string(s)); }
    explicit ValueText(const char* s) { Assign(std::string(s)); }
    // Shares characters held elsewhere (a formula's literal); null for empty text.
    explicit ValueText(SharedConst<std::string> s) : s_(std::move(s)) {}
    ValueText& operator=(std::string s) {
        s_ = {};
        Assign(std::move(s));
        return *this;
    }
    ValueText& operator=(std::string_view s) { return *this = std::string(s); }
    ValueText& operator=(const char* s) { return *this = std::string(s); }

    const std::string& str() const { return s_.get() ? *s_.get() : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return !s_.get(); }
    std::size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    char operator[](std::size_t i) const { return str()[i]; }
    std::size_t find(std::string_view s, std::size_t pos = 0) const { return str().find(s, pos); }
    std::size_t rfind(std::string_view s, std::size_t pos = std::string::npos) const {
        return str().rfind(s, pos);
    }
    std::string substr(std::size_t pos, std::size_t n = std::string::npos) const { return str().substr(pos, n); }
    void clear() { s_ = {}; }

    friend bool operator==(const ValueText& a, const ValueText& b) {
        return a.s_.SameAs(b.s_) || a.str() == b.str();
    }
    friend bool operator==(const ValueText& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend std::string operator+(const ValueText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const ValueText& b) { return std::string(a) + b.str(); }

private:
    static const std::string& Empty();
    void Assign(std::string s) {
        if (!s.empty()) s_ = SharedConst<std::string>(std::move(s));
    }
    SharedConst<std::string> s_;
};
std::ostream& operator<<(std::ostream& os, const ValueText& t);

struct Value {
    ValueKind kind = ValueKind::Empty;
    ErrorCode error = ErrorCode::None;
    bool boolean = false;
    double number = 0.0;
    ValueText text;

    static Value Number(double n) { Value v; v.kind = ValueKind::Number; v.number = n; return v; }
    static Value Text(std::string t) { Value v; v.kind = ValueKind::Text; v.text = std::move(t); return v; }
    static Value Bool(bool b) { Value v; v.kind = ValueKind::Bool; v.boolean = b; return v; }
    static Value Error(ErrorCode e) { Value v; v.kind = ValueKind::Error; v.error = e; return v; }

    bool IsEmpty() const { return kind == ValueKind::Empty; }
    bool IsNumber() const { return kind == ValueKind::Number; }
    bool IsText() const { return kind == ValueKind::Text; }
    bool IsBool() const { return kind == ValueKind::Bool; }
    bool IsError() const { return kind == ValueKind::Error; }
    bool operator==(const Value& o) const;
};

// "#DIV/0!", "#N/A", ... ; ParseErrorText returns ErrorCode::None when the text is no error literal.
std::string_view ErrorText(ErrorCode e);
ErrorCode ParseErrorText(std::string_view text);

// A number as a spreadsheet shows it in a General cell, in its plain shortest form:
// no exponent, no thousands separator, up to 15 significant digits ("1895", "0.1", "12345678901234").
std::string NumberToText(double n);

// Text that spells a number ("12", " -3.5 ", "1e3", "1,234.5" is not one) -> true and the number.
bool TextToNumber(std::string_view text, double& out);

// The display text of a value: numbers by NumberToText, booleans "TRUE"/"FALSE", errors by ErrorText.
std::string ValueToText(const Value& v);

}  // namespace corvanel
