// Array evaluation for SUMPRODUCT: areas become dense arrays, operators apply element by
// element, a single value stretches over the other operand.
#include "platform/formula/eval.h"

namespace corvanel::formula {

namespace {
constexpr double kMaxCells = 4.0 * 1024 * 1024;  // larger arrays are refused (#NUM!)

// Matrix starts as 1 by 1, so one pushed cell already agrees with its dimensions.
Matrix Single(Value v) {
    Matrix m;
    m.cells.push_back(std::move(v));
    return m;
}
}  // namespace

// err is written only on failure, so the caller must pass it in as None: a leftover error would
// end a binary node after its left operand.
Matrix Evaluator::EvalMatrix(const Node& n, ErrorCode& err) {
    switch (n.kind) {
    case NodeKind::Paren: return EvalMatrix(n.args[0], err);
    case NodeKind::Ref: {
        // A failed single-cell reference is just an error element; err stays untouched.
        if (!n.Ref()->isArea) return Single(Eval(n));
        Area a;
        if (ErrorCode e = Resolve(n.Ref(), a); e != ErrorCode::None) {
            err = e;
            return Single(Value::Error(e));
        }
        // Checked before allocating. A whole sheet, 16384 * 256 = 4194304 cells, equals the limit
        // and passes.
        if (a.Size() > kMaxCells) {
            err = ErrorCode::Num;
            return Single(Value::Error(err));
        }
        Matrix m;
        m.rows = a.Rows();
        m.cols = a.Cols();
        // The walk below skips empty cells, so their places keep the default Value.
        m.cells.resize(std::size_t(a.Size()));
        struct Target { Matrix* m; const Area* a; } c{&m, &a};
        ForEachCell(a, [&c](int r, int col, const Value& v) {
            // For B3:C5, cell C4 goes to At(1, 1), index 1 * 2 + 1 = 3.
            c.m->At(r - c.a->row1, col - c.a->col1) = v;
            return true;
        });
        return m;
    }
    case NodeKind::Negate: case NodeKind::Plus: case NodeKind::Percent: {
        Matrix m = EvalMatrix(n.args[0], err);
        for (Value& v : m.cells) v = ApplyUnary(n.kind, v);
        return m;
    }
    case NodeKind::Add: case NodeKind::Sub: case NodeKind::Mul: case NodeKind::Div: case NodeKind::Pow:
    case NodeKind::Concat: case NodeKind::Eq: case NodeKind::Ne: case NodeKind::Lt: case NodeKind::Le:
    case NodeKind::Gt: case NodeKind::Ge: {
        Matrix a = EvalMatrix(n.args[0], err);
        if (err != ErrorCode::None) return a;
        Matrix b = EvalMatrix(n.args[1], err);
        if (err != ErrorCode::None) return b;
        // Judged by cell count, so the area A1:A1 stretches too, but a 1x3 row against a 2x3 area
        // is #VALUE!.
        bool aOne = a.cells.size() == 1, bOne = b.cells.size() == 1;
        if (!aOne && !bOne && (a.rows != b.rows || a.cols != b.cols)) {
            err = ErrorCode::Value;
            return Single(Value::Error(err));
        }
        Matrix r;
        r.rows = aOne ? b.rows : a.rows;
        r.cols = aOne ? b.cols : a.cols;
        r.cells.resize(std::size_t(r.rows) * r.cols);
        // Equal shapes stored row by row let one flat index pair the elements.
        for (std::size_t i = 0; i < r.cells.size(); ++i)
            r.cells[i] = ApplyBinary(n.kind, a.cells[aOne ? 0 : i], b.cells[bOne ? 0 : i]);
        return r;
    }
    default: return Single(Eval(n));
    }
}

}  // namespace corvanel::formula
