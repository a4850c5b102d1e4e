/*
 * Prints sheets to a printer or a PDF file and collects what a reader could not see properly on
 * paper. PrintJob::Add reads the print settings of a book's active sheet, has PlanPages lay out
 * the pages, and draws them with a PagePainter; each further Add continues the same print.
 * OpenedPrinter owns the device and, for a PDF, writes under a temporary name that Close renames
 * when all went well. Finish must follow the last Add, since a job destroyed before that discards
 * its output. PrintAndTell wraps such a print and turns its outcome into a message for the user.
 */
#include "platform/print_sheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/book.h"
#include "platform/cell_paint.h"
#include "platform/dialogs.h"
#include "platform/header_footer.h"
#include "platform/print_layout.h"
#include "platform/printers.h"

namespace corvanel {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kCharPoints = 5.25;    // one character of the default 10-point type
constexpr double kColPadding = 3.75;    // a column's margin beside its characters
constexpr double kCellPadding = 2.0;    // text kept off the cell's edges
constexpr const char* kDefaultFont = "Arial";
constexpr double kDefaultSize = 10;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Widths come in 1/256 of a character: 2560 is 10 characters, 52.5 + 3.75 = 56.25 points. A width
// of 0 gets no padding, because the planner takes only a size of 0 as hidden.
double ColumnPoints(int width256) {
    return width256 <= 0 ? 0 : width256 / 256.0 * kCharPoints + kColPadding;
}

// The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
QColor Colour(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Content points of the sheet to device pixels of one page.
struct Mapper {
    double ox = 0, oy = 0;  // device position of the content's top left
    double f = 1;           // device pixels per content point
    double X(double x) const { return ox + x * f; }
    double Y(double y) const { return oy + y * f; }
    // The corner is moved and scaled, while the width and height are only scaled.
    QRectF R(double x, double y, double w, double h) const { return {X(x), Y(y), w * f, h * f}; }
};

// A font whose points are content points: `scale` shrinks or grows it with the sheet.
QFont MakeFont(const std::string& name, double size, bool bold, bool italic, bool underline,
               double scale) {
    QFont font(Q(name.empty() ? std::string(kDefaultFont) : name));
    // A missing size becomes 10 points and a tiny one is raised to 1; the sheet's scale is applied
    // after that, so the printed size can still fall below 1.
    font.setPointSizeF(std::max(size <= 0 ? kDefaultSize : size, 1.0) * scale);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Draws the pages of one sheet. Cells sets up the rows, columns, edges and mapping of a page, and
// the private drawing methods read them, so it has to run before PageHoldsLine is asked. The lists
// of filled and cut cells and the smallest figure build up over all pages drawn by the same
// object.
class PagePainter {
public:
    PagePainter(QPainter& painter, QPrinter& printer, const Book& book)
        : p_(painter), printer_(printer), book_(book), sheet_(book.ActiveSheet()),
          dpp_(printer.resolution() / kPointsPerInch) {}

    // Row heights come in twentieths of a point: 255 gives 12.75. A hidden row gives 0, which
    // keeps it out of the plan.
    double RowPoints(int row) const {
        return book_.RowHidden(row) ? 0 : std::max(book_.RowHeight(row), 0) / 20.0;
    }
    double ColPoints(int col) const {
        return book_.ColHidden(col) ? 0 : ColumnPoints(book_.ColWidth(col));
    }

    void Cells(const printlayout::Page& page, double left, double top, double scale) {
        // Titles go first, so an index below titleRowCount_ means a repeated title row.
        rows_ = page.titleRows;
        rows_.insert(rows_.end(), page.rows.begin(), page.rows.end());
        cols_ = page.titleCols;
        cols_.insert(cols_.end(), page.cols.begin(), page.cols.end());
        // xs_ holds one edge more than there are columns: widths 50 and 60 give 0, 50, 110, and
        // column j lies between xs_[j] and xs_[j + 1]. ys_ does the same for the rows.
        xs_ = {0};
        for (int c : cols_) xs_.push_back(xs_.back() + ColPoints(c));
        ys_ = {0};
        for (int r : rows_) ys_.push_back(ys_.back() + RowPoints(r));
        // The position on the paper is in true points and is not scaled; only the content inside
        // it is.
        map_ = Mapper{left * dpp_, top * dpp_, dpp_ * scale};
        scale_ = scale;
        titleRowCount_ = page.titleRows.size();
        pageHoldsLine_ = false;
        // The order matters, as later drawing covers earlier: fills would hide the lines and texts
        // if they came after them, and borders must lie over the grey grid.
        Fills();
        if (book_.Print().gridLines) GridLines();
        Borders();
        Texts();
    }
    // The page drawn last showed a line: a row (not a repeated title) with a text and a number.
    bool PageHoldsLine() const { return pageHoldsLine_; }
    // The width at 100 %, titles included; the caller multiplies it by the scale before centring.
    double BlockWidth(const printlayout::Page& page) const {
        double w = 0;
        for (int c : page.titleCols) w += ColPoints(c);
        for (int c : page.cols) w += ColPoints(c);
        return w;
    }
    double BlockHeight(const printlayout::Page& page) const {
        double h = 0;
        for (int r : page.titleRows) h += RowPoints(r);
        for (int r : page.rows) h += RowPoints(r);
        return h;
    }

    // One header or footer line, `margin` from the top (header) or the bottom of the paper.
    void HeaderFooter(const headerfooter::Sections& s, double paperWidth, double paperHeight,
                      double margin, bool header) {
        // Margins are stored in inches and turned into points. The sheet's scale plays no part
        // here, so headers keep their size on a shrunken sheet.
        const PrintSettings& ps = book_.Print();
        const double left = ps.leftMargin * kPointsPerInch;
        const double right = paperWidth - ps.rightMargin * kPointsPerInch;
        Line(s.left, left, 0, paperHeight, margin, header);
        Line(s.centre, paperWidth / 2, 1, paperHeight, margin, header);
        Line(s.right, right, 2, paperHeight, margin, header);
    }

private:
    void Fills() {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            for (std::size_t j = 0; j < cols_.size(); ++j) {
                const CellFormat f = book_.Format(sheet_, rows_[i], cols_[j]);
                // White cells are skipped to leave the paper bare. Only the low 24 bits count, so
                // anything above the colour itself is ignored.
                if ((f.fillColour & 0xFFFFFF) != 0xFFFFFF)
                    p_.fillRect(CellRect(i, j), Colour(f.fillColour));
            }
    }

    void GridLines() {
        // The line is half a content point wide, so it thins and thickens with the sheet.
        p_.setPen(QPen(QColor(0x80, 0x80, 0x80), 0.5 * map_.f));
        const double w = xs_.back(), h = ys_.back();
        for (double x : xs_) p_.drawLine(QPointF(map_.X(x), map_.Y(0)), QPointF(map_.X(x), map_.Y(h)));
        for (double y : ys_) p_.drawLine(QPointF(map_.X(0), map_.Y(y)), QPointF(map_.X(w), map_.Y(y)));
    }

    void Borders() {
        // Neighbours share an edge, so the right side of one cell and the left side of the next
        // are drawn on the same line, the later one on top.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            for (std::size_t j = 0; j < cols_.size(); ++j) {
                const CellFormat f = book_.Format(sheet_, rows_[i], cols_[j]);
                const double x1 = xs_[j], x2 = xs_[j + 1], y1 = ys_[i], y2 = ys_[i + 1];
                Border(f.borders[int(BorderSide::Left)], x1, y1, x1, y2);
                Border(f.borders[int(BorderSide::Right)], x2, y1, x2, y2);
                Border(f.borders[int(BorderSide::Top)], x1, y1, x2, y1);
                Border(f.borders[int(BorderSide::Bottom)], x1, y2, x2, y2);
            }
    }

    void Border(BorderStyle style, double x1, double y1, double x2, double y2) {
        // Both ends are mapped to device pixels first, and map_.f is handed on so that the line
        // can follow the scale.
        DrawBorderLine(p_, style, QPointF(map_.X(x1), map_.Y(y1)), QPointF(map_.X(x2), map_.Y(y2)), map_.f);
    }

    QRectF CellRect(std::size_t i, std::size_t j) const {
        return map_.R(xs_[j], ys_[i], xs_[j + 1] - xs_[j], ys_[i + 1] - ys_[i]);
    }

    void Texts() {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Both flags start afresh for each row: a text in one row and a number in another do
            // not make a line.
            rowText_ = rowNumber_ = false;
            for (std::size_t j = 0; j < cols_.size(); ++j) Text(i, j);
            if (i >= titleRowCount_ && rowText_ && rowNumber_) pageHoldsLine_ = true;
        }
    }

    void Text(std::size_t i, std::size_t j) {
        const int row = rows_[i];
        const CellLook look = LookOfCell(book_, sheet_, row, cols_[j]);
        // An empty cell leaves the row's flags alone and is neither drawn nor reported.
        if (look.text.empty()) return;
        (look.number ? rowNumber_ : rowText_) = true;
        // The text may take room from neighbouring columns, so the box can be wider than the cell,
        // but its height stays that of the row.
        const ColumnSpan span = Span(look, row, j);
        double left = 0, right = 0;
        TextBox(look, j, span, [&](std::size_t k) { return xs_[k]; }, left, right);
        const QRectF box = map_.R(left, ys_[i], right - left, ys_[i + 1] - ys_[i]);
        const QFont font = CellFont(look.format, scale_);
        // The smallest size is compared after scaling, so it tells how small a number really is on
        // the paper. 0 means that none has been drawn yet.
        if (look.number && (smallestFigure_ == 0 || font.pointSizeF() < smallestFigure_))
            smallestFigure_ = font.pointSizeF();
        const double padding = kCellPadding * map_.f;
        // The entry for the reports reads like "Sheet!B12 text", so the user can find the cell.
        const std::string where = SheetName() + "!" + CellName(row, cols_[j]) + " " + look.text;
        // Each cell lands in one list at most: filled_ when the drawing reports failure, otherwise
        // cut_ when a text is larger than its box less the padding on both sides.
        if (!DrawCellText(p_, look, font, box, padding, box)) filled_.push_back(where);
        else if (!look.number && !TextFits(look, QFontMetricsF(font, p_.device()),
                                           std::max(box.width() - 2 * padding, 0.0), box.height()))
            cut_.push_back(where);
    }

    std::string SheetName() const { return book_.SheetName(sheet_); }

    ColumnSpan Span(const CellLook& look, int row, std::size_t j) const {
        // The neighbours are counted in columns of this page, not of the sheet, so the span is
        // worked out against what is printed side by side here.
        return SpillSpan(
            look, j, cols_.size(), [&](std::size_t k) { return book_.CellIsEmpty(sheet_, row, cols_[k]); },
            [&](std::size_t k) { return book_.Format(sheet_, row, cols_[k]).hAlign == HAlign::CentreAcross; });
    }

    static std::string CellName(int row, int col) {
        std::string letters;
        // Column letters have no zero digit, hence the c - 1: for 28, 27 % 26 = 1 gives 'B', then
        // 27 / 26 = 1 gives 'A', so the name is "AB".
        for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
        return letters + std::to_string(row);
    }

    // A section's runs side by side: `anchor` 0 starts at x, 1 centres on it, 2 ends at it.
    void Line(const std::vector<headerfooter::Run>& runs, double x, int anchor, double paperHeight,
              double margin, bool header) {
        if (runs.empty()) return;
        // The runs are measured first and drawn second, because the starting point of a centred or
        // right-hand section depends on the total width.
        std::vector<QFont> fonts;
        double width = 0, ascent = 0, descent = 0;
        for (const headerfooter::Run& r : runs) {
            fonts.push_back(MakeFont(r.font, r.size, r.bold, r.italic, r.underline, 1.0));
            // Measuring against the printer gives its pixels, and dividing by dpp_ turns them into
            // points, the unit of the margins.
            const QFontMetricsF m(fonts.back(), &printer_);
            width += m.horizontalAdvance(Q(r.text)) / dpp_;
            ascent = std::max(ascent, m.ascent() / dpp_);
            descent = std::max(descent, m.descent() / dpp_);
        }
        // For a width of 100 and x at 300, the line starts at 300, 250 or 200.
        double left = anchor == 0 ? x : anchor == 1 ? x - width / 2 : x - width;
        // All runs share one baseline, set by the tallest ascent in a header or the deepest
        // descent in a footer, so that mixed sizes stay level and inside the margin.
        const double baseline = header ? margin + ascent : paperHeight - margin - descent;
        p_.setPen(Qt::black);
        for (std::size_t k = 0; k < runs.size(); ++k) {
            p_.setFont(fonts[k]);
            p_.drawText(QPointF(left * dpp_, baseline * dpp_), Q(runs[k].text));
            // The next run starts where this one ends, measured with this run's own font.
            left += QFontMetricsF(fonts[k], &printer_).horizontalAdvance(Q(runs[k].text)) / dpp_;
        }
    }

    // The painter, printer and book are only referred to and must outlive this object.
    QPainter& p_;
    QPrinter& printer_;
    const Book& book_;
    int sheet_;
    double dpp_;  // device pixels per point
    std::vector<int> rows_, cols_;
    std::vector<double> xs_, ys_;
    Mapper map_;
    double scale_ = 1;
    std::size_t titleRowCount_ = 0;
    bool rowText_ = false, rowNumber_ = false, pageHoldsLine_ = false;

public:
    std::vector<std::string> filled_;  // numbers shown as "#" fill
    std::vector<std::string> cut_;     // texts not shown whole
    double smallestFigure_ = 0;        // points of the smallest number drawn, 0 = none
};

std::string SheetName(const Book& book) { return book.SheetName(book.ActiveSheet()); }

std::vector<CellRange> Areas(const Book& book) {
    const PrintSettings& ps = book.Print();
    std::vector<CellRange> areas;
    // Without a print area the sheet is printed from A1 to its last used row and column. An empty
    // sheet gives no area, which later ends in the "nothing to print" error.
    if (ps.printArea.empty()) {
        const int sheet = book.ActiveSheet();
        const int rows = book.LastRow(sheet), cols = book.LastCol(sheet);
        if (rows > 0 && cols > 0) areas.push_back({1, 1, rows, cols});
        return areas;
    }
    if (!printlayout::ParseAreas(ps.printArea, areas))
        throw PrintError("The print area \"" + ps.printArea + "\" of the sheet \"" + SheetName(book) +
                         "\" is not a range of cells");
    return areas;
}

printlayout::Titles Titles(const Book& book) {
    const PrintSettings& ps = book.Print();
    printlayout::Titles titles;
    // An empty setting leaves the default titles, whose first is greater than last, so nothing is
    // repeated.
    if (!ps.printTitles.empty() && !printlayout::ParseTitles(ps.printTitles, titles))
        throw PrintError("The print titles \"" + ps.printTitles + "\" of the sheet \"" +
                         SheetName(book) + "\" are not whole rows or columns");
    return titles;
}


}  // namespace

