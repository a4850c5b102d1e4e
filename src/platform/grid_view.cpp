/*
 * Shows one sheet of a book in three table views that share one model and one selection: the main
 * grid and two panes for frozen title rows and columns. GridModel reads cells from the book on
 * demand, and CellDelegate paints them, including text that runs over from neighbours. A change of
 * sheet goes through ApplySheet, which resets the model, decides what is frozen, sets sizes and
 * then hides the frozen part in the main grid, in that order. Moves of the current cell are
 * written back to the book. Book rows, columns and sheets count from 1, Qt indexes from 0.
 */
#include "platform/grid_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <vector>

#include "platform/book.h"
#include "platform/book_data.h"
#include "platform/cell_paint.h"
#include "platform/dialogs.h"
#include "platform/numformat.h"
#include "platform/print_layout.h"
#include "platform/ui_text.h"

namespace corvanel {

namespace {

constexpr int kBordersRole = Qt::UserRole + 1;
const char* const kDefaultFont = "Arial";  // the unit of column widths
constexpr double kDefaultSize = 10;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Takes 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor Rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A hidden section keeps the size it is given for when it is shown again.
void SetSection(QHeaderView& header, int index, int size, bool hidden) {
    // Show before resizing and hide after it, so the resize acts on a visible section and the
    // header remembers the new size when it hides it.
    if (!hidden) header.setSectionHidden(index, false);
    header.resizeSection(index, size);
    if (hidden) header.setSectionHidden(index, true);
}

std::string ColumnLetters(int col) {
    std::string s;
    // Base 26 without a zero digit, hence the col - 1. For 28, 27 % 26 gives B and 27 / 26 leaves
    // 1, which gives A in front: AB. Zero or less gives an empty string.
    for (; col > 0; col = (col - 1) / 26) s.insert(s.begin(), char('A' + (col - 1) % 26));
    return s;
}

}  // namespace

// The cells of one sheet of the book, read where they are stored.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

