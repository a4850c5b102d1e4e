#pragma once
// How one cell looks, decided once for paper (print_sheet) and screen (grid_view): its
// value in its number format, a zero left blank where the sheet hides zeros, the alignment
// a General cell takes, the font, the neighbours a text runs over, wrapping, the "#" fill of
// a number too wide for its cell (a number is never shown cut), and the border lines.
// Positions are in the caller's device units; fonts are made at a caller's scale.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/book.h"

class QFont;
class QFontMetricsF;
class QPainter;
class QPointF;
class QRectF;
class QString;

namespace corvanel {

struct CellLook {
    std::string text;          // "" shows nothing
    bool number = false;       // numbers keep to their cell and are never cut
    HAlign align = HAlign::Left;  // never General: a number right, a text left, others centred
    CellFormat format;
};

// What the cell shows. A zero shows nothing on a sheet whose zero display is off.
CellLook LookOfCell(const Book& book, int sheet, int row, int col);

// The font of a format, `scale` times its size (the book's default is Arial 10).
QFont CellFont(const CellFormat& f, double scale);

// Alignment and wrap flags for QPainter::drawText.
int CellTextFlags(const CellLook& look);

// The span of columns a cell's text takes, as indices into the columns shown: a text runs
// on over empty neighbours (right when left-aligned, both ways when centred, left when
// right-aligned); numbers and wrapped texts keep their own cell. `empty(k)` tells whether
// the k-th column shown is empty on this row; `count` is the number of columns shown.
struct ColumnSpan {
    std::size_t first = 0, last = 0;
};
ColumnSpan SpillSpan(const CellLook& look, std::size_t j, std::size_t count,
                     const std::function<bool(std::size_t)>& empty,
                     const std::function<bool(std::size_t)>& centreAcross = {});

// The left and right edge of the box a text is drawn in, from the edges of the columns
// shown (`edge(k)` is column k's left edge, `edge(k + 1)` its right edge): a centred text
// stays centred on its own cell.
void TextBox(const CellLook& look, std::size_t j, ColumnSpan span,
             const std::function<double(std::size_t)>& edge, double& left, double& right);

// The text as drawn in `room` device units: a number wider than the room is a row of "#"
// filling it, as a spreadsheet shows it.
QString FittedText(const CellLook& look, const QFontMetricsF& metrics, double room);
// True when the number of a cell fits `room`.
bool NumberFits(const CellLook& look, const QFontMetricsF& metrics, double room);
// True when the whole text shows in a box of `width` by `height` (inside its padding): a
// text is cut where a filled neighbour or the edge of the print ends its box, a wrapped one
// also where its lines outgrow the row. A line counts as shown when three quarters of its
// height are (the rest is the font's leading). Numbers answer NumberFits.
bool TextFits(const CellLook& look, const QFontMetricsF& metrics, double width, double height);

// Draws a cell's text in `box` less `padding` on each side, clipped to `clip` (the part of
// the box this call may paint). False when a number was too wide and shown as "#" fill.
bool DrawCellText(QPainter& painter, const CellLook& look, const QFont& font, const QRectF& box,
                  double padding, const QRectF& clip);

// One border line from a to b; `unit` is device units per point.
void DrawBorderLine(QPainter& painter, BorderStyle style, const QPointF& a, const QPointF& b,
                    double unit);

}  // namespace corvanel