std::string NewPdfPrintPath(const std::string& document, const std::string& fallback) {
    const QString folder = Q(PdfPrinterFolder());
    // The folder is made first, since the search for a free name below looks inside it.
    if (!QDir().mkpath(folder))
        throw PrintError("The folder " + folder.toStdString() + " for PDF prints could not be made");
    QString stem = Q(document.empty() ? fallback : document);
    // Separators and colons become '-', so a document called "A/B" stays one file name and does
    // not point into a folder "A".
    for (QChar bad : {QChar('/'), QChar('\\'), QChar(':')}) stem.replace(bad, '-');
    stem += ' ' + QDateTime::currentDateTime().toString("yyyy-MM-dd hh.mm.ss");
    QString path = QDir(folder).filePath(stem + ".pdf");
    // If the name is taken, as by a second print in the same second, " (2)", " (3)" and so on are
    // tried until one is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + QString(" (%1).pdf").arg(n));
    return path.toStdString();
}

OpenedPrinter::OpenedPrinter(const std::string& document, const std::string& fallback, std::string pdfPath)
    : printerName_(CurrentPrinter()) {
    // The chosen printer decides the whole route: the PDF entry sets pdfPath_ and tempPath_, while
    // a real printer leaves both empty, and the other methods tell the two apart by that.
    if (printerName_ == kPdfFilePrinter) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        pdfPath_ = pdfPath.empty() ? NewPdfPrintPath(document, fallback) : std::move(pdfPath);
        const QFileInfo target(Q(pdfPath_));
        if (!QDir().mkpath(target.absolutePath()))
            throw PrintError("The folder " + target.absolutePath().toStdString() +
                             " for the PDF file could not be made");
        // The temporary file lies in the target's own folder so that the rename stays within one
        // file system. The process id keeps two running programs from writing to the same file.
        tempPath_ = target.absoluteDir()
                        .filePath("." + target.fileName() + ".tmp-" +
                                  QString::number(QCoreApplication::applicationPid()))
                        .toStdString();
        printer_->setOutputFileName(Q(tempPath_));
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(Q(printerName_)),
                                              QPrinter::HighResolution);
        if (!printer_->isValid()) throw PrintError("The printer " + printerName_ + " cannot be used");
    }
    printer_->setDocName(Q(document.empty() ? fallback : document));
    // Full page with zero margins puts the origin at the corner of the paper; the sheet's margins
    // are then added by the drawing code and would otherwise count twice.
    printer_->setFullPage(true);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Removes a PDF that was begun but not closed. After a successful Close the temporary path is