    // The reset makes the attached views drop what they knew of the old sheet, including the
    // current cell, which ApplySheet then restores. The fonts go too, because they are kept by the
    // book's format index and at the sheet's zoom, and either may have changed.
    void Show(Book* book, int sheet) {
        beginResetModel();
        book_ = book;
        sheet_ = sheet;
        fonts_.clear();
        endResetModel();
    }
    Book* ShownBook() const { return book_; }
    int SheetNumber() const { return sheet_; }
    double Zoom() const { return View() ? View()->viewScale / 100.0 : 1.0; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table has no child rows, so a valid parent gives 0. Without a sheet the count is 0 as
        // well, which is how the grid empties when the book is taken away.
        return parent.isValid() || !View() ? 0 : View()->maxRow;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !View() ? 0 : View()->maxCol;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return o == Qt::Horizontal ? Q(ColumnLetters(section + 1)) : QVariant(section + 1);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || !book_) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // A locked view loses only the edit flag, so its cells can still be selected.
        if (!book_->Data().lockView) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !book_) return {};
        const corvanel::Sheet& sheet = book_->Data().sheets[sheet_ - 1];
        const Cell* cell = sheet.Find(index.row() + 1, index.column() + 1);
        // The editor starts from the cell's entry, not from its formatted text.
        if (role == Qt::EditRole) return Q(book_->CellEntry(sheet_, index.row() + 1, index.column() + 1));
        const std::uint32_t fi = cell ? cell->format : 0;
        // A cell that is not stored, or whose format index is out of range, takes format 0, so the
        // book must have at least one format.
        const CellFormat& f = book_->Data().formats[fi < book_->Data().formats.size() ? fi : 0];
        // CellDelegate does not ask for these roles when it paints; it uses LookAt and FontAt. A
        // change to how cells look has to be made on that path too.
        switch (role) {
        case Qt::DisplayRole: {
            const CellLook look = LookOfCell(*book_, sheet_, index.row() + 1, index.column() + 1);
            return look.text.empty() ? QVariant() : QVariant(Q(look.text));
        }
        case Qt::FontRole: return QVariant(FontOf(fi, f));
        case Qt::TextAlignmentRole: {
            Qt::Alignment a;
            switch (f.hAlign) {
            case HAlign::Left: a = Qt::AlignLeft; break;
            case HAlign::Centre:
            case HAlign::CentreAcross: a = Qt::AlignHCenter; break;
            case HAlign::Right: a = Qt::AlignRight; break;
            case HAlign::Justify: a = Qt::AlignJustify; break;
            default:
                // Without an explicit alignment, numbers and errors go to the right and everything
                // else to the left.
                a = cell && (cell->value.IsNumber() || cell->value.IsError()) ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
            }
            a |= f.vAlign == VAlign::Top ? Qt::AlignTop
                 : f.vAlign == VAlign::Centre ? Qt::AlignVCenter : Qt::AlignBottom;
            return QVariant::fromValue(a);
        }
        case Qt::ForegroundRole:
            // Colour 0 returns nothing, which leaves the view's own text colour in force. White
            // plays the same part for the fill below.
            return f.fontColour ? QVariant(Rgb(f.fontColour)) : QVariant();
        case Qt::BackgroundRole:
            return f.fillColour != 0xFFFFFF ? QVariant(Rgb(f.fillColour)) : QVariant();
        case kBordersRole: {
            // One byte per side, in the order left, right, top, bottom: styles 1, 0, 0, 2 pack to
            // 0x02000001. A cell without borders gives no value.
            if (!f.borders[0] && !f.borders[1] && !f.borders[2] && !f.borders[3]) return {};
            return f.borders[0] | f.borders[1] << 8 | f.borders[2] << 16 | f.borders[3] << 24;
        }
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // The lock is tested here as well as in flags(), so a write that comes straight to the
        // model is refused too.
        if (role != Qt::EditRole || !book_ || book_->Data().lockView) return false;
        try {
            // The book may throw on an entry it does not accept. The message is shown here, and
            // false tells the view that nothing was stored.
            book_->SetCellEntry(sheet_, index.row() + 1, index.column() + 1,
                                value.toString().toStdString());
        } catch (const std::exception& e) {
            TheDialogs().Msg(std::string("The entry cannot be taken: ") + e.what(), "Entry Error",
                             Buttons::OK, Icon::Exclamation);
            return false;
        }
        // The entry recalculates whatever depends on it, anywhere on the sheet.
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
        return true;
    }

    // What one cell shows, as paper shows it.
    CellLook LookAt(int row, int col) const {
        // A position before the first row or column, or a missing book, gives a default look
        // instead of a lookup.
        if (!book_ || row < 1 || col < 1) return {};
        return LookOfCell(*book_, sheet_, row, col);
    }
    bool EmptyAt(int row, int col) const {
        // Without a book a cell counts as empty.
        return !book_ || book_->CellIsEmpty(sheet_, row, col);
    }
    const QFont& FontAt(int row, int col) const {
        const Sheet& sheet = book_->Data().sheets[sheet_ - 1];
        const Cell* cell = sheet.Find(row, col);
        // The index itself falls back to 0, so the font is cached under the format it was really
        // made from. A book must be set before this is called.
        const std::uint32_t fi =
            cell && cell->format < book_->Data().formats.size() ? cell->format : 0;
        return FontOf(fi, book_->Data().formats[fi]);
    }

    // The default font at the sheet's zoom: the unit of column widths.
    QFont DefaultFont() const {
        QFont font(kDefaultFont);
        font.setPointSizeF(kDefaultSize * Zoom());
        return font;
    }

private:
    // Null without a book or when sheet_ is outside the book's sheets. The counts and the zoom
    // rely on this test.
    const SheetView* View() const {
        if (!book_ || sheet_ < 1 || sheet_ > int(book_->Data().sheets.size())) return nullptr;
        return &book_->Data().sheets[sheet_ - 1].view;
    }

    // One font per distinct format of the book, made when first shown.
    const QFont& FontOf(std::uint32_t index, const CellFormat& f) const {
        // Growing the vector can move its fonts, so a reference returned earlier may not outlive
        // the next call. Use it at once, as the delegate does, or copy it.
        if (index >= fonts_.size()) fonts_.resize(index + 1);
        std::optional<QFont>& font = fonts_[index];
        if (!font) font.emplace(CellFont(f, Zoom()));
        return *font;
    }

    Book* book_ = nullptr;
    int sheet_ = 1;
    // Indexed by format number, with the zoom already in each font, so it is valid for one book at
    // one zoom until Show clears it. Mutable because painting fills it through const methods.
    mutable std::vector<std::optional<QFont>> fonts_;
};

