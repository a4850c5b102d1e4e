// Tokens -> tree. Precedence, loosest first: comparison, &, + -, * /, ^, unary minus, %.
#include <algorithm>

#include "platform/formula/functions.h"
#include "platform/formula/lexer.h"

namespace corvanel::formula {

namespace {

// The formula itself takes one level and each unary sign another, so 99 nested brackets pass and
// the 100th fails.
constexpr int kMaxDepth = 100;     // brackets and function calls within each other
constexpr int kMaxTreeDepth = 1024;  // long chains like A1+A2+...; evaluation recurses this deep
// Counted in bytes, after leading spaces and one '=' have been removed.
constexpr std::size_t kMaxLength = 8192;

// A leaf counts 1. Once a child reaches the limit its remaining siblings are skipped; each
// ancestor's limit is one higher and so is the count it receives, so they all stop too and the
// root still returns more than its limit.
int TreeDepth(const Node& n, int limit) {
    int d = 0;
    for (const Node& a : n.args) {
        d = std::max(d, TreeDepth(a, limit - 1));
        if (d >= limit) break;
    }
    return d + 1;
}

// Recursive descent with one method per precedence level: each parses its operands through the
// next tighter level, then loops over its own operators, so equal operators group to the left and
// 8-3-2 becomes (8-3)-2. Every `out` passed in must be a fresh node, because the methods append to
// its args. A false return ends the whole parse. Token text and references are moved out, so a
// token list can be parsed only once.
class Parser {
public:
    explicit Parser(std::vector<Token>& toks) : toks_(toks) {}

    bool Run(Formula& f, std::string& error) {
        if (!Expr(f.root) ) {
            error = error_;
            return false;
        }
        // Expr stops at the first token it cannot use. For "1)" that is the bracket at offset 1,
        // reported as position 2; a leading '=' is not counted, since Parse has removed it.
        if (Peek().kind != TokenKind::End) {
            error = "Unexpected " + Describe(Peek()) + At(Peek());
            return false;
        }
        f.isVolatile = volatile_;
        return true;
    }

private:
    const Token& Peek() const { return toks_[pos_]; }
    // Stays on the last token, the End, instead of stepping past it, so Peek always has a token to
    // read, even after "1+" has run out.
    Token& Take() { return toks_[pos_ == toks_.size() - 1 ? pos_ : pos_++]; }
    bool IsOp(std::string_view op) const {
        return Peek().kind == TokenKind::Operator && Peek().text == op;
    }
    static std::string At(const Token& t) { return " at position " + std::to_string(t.pos + 1); }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
        case TokenKind::End: return "end of formula";
        case TokenKind::RParen: return "')'";
        case TokenKind::LParen: return "'('";
        case TokenKind::Comma: return "','";
        case TokenKind::Operator: return "'" + t.text + "'";
        default: return "operand";
        }
    }
    bool Fail(const std::string& msg) {
        if (error_.empty()) error_ = msg;
        return false;
    }

    // Callers pass their own `out` as `a` and assign the result back to it; that works because the
    // operand has been moved into the new node before the assignment.
    static Node Binary(NodeKind k, Node&& a, Node&& b) {
        Node n;
        n.kind = k;
        n.args.reserve(2);
        n.args.push_back(std::move(a));
        n.args.push_back(std::move(b));
        return n;
    }

    bool Expr(Node& out) {
        // Brackets and arguments come back through here, which bounds the recursion. The early
        // return leaves depth_ raised, which does not matter as the failure unwinds the whole
        // parse.
        if (++depth_ > kMaxDepth) return Fail("Formula nested too deeply");
        bool ok = Comparison(out);
        --depth_;
        return ok;
    }