// empty and no file is touched.
OpenedPrinter::~OpenedPrinter() { Discard(); }

std::string OpenedPrinter::StartFailed() const {
    return pdfPath_.empty() ? "The printer " + printerName_ + " could not be started"
                            : "The PDF file " + pdfPath_ + " could not be written";
}

std::string OpenedPrinter::Failed() const {
    return pdfPath_.empty() ? "The printer " + printerName_ + " failed to print"
                            : "The PDF file " + pdfPath_ + " could not be written";
}

std::string OpenedPrinter::Close(QPainter& painter) {
    // The painter has to end while the printer still exists, and the printer's state must be read
    // before the reset below.
    const bool ended = painter.end() && printer_->printerState() != QPrinter::Error;
    // Letting go of the printer before the rename makes sure that nothing still writes to the file
    // when it gets its final name.
    printer_.reset();
    if (!ended) {
        Discard();
        throw PrintError(Failed());
    }
    // An empty result tells the caller that the pages went to a real printer and there is no file
    // to name.
    if (tempPath_.empty()) return "";
    std::error_code ec;
    std::filesystem::rename(tempPath_, pdfPath_, ec);
    if (ec) {
        Discard();
        throw PrintError("The PDF file " + pdfPath_ + " could not be written: " + ec.message());
    }
    // Clearing the path marks the file as delivered, so the later Discard from the destructor has
    // nothing to remove.
    tempPath_.clear();
    // Every PDF is announced where it is put in place: sheets and charts alike.
    NotifyPdfWritten(pdfPath_);
    return pdfPath_;
}

