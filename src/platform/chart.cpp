/*
 * Keeps the state of one chart control and redraws it whole after each change to what it shows. A
 * setter writes into the shared ChartState and has the view build a new chart from it; the two
 * data setters first read the figures again through ReadChartFigures. Cells are read at no other
 * time, so a data book must be added before the setter that needs it, and later edits of cells
 * show only when one of the two is set again. Printing uses the same state.
 */
#include "platform/chart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/book.h"
#include "platform/chart_draw.h"
#include "platform/dialogs.h"
#include "platform/formula/formula.h"
#include "platform/print_sheet.h"

namespace corvanel {

namespace {

// 1440 twips to the inch, 15 to the pixel, make 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Goes by the type of the value, so a number stored as text counts as missing.
std::optional<double> Figure(const Book& book, int sheet, int row, int col) {
    const Value v = book.CellValue(sheet, row, col);
    if (v.IsNumber()) return v.number;
    return std::nullopt;
}

// The position in this list is the Qt Charts theme number kept in ChartLook::theme, so the order
// must stay Qt's: "Dark" is 2.
const char* const kThemes[] = {"Light", "Blue Cerulean", "Dark", "Brown Sand",
                               "Blue NCS", "High Contrast", "Blue Icy", "Qt"};

}  // namespace

bool ReadChartFigures(const Book& book, std::string_view rangeText, std::string_view bookName,
                      ChartFigures& figures, std::string& error) {
    // Cleared first, so a failed read leaves no figures of an earlier range behind.
    figures = ChartFigures{};
    const std::string text = Trim(rangeText);
    // The sheet part ends at the first '!' outside quotes ("Sheet5!#REF!" names Sheet5).
    std::size_t bang = std::string::npos;
    // Each apostrophe flips the quoted state, so in 'A!B'!C1:D4 the first '!' belongs to the name
    // and the second ends it.
    for (std::size_t i = 0, quoted = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted ^= 1;
        else if (text[i] == '!' && !quoted) { bang = i; break; }
    }
    if (bang == std::string::npos) {
        error = "The chart range \"" + text + "\" names no sheet";
        return false;
    }
    std::string sheetName = Trim(std::string_view(text).substr(0, bang));
    if (sheetName.size() >= 2 && sheetName.front() == '\'' && sheetName.back() == '\'')
        sheetName = sheetName.substr(1, sheetName.size() - 2);
    int sheet = book.FindSheet(sheetName);
    // A sheet of that name wins; only when there is none (0) may the book's own name stand for its
    // active sheet.
    if (sheet == 0 && !bookName.empty() && Lower(sheetName) == Lower(bookName))
        sheet = book.ActiveSheet();
    if (sheet == 0) {
        error = "The chart range \"" + text + "\" names no sheet of the workbook";
        return false;
    }
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!formula::ParseA1Range(Trim(std::string_view(text).substr(bang + 1)), r1, c1, r2, c2)) {
        error = "The chart range \"" + text + "\" is not a range of cells";
        return false;
    }
    if (r2 < r1) std::swap(r1, r2);
    if (c2 < c1) std::swap(c1, c2);
    // Two rows and two columns are the least that hold a figure: A5:B6 gives one category (A6),
    // one series (B5) and one value (B6).
    if (r2 - r1 < 1 || c2 - c1 < 1) {
        error = "The chart range \"" + text + "\" holds no figures beside its names";
        return false;
    }
    for (int r = r1 + 1; r <= r2; ++r) figures.categories.push_back(book.CellText(sheet, r, c1));
    // Each column gets one entry for each category, missing ones included, so
    // values[series][category] lines up with the categories.
    for (int c = c1 + 1; c <= c2; ++c) {
        std::vector<std::optional<double>> column;
        for (int r = r1 + 1; r <= r2; ++r) column.push_back(Figure(book, sheet, r, c));
        const std::string name = book.CellText(sheet, r1, c);
        // A column with neither a name nor a figure is no series.
        if (name.empty() && std::none_of(column.begin(), column.end(), [](const auto& v) { return v.has_value(); }))
            continue;
        figures.series.push_back(name);
        figures.values.push_back(std::move(column));
    }
    error.clear();
    return true;
}

// `state` is what gets drawn and printed; the data names and the twips are inputs for Reload and
// Place.
struct Chart::Impl {
    ChartState state;
    std::string dataBook, dataRange, dataError;
    // The pointers are held, not owned: a book must live as long as Reload may look it up.
    std::map<std::string, const Book*> books;  // by lower-cased name
    ChartPrintSettings print;
    ChartView view;
    int left = 0, top = 0, width = 0, height = 0;

    explicit Impl(QWidget* parent) : view(parent) {}

    void Redraw() { view.Show(state); }