namespace {

// Paints a cell straight from the book with the cell painter paper uses: its fill, its own
// text or the part of a neighbour's text that runs over it, and its borders.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The cast relies on the tables having GridModel set directly; a proxy model in between
        // would break it.
        const auto* model = static_cast<const GridModel*>(index.model());
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        const int row = index.row() + 1, col = index.column() + 1;
        const CellLook look = model->LookAt(row, col);
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // The highlight replaces the cell's fill. Fill, text and borders are painted in this
        // order, so that neither fill nor text covers the lines.
        if (selected) painter->fillRect(r, option.palette.highlight());
        else if ((look.format.fillColour & 0xFFFFFF) != 0xFFFFFF)
            painter->fillRect(r, Rgb(look.format.fillColour));
        // Text needs the table's header for column positions, so it is drawn only when the widget
        // is a table view.
        if (view) {
            // The text that covers this cell: its own, or a text from the left or right that
            // runs over it while it is empty.
            if (!look.text.empty()) Text(*painter, option, *model, *view, look, row, col, r, selected);
            else if (model->EmptyAt(row, col)) Spilled(*painter, option, *model, *view, row, col, r, selected);
        }
        for (int side = 0; side < 4; ++side) {
            const BorderStyle style = look.format.borders[side];
            if (!style) continue;
            // QRect::right() is the last pixel inside, so a cell at 0 with width 10 has right() 9.
            // Adding 1 puts the line on the edge shared with the next cell, whose left side starts
            // there.
            const QPointF tl = r.topLeft(), tr = QPointF(r.right() + 1, r.top());
            const QPointF bl = QPointF(r.left(), r.bottom() + 1), br = QPointF(r.right() + 1, r.bottom() + 1);
            // Pixels per point: 96 dpi gives 1.33.
            const double unit = view ? view->logicalDpiY() / 72.0 : 1.0;
            switch (side) {
            case 0: DrawBorderLine(*painter, style, tl, bl, unit); break;
            case 1: DrawBorderLine(*painter, style, tr, br, unit); break;
            case 2: DrawBorderLine(*painter, style, tl, tr, unit); break;
            case 3: DrawBorderLine(*painter, style, bl, br, unit); break;
            }
        }
    }

