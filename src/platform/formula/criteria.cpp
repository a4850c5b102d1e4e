/*
 * Splits a criterion once into an operator and a typed operand, then tests cells against that
 * pair. The constructor takes the operator off a text, finds the type of what remains and ends by
 * testing an empty value, so that MatchesEmpty can answer without a cell. Test first settles
 * whether cell and operand are comparable; apart from the blank-text operand, which has its own
 * answers, a pair that is not comparable satisfies only <>.
 */
#include "platform/formula/criteria.h"

#include "platform/formula/eval.h"
#include "platform/formula/textutil.h"

namespace corvanel::formula {

Criterion::Criterion(const Value& c) {
    if (c.kind != ValueKind::Text) {
        // A blank criterion becomes "" under Eq, so it matches blank cells and not 0.
        operand_ = c.IsEmpty() ? Value::Text("") : c;
    } else {
        std::string_view s = c.text;
        // The two-character operators come first: with "<" ahead of "<=", "<=5" would read as Lt
        // with the text "=5".
        static constexpr struct { std::string_view text; Op op; } kOps[] = {
            {"<=", Op::Le}, {">=", Op::Ge}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"=", Op::Eq}};
        for (const auto& o : kOps) {
            if (s.substr(0, o.text.size()) == o.text) {
                op_ = o.op;
                s.remove_prefix(o.text.size());
                break;
            }
        }
        double n;
        ErrorCode e;
        // TextNumber also takes grouped numbers and ISO dates, so ">1,000" compares with 1000 and
        // ">2024-01-15" with the serial 45306.
        if (!s.empty() && TextNumber(s, n)) operand_ = Value::Number(n);
        else if (EqualNoCase(s, "TRUE") || EqualNoCase(s, "FALSE")) operand_ = Value::Bool(EqualNoCase(s, "TRUE"));
        else if ((e = ParseErrorText(s)) != ErrorCode::None) operand_ = Value::Error(e);
        else operand_ = Value::Text(std::string(s));
        wildcard_ = operand_.IsText() && (op_ == Op::Eq || op_ == Op::Ne) && HasWildcards(s);
    }
    // Must stay last, since Test reads op_, operand_ and wildcard_.
    matchesEmpty_ = Test(Value());
}

bool Criterion::Matches(const Value& cell) const { return Test(cell); }

bool Criterion::Test(const Value& cell) const {
    bool eq;
    int cmp = 0;
    bool comparable = false;
    switch (operand_.kind) {
    case ValueKind::Number: {
        double x = cell.number;
        comparable = cell.IsNumber();
        // An equality matches text that spells the number too ("5" counts with 5).
        if (!comparable && cell.IsText() && (op_ == Op::Eq || op_ == Op::Ne))
            comparable = TextNumber(cell.text, x);
        if (comparable) cmp = ApproxEqual(x, operand_.number) ? 0 : x < operand_.number ? -1 : 1;
        break;
    }
    case ValueKind::Text:
        if (operand_.text.empty()) {
            // "" and "=" match blank cells; "<>" matches the others.
            bool blank = cell.IsEmpty() || (cell.IsText() && cell.text.empty());
            if (op_ == Op::Eq) return blank;
            if (op_ == Op::Ne) return !blank;
            return false;
        }
        comparable = cell.IsText();
        if (comparable) cmp = wildcard_ ? (WildcardMatch(operand_.text, cell.text) ? 0 : 1)
                                        : CompareNoCase(cell.text, operand_.text);
        break;
    case ValueKind::Bool:
        comparable = cell.IsBool();
        if (comparable) cmp = int(cell.boolean) - int(operand_.boolean);
        break;
    case ValueKind::Error:
        comparable = cell.IsError();
        if (comparable) cmp = cell.error == operand_.error ? 0 : 1;
        if (op_ != Op::Eq && op_ != Op::Ne) comparable = false;
        break;
    default: break;
    }
    eq = comparable && cmp == 0;
    switch (op_) {
    case Op::Eq: return eq;
    // A cell that is not comparable lands here with eq false, so "<>5" counts blank cells and
    // words too.
    case Op::Ne: return !eq;
    case Op::Lt: return comparable && cmp < 0;
    case Op::Le: return comparable && cmp <= 0;
    case Op::Gt: return comparable && cmp > 0;
    case Op::Ge: return comparable && cmp >= 0;
    }
    return false;
}

}  // namespace corvanel::formula
