#pragma once
// The value a cell holds or a formula computes.
#include <string>
#include <string_view>

namespace corvanel {

enum class ValueKind : unsigned char { Empty, Number, Text, Bool, Error };

// Spreadsheet error values. Circular is shown the way LibreOffice shows it.
enum class ErrorCode : unsigned char { None, Div0, NA, Name, Null, Num, Ref, Value, Circular };

struct Value {
    ValueKind kind = ValueKind::Empty;
    ErrorCode error = ErrorCode::None;
    bool boolean = false;
    double number = 0.0;
    std::string text;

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