private:
    static constexpr int kReach = 60;  // columns looked at for a text running over a cell

    // Draws the text of cell (row, source) over the part of it that lies in `clip`.
    static void Text(QPainter& painter, const QStyleOptionViewItem& option, const GridModel& model,
                     const QTableView& view, const CellLook& look, int row, int source,
                     const QRect& clip, bool selected) {
        const QHeaderView* h = view.horizontalHeader();
        const int count = model.columnCount();
        // Only a window of columns around the source is examined, cut to the sheet. Index k in the
        // window is column lo + k, and j is the source itself: source 100 gives lo 40 and j 60,
        // while source 5 gives lo 1 and j 4.
        const int lo = std::max(1, source - kReach), hi = std::min(count, source + kReach);
        const std::size_t j = std::size_t(source - lo);
        const ColumnSpan span = SpillSpan(
            look, j, std::size_t(hi - lo + 1),
            [&](std::size_t k) { return model.EmptyAt(row, lo + int(k)); },
            [&](std::size_t k) { return model.LookAt(row, lo + int(k)).format.hAlign == HAlign::CentreAcross; });
        // A column's left edge on screen; a hidden column sits at the next one shown.
        auto edge = [&](std::size_t k) {
            for (int col = lo + int(k); col <= count; ++col)
                if (!h->isSectionHidden(col - 1)) return double(h->sectionViewportPosition(col - 1));
            // No shown column is left at or after this one, so the edge is the right side of the
            // last shown column. This also serves an index one past the sheet's last column.
            for (int col = count; col >= 1; --col)
                if (!h->isSectionHidden(col - 1))
                    return double(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1));
            return 0.0;
        };
        double left = 0, right = 0;
        TextBox(look, j, span, edge, left, right);
        // The box spans the whole width the text may use, not just this cell. Each covered cell
        // draws the same text in the same box but clipped to its own rectangle, so the pieces join
        // into one line.
        const QRectF box(left, clip.top(), right - left, clip.height());
        CellLook shown = look;
        // Works on a copy and drops the alpha byte, since cell colours are 0xRRGGBB.
        if (selected) shown.format.fontColour = option.palette.highlightedText().color().rgb() & 0xFFFFFF;
        DrawCellText(painter, shown, model.FontAt(row, source), box, 2, QRectF(clip));
    }

    static void Spilled(QPainter& painter, const QStyleOptionViewItem& option, const GridModel& model,
                        const QTableView& view, int row, int col, const QRect& clip, bool selected) {
        const int count = model.columnCount();
        // Looks left, then right, for the nearest cell that is not empty. That cell ends the
        // search even if it shows no text, because nothing beyond it can run across it. Text then
        // works out how far the neighbour's text reaches and clips it to this cell. The limit is
        // the same kReach as in Text, so this cell lies within the window examined there.
        for (int step : {-1, 1}) {
            for (int k = col + step, n = 0; k >= 1 && k <= count && n < kReach; k += step, ++n) {
                if (model.EmptyAt(row, k)) continue;
                const CellLook look = model.LookAt(row, k);
                if (!look.text.empty())
                    Text(painter, option, model, view, look, row, k, clip, selected);
                break;
            }
        }
    }
};

QTableView* MakeTable(QWidget* parent, const char* name) {
    auto* t = new QTableView(parent);
    t->setObjectName(name);
    // A view does not own its delegate, so the table is made its parent to have it deleted with
    // the table.
    t->setItemDelegate(new CellDelegate(t));
    t->setWordWrap(false);
    t->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The default minimum would widen narrow columns and raise low rows above the sizes the sheet
    // gives.
    t->horizontalHeader()->setMinimumSectionSize(0);
    t->verticalHeader()->setMinimumSectionSize(0);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The frozen panes receive the main grid's scroll values as plain numbers, so the tables must
    // share the same scroll modes for a value to mean the same place in each.
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    return t;
}

}  // namespace

// The model gets no QObject parent because the unique_ptr owns it; a parent would delete it a
// second time.
GridView::GridView(QWidget* parent) : QWidget(parent), model_(std::make_unique<GridModel>(nullptr)) {
    table_ = MakeTable(this, "Grid");
    frozenTop_ = MakeTable(this, "FrozenRows");
    frozenLeft_ = MakeTable(this, "FrozenColumns");
    for (QTableView* t : {table_, frozenTop_, frozenLeft_}) t->setModel(model_.get());
    // setModel gives each view a selection model of its own, so sharing the main grid's must come
    // after it. A click in a pane then selects in the main grid too, and one connection to
    // currentChanged below serves all three tables.
    frozenTop_->setSelectionModel(table_->selectionModel());
    frozenLeft_->setSelectionModel(table_->selectionModel());
    for (QTableView* t : {frozenTop_, frozenLeft_}) {
        // A click in a pane does not take the keyboard focus, and the panes have no scroll bars
        // showing, as they follow the main grid.
        t->setFocusPolicy(Qt::NoFocus);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setFrameShape(QFrame::NoFrame);
        t->hide();
    }
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("SheetTabs");
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the main grid and the tabs are in the layout. The panes lie over the grid and are
    // placed by UpdateFrozenGeometry.
    layout->addWidget(table_, 1);
    layout->addWidget(tabs_);

    // The frozen panes follow the main grid's scrolling along their free direction.
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged,
            frozenTop_->horizontalScrollBar(), &QScrollBar::setValue);
    // Rows scroll the left pane and columns the top pane. The link runs one way, from the main
    // grid to the panes.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged,
            frozenLeft_->verticalScrollBar(), &QScrollBar::setValue);
    for (QTableView* t : {table_, frozenTop_, frozenLeft_}) {
        connect(t, &QTableView::doubleClicked, this,
                [this](const QModelIndex& i) { OnDoubleClicked(i.row() + 1, i.column() + 1); });
        connect(t->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this] { UpdateFrozenGeometry(); });
    }
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (i.isValid()) OnCurrentChanged(i.row() + 1, i.column() + 1);
            });
    connect(tabs_, &QTabBar::currentChanged, this, &GridView::OnTabChanged);
}