void OpenedPrinter::Discard() {
    // The printer goes first so that it cannot write to the file after its removal. A second call
    // finds both empty and does nothing.
    printer_.reset();
    if (!tempPath_.empty()) QFile::remove(Q(tempPath_));
    tempPath_.clear();
}

struct PrintJob::Impl {
    std::string document, pdfPath;
    // Declared before the painter, so it is destroyed after it; a painter must not outlive the
    // device it draws on.
    std::unique_ptr<OpenedPrinter> target;
    QPainter painter;
    int sheets = 0, pages = 0;
    bool finished = false;
    std::vector<std::string> filled, cut, pagesWithoutLines;
    std::vector<PrintJob::SheetFigures> figurePoints;

    void Abandon() {
        // The same order by hand: the painter ends before its printer goes. Marking the job
        // finished makes later calls of Add and Finish throw.
        if (painter.isActive()) painter.end();
        target.reset();
        finished = true;
    }

    void Add(const Book& book) {
        const PrintSettings& ps = book.Print();
        // Areas and titles are read before the printer is opened, so a bad setting on the first
        // sheet fails without starting a print.
        const std::vector<CellRange> areas = Areas(book);
        const printlayout::Titles titles = Titles(book);
        // Opened at the first sheet and kept for the rest, so that all sheets go into one print or
        // one file.
        if (!target) target = std::make_unique<OpenedPrinter>(document, "Print", pdfPath);
        QPrinter& printer = target->Printer();
        // Each sheet keeps its own orientation; the PDF engine takes a new layout at a new page.
        printer.setPageOrientation(ps.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Read after the orientation is set, because landscape swaps the width and height.
        const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Point);
        const double left = ps.leftMargin * kPointsPerInch, top = ps.topMargin * kPointsPerInch;
        // On paper 595 points wide, side margins of half an inch leave 595 - 36 - 36 = 523 points.
        const double roomWidth = paper.width() - left - ps.rightMargin * kPointsPerInch;
        const double roomHeight = paper.height() - top - ps.bottomMargin * kPointsPerInch;
        if (roomWidth <= 0 || roomHeight <= 0)
            throw PrintError("The margins of the sheet \"" + SheetName(book) + "\" leave no room to print");

        PagePainter sheetPages(painter, printer, book);
        // The planner gets its sizes from the same object that draws, so the page breaks match the
        // positions of the drawn rows and columns.
        const printlayout::Plan plan = printlayout::PlanPages(
            areas, titles, ps,
            {[&](int r) { return sheetPages.RowPoints(r); }, [&](int c) { return sheetPages.ColPoints(c); }},
            roomWidth, roomHeight);
        if (plan.pages.empty())
            throw PrintError("There is nothing to print on the sheet \"" + SheetName(book) + "\"");

        const QDateTime now = QDateTime::currentDateTime();
        // Page numbers and the page count are those of this sheet alone and start again at 1 with
        // the next one.
        headerfooter::Context context{now.toString("dd/MM/yyyy").toStdString(),
                                      now.toString("HH:mm").toStdString(), SheetName(book), 1,
                                      static_cast<int>(plan.pages.size())};
        for (std::size_t n = 0; n < plan.pages.size(); ++n) {
            // Starting the painter opens the first page of the print, so newPage is called only
            // from the second page on, also across sheets.
            if (!painter.isActive()) {
                if (!painter.begin(&printer)) throw PrintError(target->StartFailed());
            } else if (!printer.newPage()) {
                throw PrintError(target->Failed());
            }
            const printlayout::Page& page = plan.pages[n];
            double x = left, y = top;
            // A block of 400 points at scale 0.8 takes 320 of a room of 523, so it moves right by
            // 101.5. A block wider than the room stays at the margin and is not pushed past it.
            if (ps.hCentre) x += std::max(0.0, (roomWidth - sheetPages.BlockWidth(page) * plan.scale) / 2);
            if (ps.vCentre) y += std::max(0.0, (roomHeight - sheetPages.BlockHeight(page) * plan.scale) / 2);
            sheetPages.Cells(page, x, y, plan.scale);
            if (!sheetPages.PageHoldsLine())
                pagesWithoutLines.push_back(SheetName(book) + " page " + std::to_string(n + 1));
            // Set before the header and footer are parsed, since their texts may carry the page
            // number.
            context.page = static_cast<int>(n) + 1;
            sheetPages.HeaderFooter(headerfooter::Parse(ps.header, context), paper.width(), paper.height(),
                                    ps.headerMargin * kPointsPerInch, true);
            sheetPages.HeaderFooter(headerfooter::Parse(ps.footer, context), paper.width(), paper.height(),
                                    ps.footerMargin * kPointsPerInch, false);
            ++pages;
        }
        // The findings are taken over once all pages of the sheet are drawn; a sheet that throws
        // midway adds none of these and is not counted.
        filled.insert(filled.end(), sheetPages.filled_.begin(), sheetPages.filled_.end());
        cut.insert(cut.end(), sheetPages.cut_.begin(), sheetPages.cut_.end());
        figurePoints.push_back({SheetName(book), sheetPages.smallestFigure_});
        ++sheets;
    }
};

