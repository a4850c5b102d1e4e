/*
 * Turns a stored cell into what is seen on a painter: its text, alignment, font, room and border
 * lines. A CellLook is worked out from the book first, and the layout and drawing steps then work
 * from that look without going back to the book. Text may spill over empty neighbours, and the
 * resulting column span is turned into a box to draw in. Numbers neither spill nor wrap; one too
 * wide for its box is replaced by hash signs. Measuring and drawing share the same fitting rules
 * and text flags.
 */
#include "platform/cell_paint.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/book_data.h"
#include "platform/numformat.h"

namespace corvanel {

namespace {

constexpr const char* kDefaultFont = "Arial";
constexpr double kDefaultSize = 10;

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor Colour(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

// A sheet number out of range gives a default look. An absent or empty cell still gets a format
// and an alignment, but no text.
CellLook LookOfCell(const Book& book, int sheet, int row, int col) {
    CellLook look;
    const BookData& data = book.Data();
    if (sheet < 1 || sheet > int(data.sheets.size())) return look;
    const Sheet& s = data.sheets[sheet - 1];
    const Cell* cell = s.Find(row, col);
    // An absent cell, or a format index beyond the table, falls back to format 0.
    const std::uint32_t fi = cell && cell->format < data.formats.size() ? cell->format : 0;
    if (!data.formats.empty()) look.format = data.formats[fi];
    const Value& v = cell ? cell->value : Value{};
    look.number = v.IsNumber();
    HAlign h = look.format.hAlign;
    // General is resolved here, so later steps see a concrete side: numbers right, text and blanks
    // left, other kinds centred.
    if (h == HAlign::General)
        h = v.IsNumber() ? HAlign::Right : v.IsText() || v.IsEmpty() ? HAlign::Left : HAlign::Centre;
    look.align = h;
    if (!cell || v.IsEmpty()) return look;
    // A hidden zero keeps its number flag and format; only its text stays empty.
    if (v.IsNumber() && v.number == 0 && !s.view.showZeroCells) return look;
    look.text = FormatValue(v, look.format.numberFormat);
    return look;
}

// A size of zero or less means the default, and the floor of 1 point applies before scaling: size
// 0 at scale 1.5 gives 15 points, size 0.5 at scale 2 gives 2.
QFont CellFont(const CellFormat& f, double scale) {
    QFont font(f.fontName.empty() ? QString(kDefaultFont) : QString::fromStdString(f.fontName));
    font.setPointSizeF(std::max(f.fontSize <= 0 ? kDefaultSize : f.fontSize, 1.0) * scale);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

int CellTextFlags(const CellLook& look) {
    int flags = 0;
    switch (look.align) {
    case HAlign::Right: flags = Qt::AlignRight; break;
    case HAlign::Centre: case HAlign::CentreAcross: flags = Qt::AlignHCenter; break;
    case HAlign::Justify: flags = Qt::AlignJustify; break;
    default: flags = Qt::AlignLeft; break;
    }
    switch (look.format.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Centre: flags |= Qt::AlignVCenter; break;
    default: flags |= Qt::AlignBottom; break;
    }
    // Numbers stay on one line even in a wrapping format, since NumberFits measures a single line.
    if (look.format.wrap && !look.number) flags |= Qt::TextWordWrap;
    return flags;
}

// Left-aligned text in column 2 of 6, with 3 and 4 empty and 5 filled, gets the span 2 to 4.
// Justified text stays in its own column.
ColumnSpan SpillSpan(const CellLook& look, std::size_t j, std::size_t count,
                     const std::function<bool(std::size_t)>& empty,
                     const std::function<bool(std::size_t)>& centreAcross) {
    ColumnSpan span{j, j};
    if (look.number || look.format.wrap || look.text.empty()) return span;
    const HAlign h = look.align;
    const bool toRight = h == HAlign::Left || h == HAlign::Centre || h == HAlign::CentreAcross;
    const bool toLeft = h == HAlign::Centre || h == HAlign::Right;
    // The bound is tested before the callbacks run, so they are not asked about a column past the
    // end. Without a centreAcross callback, emptiness alone decides.
    if (toRight)
        while (span.last + 1 < count && empty(span.last + 1) &&
               (h != HAlign::CentreAcross || !centreAcross || centreAcross(span.last + 1)))
            ++span.last;
    if (toLeft)
        while (span.first > 0 && empty(span.first - 1)) --span.first;
    return span;
}

void TextBox(const CellLook& look, std::size_t j, ColumnSpan span,
             const std::function<double(std::size_t)>& edge, double& left, double& right) {
    left = edge(span.first);
    right = edge(span.last + 1);
    // Centred text stays centred on its own cell, so the box shrinks to the nearer side. A cell
    // from 100 to 160 in a span from 0 to 200 has its middle at 130 and gets 60 to 200.
    if (look.align == HAlign::Centre && span.first != span.last) {
        const double mid = (edge(j) + edge(j + 1)) / 2;
        const double half = std::min(mid - left, right - mid);
        left = mid - half;
        right = mid + half;
    }
}

bool NumberFits(const CellLook& look, const QFontMetricsF& metrics, double room) {
    if (!look.number || look.text.empty()) return true;
    return metrics.horizontalAdvance(QString::fromStdString(look.text)) <= room + 1e-6;
}

bool TextFits(const CellLook& look, const QFontMetricsF& metrics, double width, double height) {
    if (look.number) return NumberFits(look, metrics, width);
    if (look.text.empty()) return true;
    const QString text = QString::fromStdString(look.text);
    if (!look.format.wrap) return metrics.horizontalAdvance(text) <= width + 1e-6;
    // The very tall rectangle leaves width as the only limit on wrapping; the lines needed are
    // then compared with the lines the height holds.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, std::max(width, 0.0), 1e9), CellTextFlags(look), text);
    const double line = metrics.height();
    const int lines = line > 0 ? int(std::lround(needed.height() / line)) : 1;
    // A line counts once three quarters of it show: height 33 with lines of 12 gives 3. One line
    // is always allowed.
    const int room = line > 0 ? std::max(1, int(std::floor(height / line + 0.25))) : 1;
    // The width is tested as well, because a single word too long to wrap can stick out.
    return needed.width() <= width + 1e-6 && lines <= room;
}

// With room 35 and a hash 8 wide, a number that does not fit becomes 4 hashes; with less room than
// one hash the result is empty.
QString FittedText(const CellLook& look, const QFontMetricsF& metrics, double room) {
    const QString text = QString::fromStdString(look.text);
    if (NumberFits(look, metrics, room)) return text;
    const double hash = metrics.horizontalAdvance(QLatin1Char('#'));
    const int n = hash > 0 ? int(std::floor((room + 1e-6) / hash)) : 0;
    return QString(std::max(n, 0), QLatin1Char('#'));
}

// Returns false only for a number that does not fit, even when there is no room for a single hash
// and nothing is drawn.
bool DrawCellText(QPainter& painter, const CellLook& look, const QFont& font, const QRectF& box,
                  double padding, const QRectF& clip) {
    if (look.text.empty()) return true;
    painter.setFont(font);
    // Measuring for the painter's own device keeps the fit test in line with what is drawn there.
    const QFontMetricsF metrics(font, painter.device());
    const QRectF inner = box.adjusted(padding, 0, -padding, 0);
    const double room = std::max(inner.width(), 0.0);
    const bool fits = NumberFits(look, metrics, room);
    const QString text = FittedText(look, metrics, room);
    if (text.isEmpty()) return fits;
    painter.save();
    painter.setPen(Colour(look.format.fontColour));
    // Intersecting keeps any clip the caller has set in force; restore then brings back the old
    // clip and pen.
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.drawText(inner, CellTextFlags(look), text);
    painter.restore();
    return fits;
}

// Widths are multiples of unit, so borders scale with the drawing. The painter's pen is left
// changed.
void DrawBorderLine(QPainter& painter, BorderStyle style, const QPointF& a, const QPointF& b,
                    double unit) {
    if (style == 0) return;
    double width = 0.75;
    Qt::PenStyle line = Qt::SolidLine;
    QColor colour(Qt::black);
    switch (style) {
    case 2: width = 1.5; break;
    case 3: line = Qt::DashLine; break;
    case 4: line = Qt::DotLine; break;
    case 5: width = 2.25; break;
    case 7: width = 0.25; colour = QColor(128, 128, 128); break;
    default: break;
    }
    if (style == 6) {  // double: two thin lines
        // The two lines are offset at right angles to the border: with unit 2 they lie 1.5 to
        // either side, each 1 wide, leaving a gap of 2.
        const bool across = a.y() == b.y();
        const double d = 0.75 * unit;
        painter.setPen(QPen(colour, 0.5 * unit));
        for (double o : {-d, d}) {
            const QPointF shift(across ? 0 : o, across ? o : 0);
            painter.drawLine(a + shift, b + shift);
        }
        return;
    }
    painter.setPen(QPen(colour, width * unit, line));
    painter.drawLine(a, b);
}

}  // namespace corvanel