GridView::~GridView() {
    // Members are destroyed before the child widgets, so the model would go while the tables still
    // exist. They let go of it first.
    for (QTableView* t : {table_, frozenTop_, frozenLeft_}) t->setModel(nullptr);
}

void GridView::SetBook(Book* book) {
    book_ = book;
    Refresh();
}

int GridView::Sheet() const { return book_ ? book_->ActiveSheet() : 0; }

void GridView::ShowSheet(int sheet) {
    // A sheet number out of range is ignored and leaves the present sheet showing.
    if (!book_ || sheet < 1 || sheet > book_->SheetCount()) return;
    book_->SetActiveSheet(sheet);
    // Setting the tab fires currentChanged. The flag makes OnTabChanged ignore it, so the sheet is
    // applied once, by the call below.
    applying_ = true;
    tabs_->setCurrentIndex(sheet - 1);
    applying_ = false;
    ApplySheet();
}

void GridView::Refresh() {
    // Removing and adding tabs moves the current tab. Without the flag, OnTabChanged would take
    // the first tab added as a choice and make sheet 1 active, losing the book's own active sheet.
    applying_ = true;
    while (tabs_->count()) tabs_->removeTab(0);
    if (book_) {
        for (int s = 1; s <= book_->SheetCount(); ++s) tabs_->addTab(LiteralText(book_->SheetName(s)));
        tabs_->setCurrentIndex(book_->ActiveSheet() - 1);
        tabs_->setVisible(book_->ShowTabs());
        // A tab bar not yet shown does not tell the layout that its tabs came: the layout
        // would keep the height it had with none.
        tabs_->setMinimumHeight(tabs_->sizeHint().height());
    } else {
        tabs_->hide();
    }
    applying_ = false;
    ApplySheet();
}

void GridView::ApplySheet() {
    if (!book_) {
        model_->Show(nullptr, 1);
        return;
    }
    const int sheet = book_->ActiveSheet();
    model_->Show(book_, sheet);
    const bool locked = book_->LockView();
    for (QTableView* t : {table_, frozenTop_, frozenLeft_}) {
        // A double-click is left out of the edit triggers, since it raises OnDoubleClicked
        // instead.
        t->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
        t->setShowGrid(book_->ShowGridLines());
    }
    // The order matters. ApplySizes skips panes that are not visible, so DecideFrozen must show
    // them first. It also shows again each section the sheet does not hide, so ApplyFrozen must
    // hide the frozen ones after it.
    DecideFrozen();
    ApplySizes();
    ApplyFrozen();
    int row, col;
    book_->GetActiveCell(row, col);
    // The model reset dropped the current cell, so it is taken from the book again. The signal
    // this fires writes the same cell back, which changes nothing.
    table_->selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1),
                                              QItemSelectionModel::ClearAndSelect);
    const QModelIndex top = model_->index(book_->TopRow() - 1, book_->LeftCol() - 1);
    table_->scrollTo(top, QAbstractItemView::PositionAtTop);
    // A first row or column of 1 means the very start, so the bar is set to 0 whatever scrollTo
    // made of it.
    if (book_->TopRow() == 1) table_->verticalScrollBar()->setValue(0);
    if (book_->LeftCol() == 1) table_->horizontalScrollBar()->setValue(0);
}