// Only the names are kept here. The printer is opened by the first Add, so a job without sheets
// leaves no file behind.
PrintJob::PrintJob(std::string document, std::string pdfPath) : impl_(std::make_unique<Impl>()) {
    impl_->document = std::move(document);
    impl_->pdfPath = std::move(pdfPath);
}

PrintJob::~PrintJob() {
    // A job dropped without Finish is given up, and its temporary PDF is removed.
    if (!impl_->finished) impl_->Abandon();
}

void PrintJob::Add(const Book& book) {
    if (impl_->finished) throw PrintError("The print has already ended");
    // One failing sheet ends the whole job, including the sheets already drawn, so a partial PDF
    // never takes its final name.
    try {
        impl_->Add(book);
    } catch (...) {
        impl_->Abandon();
        throw;
    }
}

int PrintJob::Sheets() const { return impl_->sheets; }
int PrintJob::Pages() const { return impl_->pages; }
// The lists belong to the job, so the references hold only as long as it lives.
const std::vector<std::string>& PrintJob::NumbersFilled() const { return impl_->filled; }
const std::vector<std::string>& PrintJob::TextsCut() const { return impl_->cut; }
const std::vector<std::string>& PrintJob::PagesWithoutLines() const { return impl_->pagesWithoutLines; }
const std::vector<PrintJob::SheetFigures>& PrintJob::FigurePoints() const { return impl_->figurePoints; }
bool PrintJob::ToPdf() const {
    // Before the first Add and after the end there is no open target, and the answer then follows
    // the printer chosen at that moment.
    return impl_->target ? impl_->target->ToPdf() : CurrentPrinter() == kPdfFilePrinter;
}