    bool Comparison(Node& out) {
        if (!Concat(out)) return false;
        while (Peek().kind == TokenKind::Operator) {
            const std::string& op = Peek().text;
            NodeKind k;
            if (op == "=") k = NodeKind::Eq;
            else if (op == "<>") k = NodeKind::Ne;
            else if (op == "<") k = NodeKind::Lt;
            else if (op == "<=") k = NodeKind::Le;
            else if (op == ">") k = NodeKind::Gt;
            else if (op == ">=") k = NodeKind::Ge;
            else break;
            // The kind is settled before this step; an operator that is no comparison is left in
            // place for the caller.
            Take();
            Node rhs;
            if (!Concat(rhs)) return false;
            out = Binary(k, std::move(out), std::move(rhs));
        }
        return true;
    }

    bool Concat(Node& out) {
        if (!Additive(out)) return false;
        while (IsOp("&")) {
            Take();
            Node rhs;
            // The right side is a whole sum: "a"&1+2 joins "a" with 3.
            if (!Additive(rhs)) return false;
            out = Binary(NodeKind::Concat, std::move(out), std::move(rhs));
        }
        return true;
    }

    bool Additive(Node& out) {
        if (!Multiplicative(out)) return false;
        while (IsOp("+") || IsOp("-")) {
            NodeKind k = Take().text == "+" ? NodeKind::Add : NodeKind::Sub;
            Node rhs;
            if (!Multiplicative(rhs)) return false;
            out = Binary(k, std::move(out), std::move(rhs));
        }
        return true;
    }

    bool Multiplicative(Node& out) {
        if (!Power(out)) return false;
        while (IsOp("*") || IsOp("/")) {
            NodeKind k = Take().text == "*" ? NodeKind::Mul : NodeKind::Div;
            Node rhs;
            if (!Power(rhs)) return false;
            out = Binary(k, std::move(out), std::move(rhs));
        }
        return true;
    }

    bool Power(Node& out) {
        if (!Unary(out)) return false;
        while (IsOp("^")) {
            Take();
            Node rhs;
            // The right operand is a Unary, not a Power, so 2^3^2 is (2^3)^2 = 64 and 2^-1 needs
            // no brackets. Signs bind tighter than ^, so -2^2 is (-2)^2 = 4.
            if (!Unary(rhs)) return false;
            out = Binary(NodeKind::Pow, std::move(out), std::move(rhs));
        }
        return true;
    }

    bool Unary(Node& out) {
        if (IsOp("-") || IsOp("+")) {
            // Signs recurse without passing Expr, so a run such as ---1 has to be counted here.
            if (++depth_ > kMaxDepth) return Fail("Formula nested too deeply");
            NodeKind k = Take().text == "-" ? NodeKind::Negate : NodeKind::Plus;
            Node inner;
            bool ok = Unary(inner);
            --depth_;
            if (!ok) return false;
            out.kind = k;
            out.args.push_back(std::move(inner));
            return true;
        }
        if (!Primary(out)) return false;
        // Applies to the operand before any sign does: -5% is the negation of 5%. Repeated signs
        // nest without raising depth_; the TreeDepth check in Parse covers them.
        while (IsOp("%")) {
            Take();
            Node n;
            n.kind = NodeKind::Percent;
            n.args.push_back(std::move(out));
            out = std::move(n);
        }
        return true;
    }

    bool Primary(Node& out) {
        Token& t = Take();
        switch (t.kind) {
        case TokenKind::Number: out.kind = NodeKind::Number; out.SetNumber(t.number); return true;
        case TokenKind::String: out.kind = NodeKind::Text; out.SetText(std::move(t.text)); return true;
        case TokenKind::Bool: out.kind = NodeKind::Bool; out.boolean = t.boolean; return true;
        case TokenKind::Error: out.kind = NodeKind::Error; out.error = t.error; return true;
        case TokenKind::Ref: out.kind = NodeKind::Ref; out.SetRef(std::move(t.ref)); return true;
        case TokenKind::LParen: {
            // Brackets stay in the tree as a node, since the printer adds none of its own.
            out.kind = NodeKind::Paren;
            out.args.emplace_back();
            if (!Expr(out.args[0])) return false;
            if (Peek().kind != TokenKind::RParen) return Fail("Expected ')'" + At(Peek()));
            Take();
            return true;
        }
        case TokenKind::Function: return Function(t, out);
        default: return Fail("Unexpected " + Describe(t) + At(t));
        }
    }