    // Drops the old figures first, so a failure leaves an empty chart with the reason in
    // dataError. An empty range is no error, only a chart without data.
    void Reload() {
        state.figures = ChartFigures{};
        dataError.clear();
        if (dataRange.empty()) return;
        const auto it = books.find(Lower(dataBook));
        if (it == books.end() || !it->second) {
            dataError = "The chart's data book \"" + dataBook + "\" is not on the window";
            return;
        }
        // The result can be ignored: on failure the figures are empty and dataError is filled.
        ReadChartFigures(*it->second, dataRange, dataBook, state.figures, dataError);
    }

    // Applies all four values each time, those not yet set being 0. The division drops the
    // fraction: 1000 twips become 66 pixels.
    void Place() {
        view.Widget()->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel,
                                   width / kTwipsPerPixel, height / kTwipsPerPixel);
    }
};

Chart::Chart(QWidget* parent, const std::string& name, const std::string& designBook)
    : impl_(std::make_unique<Impl>(parent)) {
    impl_->view.Widget()->setObjectName(QString::fromStdString(name));
    impl_->dataBook = designBook;
    impl_->Redraw();
}

// Defined here because unique_ptr needs the whole of Impl to delete it. The widget is not deleted
// with it but goes with its Qt parent.
Chart::~Chart() = default;

QWidget* Chart::Widget() const { return impl_->view.Widget(); }

void Chart::AddDataBook(const std::string& name, const Book* book) {
    impl_->books[Lower(name)] = book;
}

void Chart::SetChartType(int type) {
    if (type < kChartBar3D || type > kChartLine2D) return;
    impl_->state.type = type;
    impl_->Redraw();
}

void Chart::SetChartTitle(const std::string& title) {
    impl_->state.title = title;
    impl_->Redraw();
}

void Chart::SetChartDataBook(const std::string& name) {
    impl_->dataBook = name;
    impl_->Reload();
    impl_->Redraw();
}

void Chart::SetChartDataRange(const std::string& range) {
    impl_->dataRange = range;
    impl_->Reload();
    impl_->Redraw();
}

// Handed out by reference: a change redraws nothing and counts from the next print.
ChartPrintSettings& Chart::PrintSettings() { return impl_->print; }

std::string Chart::PrintOutChart() {
    const QSize shown = impl_->view.Widget()->size();
    return PrintChartState(impl_->state, impl_->print, shown.width(), shown.height());
}

// The controls are children of the dialog, so they are read while it is still in scope. The state
// is touched only after OK; any other ending leaves the chart as it was.
void Chart::EditChart() {
    QDialog dialog(impl_->view.Widget()->window());
    dialog.setObjectName("EditChart");
    dialog.setWindowTitle("Chart Options");
    auto* legend = new QCheckBox("Show the legend", &dialog);
    legend->setObjectName("Legend");
    legend->setChecked(impl_->state.look.legend);
    auto* labels = new QCheckBox("Show the figures", &dialog);
    labels->setObjectName("Labels");
    labels->setChecked(impl_->state.look.labels);
    auto* theme = new QComboBox(&dialog);
    theme->setObjectName("Theme");
    for (const char* t : kThemes) theme->addItem(t);
    theme->setCurrentIndex(impl_->state.look.theme);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", &dialog);
    cancel->setObjectName("Cancel");
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel("Colours:", &dialog), 0, 0);
    grid->addWidget(theme, 0, 1, 1, 2);
    grid->addWidget(legend, 1, 0, 1, 3);
    grid->addWidget(labels, 2, 0, 1, 3);
    grid->addWidget(ok, 3, 1);
    grid->addWidget(cancel, 3, 2);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (TheDialogs().ShowModal(dialog) != QDialog::Accepted) return;
    impl_->state.look.legend = legend->isChecked();
    impl_->state.look.labels = labels->isChecked();
    // An empty selection has index -1 and becomes theme 0.
    impl_->state.look.theme = std::max(0, theme->currentIndex());
    impl_->Redraw();
}

void Chart::SetLeft(int twips) { impl_->left = twips; impl_->Place(); }
void Chart::SetTop(int twips) { impl_->top = twips; impl_->Place(); }
void Chart::SetWidth(int twips) { impl_->width = twips; impl_->Place(); }
void Chart::SetHeight(int twips) { impl_->height = twips; impl_->Place(); }
void Chart::SetVisible(bool visible) { impl_->view.Widget()->setVisible(visible); }

int Chart::ChartType() const { return impl_->state.type; }
const std::string& Chart::ChartTitle() const { return impl_->state.title; }
const std::string& Chart::ChartDataBook() const { return impl_->dataBook; }
const std::string& Chart::ChartDataRange() const { return impl_->dataRange; }
const ChartFigures& Chart::Figures() const { return impl_->state.figures; }
const std::string& Chart::DataError() const { return impl_->dataError; }
const ChartLook& Chart::Look() const { return impl_->state.look; }

// The print is passed as a callable, so an error it throws arises inside PrintAndTell instead of
// before the call.
bool PrintChartAndTell(Chart& chart, const std::string& title) {
    return PrintAndTell([&] { return chart.PrintOutChart(); }, title);
}

}  // namespace corvanel