std::string PrintJob::Finish() {
    Impl& j = *impl_;
    if (j.finished) throw PrintError("The print has already ended");
    // A job without pages is closed quietly and gives an empty path, the same result as a print to
    // paper.
    if (!j.painter.isActive()) {  // nothing added
        j.Abandon();
        return "";
    }
    // Set before Close, so that neither a second Finish nor the destructor handles the job again
    // if Close throws.
    j.finished = true;
    std::string pdfPath;
    try {
        pdfPath = j.target->Close(j.painter);
    } catch (...) {
        // Close has already discarded the file when it reports a failure; here the job lets go of
        // the target and passes the error on.
        j.target.reset();
        throw;
    }
    j.target.reset();
    return pdfPath;
}

std::string PrintSheet(const Book& book, const std::string& document) {
    // If Add throws, the job is destroyed on the way out, so the caller gets the error and no
    // half-made file.
    PrintJob job(document);
    job.Add(book);
    return job.Finish();
}

bool PrintAndTell(const std::function<std::string()>& print, const std::string& title) {
    std::string pdfPath;
    try {
        // The callback returns the path of a PDF or an empty text. Exceptions derived from
        // std::exception become a message and false; others pass through.
        pdfPath = print();
    } catch (const std::exception& e) {
        TheDialogs().Message({std::string("Nothing was printed - ") + e.what(), title,
                              Buttons::OK, Icon::Exclamation, 1});
        return false;
    }
    // An empty path is a success without a message, as there is no file to point the user to.
    if (!pdfPath.empty())
        TheDialogs().Message({"The print has been saved as - " + pdfPath, title, Buttons::OK,
                              Icon::Information, 1});
    return true;
}

bool PrintSheetAndTell(const Book& book, const std::string& document, const std::string& title) {
    // The references captured by the lambda are used only during this call, so they stay valid.
    return PrintAndTell([&] { return PrintSheet(book, document); }, title);
}

}  // namespace corvanel