    bool Function(Token& t, Node& out) {
        out.kind = NodeKind::Function;
        const std::string name = std::move(t.text);
        out.function = FindFunction(name);
        // An unknown name is no parse error: the call keeps its name as text, and its argument
        // count goes unchecked below.
        if (out.function < 0) out.SetText(name);  // a known function is its index alone
        int at = t.pos;
        Take();  // '(' (the lexer only makes a function token before one)
        if (Peek().kind != TokenKind::RParen) {
            while (true) {
                Node arg;
                // An empty place between commas or before the bracket is an argument too: F(1,)
                // has two, the second Missing, while F() skips this loop and has none.
                if (Peek().kind == TokenKind::Comma || Peek().kind == TokenKind::RParen) {
                    arg.kind = NodeKind::Missing;
                } else if (!Expr(arg)) {
                    return false;
                }
                out.args.push_back(std::move(arg));
                if (Peek().kind == TokenKind::Comma) {
                    Take();
                    continue;
                }
                break;
            }
        }
        if (Peek().kind != TokenKind::RParen) return Fail("Expected ')' or ','" + At(Peek()));
        Take();
        if (out.function >= 0) {
            const FunctionDef& d = FunctionDefs()[std::size_t(out.function)];
            int n = int(out.args.size());
            // Missing arguments count towards n; a negative maxArgs means no upper bound.
            if (n < d.minArgs || (d.maxArgs >= 0 && n > d.maxArgs))
                return Fail("Wrong number of arguments for " + name + " at position " +
                            std::to_string(at + 1));
            // One volatile call anywhere marks the whole formula, and FindRepeats then passes it
            // over.
            if (d.isVolatile) volatile_ = true;
        }
        return true;
    }

    std::vector<Token>& toks_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool volatile_ = false;
    std::string error_;
};

// The lexer reads positions; the tree keeps them relative to the formula's cell.
void StoreRelative(Node& n, const CellPos& at) {
    // ToText undoes this with AbsoluteAt, so it needs the cell where the formula stands.
    if (n.kind == NodeKind::Ref) n.SetRef(RelativeAt(n.Ref(), at));
    n.args.ShrinkToFit();  // built by appending
    for (Node& a : n.args) StoreRelative(a, at);
}

}  // namespace

ParseOutcome Parse(std::string_view text, const CellPos& at, SheetNames& names) {
    ParseOutcome res;
    while (!text.empty() && (text.front() == ' ')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (text.size() > kMaxLength) {
        res.error = "Formula longer than " + std::to_string(kMaxLength) + " characters";
        return res;
    }
    // One buffer for every parse: a fresh one per formula is a large allocation, which
    // costs glibc a consolidation of its free lists each time.
    thread_local std::vector<Token> toks;
    // The buffer still holds the tokens of this thread's last parse.
    toks.clear();
    if (!Tokenize(text, names, toks, res.error)) return res;
    // Successful tokenizing ends with an End token, so a single token means there was no content,
    // as for "" or "=".
    if (toks.size() == 1) {
        res.error = "Empty formula";
        return res;
    }
    Formula f;
    Parser p(toks);
    if (!p.Run(f, res.error)) return res;
    // Operator chains grow the tree without raising depth_: a sum of n cells is n levels deep, so
    // 1024 operands pass and 1025 fail. This comes before StoreRelative, which recurses over the
    // same tree.
    if (TreeDepth(f.root, kMaxTreeDepth + 1) > kMaxTreeDepth) {
        res.error = "Formula nested too deeply";
        return res;
    }
    StoreRelative(f.root, at);
    res.formula = FormulaPtr::Make(std::move(f));
    return res;
}

}  // namespace corvanel::formula