// Widths in 1/256 of the default font's digit width, heights in twips, at the sheet's zoom.
void GridView::ApplySizes() {
    const corvanel::Sheet& sheet = book_->Data().sheets[book_->ActiveSheet() - 1];
    const QFontMetricsF metrics(model_->DefaultFont());
    // Measured in the zoomed font, so the column width below needs the zoom only for its 5 pixels
    // of padding.
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const double zoom = model_->Zoom();
    const double pointPx = logicalDpiY() / 72.0 * zoom;
    // With a digit 7 pixels wide and zoom 1, 2560 gives 10 * 7 + 5 = 75 pixels. Zero or less gives
    // 0; the 0.5 rounds to the nearest pixel.
    auto width = [&](int w) { return w <= 0 ? 0 : int(w / 256.0 * digit + 5 * zoom + 0.5); };
    // Twenty twips make a point: at 96 dpi and zoom 1, 300 gives 15 points, or 20 pixels.
    auto height = [&](int h) { return h <= 0 ? 0 : int(h / 20.0 * pointPx + 0.5); };
    const int defaultWidth = width(book_->Data().defaultColWidth);
    const int defaultHeight = height(book_->Data().defaultRowHeight);

    // isVisibleTo tells whether a pane would show along with this widget, so the test also works
    // before the window is on screen.
    for (QTableView* t : {table_, frozenTop_, frozenLeft_}) {
        // A frozen pane without titles to show is left alone.
        if (t != table_ && !t->isVisibleTo(this)) continue;
        QHeaderView* h = t->horizontalHeader();
        QHeaderView* v = t->verticalHeader();
        // The defaults come before the loops, so that a change of default cannot disturb a size
        // set there for a single section.
        v->setDefaultSectionSize(defaultHeight);
        h->setDefaultSectionSize(defaultWidth);
        // Every section as this sheet has it: a header keeps the last sheet's hidden
        // sections and sizes through a model reset that leaves the count unchanged.
        for (int c = 1; c <= model_->columnCount(); ++c) {
            const auto w = sheet.colWidths.find(c);
            // A column without a stored width gets the default, so a width left over from another
            // sheet is overwritten.
            SetSection(*h, c - 1, w == sheet.colWidths.end() ? defaultWidth : width(w->second),
                       sheet.hiddenCols.count(c) > 0);
        }
        for (int r = 1; r <= model_->rowCount(); ++r) {
            const auto ht = sheet.rowHeights.find(r);
            SetSection(*v, r - 1, ht == sheet.rowHeights.end() ? defaultHeight : height(ht->second),
                       sheet.hiddenRows.count(r) > 0);
        }
        // Starts from the application's font each time, so repeated calls do not multiply the
        // zoom.
        QFont headerFont = QApplication::font();
        headerFont.setPointSizeF(headerFont.pointSizeF() * zoom);
        h->setFont(headerFont);
        v->setFont(headerFont);
    }
}

// The rows and columns of the sheet's print titles stay in sight: two panes, one above the
// grid for the rows and one at its left for the columns, showing the same cells.
void GridView::DecideFrozen() {
    // Cleared first, so a sheet without usable titles ends with nothing frozen.
    frozenRows_ = frozenCols_ = 0;
    printlayout::Titles titles;
    const std::string& text = book_->Print().printTitles;
    if (!text.empty() && printlayout::ParseTitles(text, titles)) {
        // Only titles that begin at the first row are frozen: rows 1 to 3 give 3, rows 2 to 3 give
        // none. The sheet's row count caps the number.
        if (titles.row2 >= titles.row1 && titles.row1 == 1)
            frozenRows_ = std::min(titles.row2, model_->rowCount());
        // Columns follow the same rule, and a range that reaches column 256 or beyond is not
        // frozen.
        if (titles.col2 >= titles.col1 && titles.col1 == 1 && titles.col2 < 256)
            frozenCols_ = std::min(titles.col2, model_->columnCount());
    }
    frozenTop_->setVisible(frozenRows_ > 0);
    frozenLeft_->setVisible(frozenCols_ > 0);
}

void GridView::ApplyFrozen() {
    // The main grid leaves the frozen rows and columns to the panes.
    for (int r = 1; r <= frozenRows_; ++r) {
        // The left pane hides the frozen rows just as the main grid does, which keeps the rows of
        // the two level and their scroll values equal. The top pane does the same with the frozen
        // columns.
        table_->verticalHeader()->setSectionHidden(r - 1, true);
        frozenLeft_->verticalHeader()->setSectionHidden(r - 1, true);
    }
    for (int c = 1; c <= frozenCols_; ++c) {
        table_->horizontalHeader()->setSectionHidden(c - 1, true);
        frozenTop_->horizontalHeader()->setSectionHidden(c - 1, true);
    }
    frozenLeft_->horizontalHeader()->setVisible(true);
    UpdateFrozenGeometry();
    // The panes cover part of the main grid and its headers, so they must be above it in the
    // stacking order.
    frozenTop_->raise();
    frozenLeft_->raise();
}

void GridView::UpdateFrozenGeometry() {
    // Runs on each section resize, so also many times while ApplySizes is still working.
    // ApplyFrozen calls it once more when the sizes are final.
    if (!book_ || (!frozenRows_ && !frozenCols_)) return;
    const corvanel::Sheet& sheet = book_->Data().sheets[book_->ActiveSheet() - 1];
    int rowsHeight = 0, colsWidth = 0;
    // Sizes come from the panes' own headers, because the main grid has these sections hidden and
    // would report 0.
    for (int r = 1; r <= frozenRows_; ++r)
        if (!sheet.hiddenRows.count(r)) rowsHeight += frozenTop_->verticalHeader()->sectionSize(r - 1);
    for (int c = 1; c <= frozenCols_; ++c)
        if (!sheet.hiddenCols.count(c)) colsWidth += frozenLeft_->horizontalHeader()->sectionSize(c - 1);
    const QRect vp = table_->viewport()->geometry();
    const int headerH = table_->horizontalHeader()->height();
    const int headerW = table_->verticalHeader()->width();
    // Each pane starts at the main grid's inner corner and covers its header as well. A header of
    // 20 pixels and two rows of 17 give a top pane 54 high.
    if (frozenRows_)
        frozenTop_->setGeometry(table_->x() + table_->frameWidth(), table_->y() + table_->frameWidth(),
                                vp.right() + 1, headerH + rowsHeight);
    if (frozenCols_)
        frozenLeft_->setGeometry(table_->x() + table_->frameWidth(), table_->y() + table_->frameWidth(),
                                 headerW + colsWidth, vp.bottom() + 1);
}

void GridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout does not manage the panes, so they are fitted again by hand after a resize.
    UpdateFrozenGeometry();
}

void GridView::OnTabChanged(int index) {
    // The index is -1 when the bar has no tabs left. Changes made by the code itself are skipped
    // through applying_.
    if (applying_ || !book_ || index < 0) return;
    book_->SetActiveSheet(index + 1);
    ApplySheet();
}

void GridView::ActiveCell(int& row, int& col) const {
    // Without a book the answer is row 1, column 1.
    row = col = 1;
    if (book_) book_->GetActiveCell(row, col);
}

void GridView::SetActiveCell(int row, int col) {
    if (!book_) return;
    table_->selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1),
                                              QItemSelectionModel::ClearAndSelect);
    // Stored explicitly because currentChanged does not fire when the grid is already on this
    // cell, and OnCurrentChanged would then not run.
    book_->SetActiveCell(row, col);
}

void GridView::OnCurrentChanged(int row, int col) {
    // Reached by clicks and keys in the main grid and by clicks in the panes, through the shared
    // selection.
    if (book_) book_->SetActiveCell(row, col);
}

void GridView::OnDoubleClicked(int row, int col) {
    if (!book_) return;
    // Stored before the handlers run, so they find the clicked cell when they ask the book for the
    // active one.
    book_->SetActiveCell(row, col);
    if (OnDoubleClick) OnDoubleClick(row, col);
    if (book_->OnGridDblClick) book_->OnGridDblClick(row, col);
}

}  // namespace corvanel
