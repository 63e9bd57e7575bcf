// Laying a worksheet out on pages: blocks flow from top to bottom, a block that does not fit
// starts a new page, the trace table repeats its header on every page, and each page ends with
// a footer. The layout runs twice: first only measuring, to count the pages for the footers.
#include "worksheetprint.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <numeric>

#include "qtexts.h"

namespace ws = tavelin::worksheet;
namespace texts = tavelin::worksheet::texts;

namespace
{

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

constexpr double marginMm = 15;
constexpr double footerMm = 8;
constexpr double titlePt = 15, bodyPt = 10, listingPt = 8.5, notePt = 8.5;
// The trace table's type: as large as the page width allows, and never smaller than the last.
constexpr double largestTablePt = 8.5, smallestTablePt = 7;
constexpr double tablePaddingMm = 0.7;

const QColor rule(0x80, 0x80, 0x80);
const QColor headerFill(0xE4, 0xE4, 0xE4);
const QColor quietFill(0xF3, 0xF3, 0xF3);
const QColor quietText(0x55, 0x55, 0x55);

// The screen's mark for a differing line: bold on the selection colour thinned with the box's
// white, here with Qt's standard selection colour, so that every sheet looks the same whatever
// the desktop's colours.
const QColor markTint(0xBA, 0xD8, 0xEC);

// The widths of lines in one font, each line measured once: a trace table repeats most of its
// cells ("0", "?", the same register for rows on end), and measuring is the costly part.
class TextWidths
{
public:
    explicit TextWidths(const QFontMetricsF &metrics) : metrics_(metrics) {}

    double of(const QString &line)
    {
        const auto known = known_.constFind(line);
        if (known != known_.constEnd())
            return *known;
        return *known_.insert(line, metrics_.horizontalAdvance(line));
    }
    double widest(const QStringList &lines)
    {
        double widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, of(line));
        return widest;
    }
    const QFontMetricsF &metrics() const { return metrics_; }

private:
    QFontMetricsF metrics_;
    QHash<QString, double> known_;
};

// The flow of blocks down the pages of one device. Without a painter it only measures.
class Flow
{
public:
    Flow(QPagedPaintDevice &device, QPainter *painter, int pageCount, QString title)
        : device_(device), painter_(painter), pageCount_(pageCount), title_(std::move(title))
    {
    }

    double width() const { return device_.width(); }
    double mm(double length) const { return length * device_.logicalDpiY() / 25.4; }
    double bottom() const { return device_.height() - mm(footerMm); }
    int pages() const { return page_; }
    bool painting() const { return painter_ != nullptr; }
    QPainter &painter() { return *painter_; }

    QFont font(double points, bool bold = false, bool italic = false) const
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setItalic(italic);
        return font;
    }
    QFontMetricsF metrics(const QFont &font) const { return QFontMetricsF(font, &device_); }
    double lineHeight(const QFont &font) const { return metrics(font).lineSpacing(); }
    double heightOf(const QString &text, const QFont &font, double width) const
    {
        if (text.isEmpty())
            return lineHeight(font);
        return metrics(font)
            .boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text)
            .height();
    }
    double widthOf(const QString &text, const QFont &font) const
    {
        double widest = 0;
        for (const QString &line : text.split('\n'))
            widest = std::max(widest, metrics(font).horizontalAdvance(line));
        return widest;
    }

    // Room for `height` more, on a new page if this one has too little left.
    void need(double height)
    {
        if (y > 0 && y + height > bottom())
            newPage();
    }
    void newPage()
    {
        drawFooter();
        if (painting())
            device_.newPage();
        ++page_;
        y = 0;
    }
    void finish() { drawFooter(); }
    void setLabel(const QString &label) { label_ = label; }

    void draw(const QRectF &rect, const QString &text, const QFont &font,
              int flags = Qt::TextWordWrap, const QColor &ink = Qt::black)
    {
        if (!painting())
            return;
        if (!(flags & Qt::AlignHorizontal_Mask))
            flags |= Qt::AlignLeft;
        painter_->setFont(font);
        painter_->setPen(ink);
        painter_->drawText(rect, flags | Qt::AlignTop, text);
    }
    // A table cell's text: line by line where each line fits, which takes a fraction of the time
    // that laying it out to wrap takes; wrapped where one does not.
    void drawCell(const QRectF &rect, const QString &text, const QFont &font, TextWidths &widths)
    {
        if (!painting() || text.isEmpty())
            return;
        const QStringList lines = text.split('\n');
        if (widths.widest(lines) > rect.width()) {
            draw(rect, text, font);
            return;
        }
        painter_->setFont(font);
        painter_->setPen(Qt::black);
        double baseline = rect.top() + widths.metrics().ascent();
        for (const QString &line : lines) {
            painter_->drawText(QPointF(rect.left(), baseline), line);
            baseline += widths.metrics().lineSpacing();
        }
    }
    void fill(const QRectF &rect, const QColor &colour)
    {
        if (painting())
            painter_->fillRect(rect, colour);
    }

    // A paragraph across the page, kept on one page.
    void paragraph(const QString &text, const QFont &font, const QColor &ink = Qt::black)
    {
        const double height = heightOf(text, font, width());
        need(height);
        draw(QRectF(0, y, width(), height), text, font, Qt::TextWordWrap, ink);
        y += height + mm(1.2);
    }
    void space(double millimetres) { y += mm(millimetres); }

    double y = 0;

private:
    void drawFooter()
    {
        if (!painting())
            return;
        const QFont small = font(notePt);
        const QRectF line(0, device_.height() - lineHeight(small), width(), lineHeight(small));
        painter_->setPen(QPen(rule, mm(0.2)));
        painter_->drawLine(QPointF(0, line.top() - mm(1.5)),
                           QPointF(width(), line.top() - mm(1.5)));
        draw(line, qtext(texts::footer).arg(qtext(texts::programName), title_, label_), small, 0,
             quietText);
        painter_->setFont(small);
        painter_->drawText(line, Qt::AlignRight | Qt::AlignTop,
                           qtext(texts::sheetOfSheets).arg(page_).arg(pageCount_));
    }

    QPagedPaintDevice &device_;
    QPainter *painter_;
    int pageCount_;
    QString title_;
    QString label_;
    int page_ = 1;
};

// --- The blocks of a sheet ---

void heading(Flow &flow, const QString &text)
{
    flow.space(1.5);
    const QFont font = flow.font(bodyPt + 1, true);
    // A heading stays with at least two lines of what follows it.
    flow.need(flow.lineHeight(font) + 3 * flow.lineHeight(flow.font(bodyPt)));
    flow.paragraph(text, font);
}

void title(Flow &flow, const ws::Sheet &sheet, const QString &title, bool forTheClass)
{
    flow.paragraph(title, flow.font(titlePt, true));
    if (forTheClass) {
        flow.space(1);
        flow.paragraph(qtext(texts::nameLine), flow.font(bodyPt));
        flow.space(1);
    }
    QStringList numbers;
    QStringList sentences;
    for (const std::string &line : ws::inputLines(sheet))
        (line.back() == '.' ? sentences : numbers) << qs(line);
    flow.paragraph(qtext(texts::inputs).arg(numbers.join(QStringLiteral(", "))),
                   flow.font(bodyPt, true));
    for (const QString &sentence : sentences)
        flow.paragraph(sentence, flow.font(bodyPt));
}

// Two columns side by side: the left one takes this share of the width.
constexpr double leftShare = 0.40, gapShare = 0.04;

struct Columns {
    double leftWidth, rightX, rightWidth;
};

Columns sideBySide(const Flow &flow)
{
    const double left = flow.width() * leftShare;
    const double gap = flow.width() * gapShare;
    return {left, left + gap, flow.width() - left - gap};
}

// A listing with its line numbers; on the register level, with the high-level line each line
// carries out in a column at the right.
void listingColumn(Flow &flow, double x, double width, double top, const QString &caption,
                   const std::vector<ws::ListingLine> &lines, bool withHighLevel)
{
    const QFont head = flow.font(bodyPt, true), text = flow.font(listingPt),
                small = flow.font(notePt);
    const double number = flow.widthOf(QStringLiteral("00"), text) + flow.mm(2);
    const QString highLevel = qtext(texts::highLevelColumn);
    const double tag = withHighLevel ? flow.widthOf(highLevel, small) : 0;
    flow.draw(QRectF(x, top, width, flow.lineHeight(head)), caption, head, 0);
    if (withHighLevel)
        flow.draw(QRectF(x + width - tag, top, tag, flow.lineHeight(small)), highLevel, small, 0,
                  quietText);
    double y = top + flow.lineHeight(head) + flow.mm(0.8);
    const double line = flow.lineHeight(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        flow.draw(QRectF(x, y, number - flow.mm(2), line), QString::number(i + 1), small,
                  Qt::AlignRight, quietText);
        flow.draw(QRectF(x + number, y, width - number - tag, line), qs(lines[i].text), text, 0);
        if (withHighLevel && lines[i].highLevelLine >= 0)
            flow.draw(QRectF(x + width - tag, y, tag, line),
                      QString::number(lines[i].highLevelLine + 1), text, Qt::AlignHCenter);
        y += line;
    }
}

void listings(Flow &flow, const ws::Sheet &sheet)
{
    const Columns columns = sideBySide(flow);
    const std::size_t lines =
        std::max(sheet.highLevelListing.size(), sheet.registerLevelListing.size());
    const double height = flow.lineHeight(flow.font(bodyPt, true)) + flow.mm(0.8) +
                          double(lines) * flow.lineHeight(flow.font(listingPt));
    flow.space(1);
    flow.need(height);
    listingColumn(flow, 0, columns.leftWidth, flow.y, qtext(texts::highLevelListing),
                  sheet.highLevelListing, false);
    listingColumn(flow, columns.rightX, columns.rightWidth, flow.y, qtext(texts::registerListing),
                  sheet.registerLevelListing, true);
    flow.y += height + flow.mm(1);
}

QString footnoteMarks(const ws::ResultLine &line)
{
    QStringList numbers;
    for (const int number : line.footnotes)
        numbers << QString::number(number);
    return numbers.join(',');
}

// What a result line holds ("x3", "basis") before its text; nothing where the text says it
// itself ("msec = 12").
QString labelOf(const ws::ResultLine &line)
{
    return line.text.starts_with(line.label) ? QString() : qs(line.label);
}

// Room for the widest label of either column, so that the two columns' values line up.
double labelWidth(Flow &flow, const ws::Sheet &sheet)
{
    const QFont plain = flow.font(listingPt);
    double widest = flow.widthOf(QStringLiteral("x5"), plain);
    for (const auto *column : {&sheet.highLevelResults, &sheet.registerLevelResults}) {
        for (const ws::ResultLine &line : *column)
            widest = std::max(widest, flow.widthOf(labelOf(line), plain));
    }
    return widest + flow.widthOf(QStringLiteral("  "), plain);
}

double resultColumn(Flow &flow, double x, double width, double top, const QString &caption,
                    const std::vector<ws::ResultLine> &lines, double label, bool withFootnotes)
{
    const QFont head = flow.font(bodyPt, true), plain = flow.font(listingPt),
                bold = flow.font(listingPt, true), mark = flow.font(notePt - 2);
    flow.draw(QRectF(x, top, width, flow.lineHeight(head)), caption, head, 0);
    double y = top + flow.lineHeight(head) + flow.mm(0.8);
    const double line = flow.lineHeight(plain) + flow.mm(0.6);
    for (const ws::ResultLine &result : lines) {
        const QFont &font = result.marked ? bold : plain;
        if (result.marked)
            flow.fill(QRectF(x, y, width, line), markTint);
        flow.draw(QRectF(x + flow.mm(1), y + flow.mm(0.3), label, line), labelOf(result), plain, 0,
                  quietText);
        // One line, as each is one line of its box; cut short only if the column has no room.
        const double textX = x + flow.mm(1) + label;
        const QString text =
            flow.metrics(font).elidedText(qs(result.text), Qt::ElideRight, x + width - textX);
        flow.draw(QRectF(textX, y + flow.mm(0.3), width - label, line), text, font, 0);
        if (withFootnotes && !result.footnotes.empty())
            flow.draw(QRectF(textX + flow.widthOf(text, font) + flow.mm(0.6), y, width, line),
                      footnoteMarks(result), mark, 0);
        y += line;
    }
    return y - top;
}

void results(Flow &flow, const ws::Sheet &sheet, bool withFootnotes)
{
    const Columns columns = sideBySide(flow);
    const auto height = [&flow](std::size_t lines) {
        return flow.lineHeight(flow.font(bodyPt, true)) + flow.mm(0.8) +
               double(lines) * (flow.lineHeight(flow.font(listingPt)) + flow.mm(0.6));
    };
    flow.space(2);
    flow.need(height(std::max(sheet.highLevelResults.size(), sheet.registerLevelResults.size())));
    const double label = labelWidth(flow, sheet);
    const double left =
        resultColumn(flow, 0, columns.leftWidth, flow.y, qtext(texts::highLevelResults),
                     sheet.highLevelResults, label, withFootnotes);
    const double right = resultColumn(flow, columns.rightX, columns.rightWidth, flow.y,
                                      qtext(texts::registerResults), sheet.registerLevelResults,
                                      label, withFootnotes);
    flow.y += std::max(left, right) + flow.mm(1.5);
    if (!sheet.error.empty())
        flow.paragraph(qtext(texts::stoppedWith).arg(qs(sheet.error)), flow.font(listingPt, true));
    if (std::any_of(sheet.registerLevelResults.begin(), sheet.registerLevelResults.end(),
                    [](const ws::ResultLine &line) { return line.marked; }))
        flow.paragraph(qtext(texts::marksExplained), flow.font(notePt), quietText);
}

void footnotes(Flow &flow, const ws::Sheet &sheet)
{
    if (sheet.footnotes.empty())
        return;
    heading(flow, qtext(texts::causesHeading));
    const QFont text = flow.font(notePt + 0.5);
    const double number = flow.widthOf(QStringLiteral("00"), text) + flow.mm(1.5);
    for (std::size_t i = 0; i < sheet.footnotes.size(); ++i) {
        const QString cause = qs(sheet.footnotes[i]);
        const double height = flow.heightOf(cause, text, flow.width() - number);
        flow.need(height);
        flow.draw(QRectF(0, flow.y, number, height), QString::number(i + 1),
                  flow.font(notePt, true), 0);
        flow.draw(QRectF(number, flow.y, flow.width() - number, height), cause, text);
        flow.y += height + flow.mm(1.2);
    }
}

// --- The trace table ---

// The trace table as laid out, measured once for all the versions a document holds.
struct Table {
    std::vector<ws::Column> columns;
    std::vector<double> widths;
    double points = largestTablePt;
    double headerHeight = 0;
    std::vector<double> rowHeights; // one for each row of the trace
};

// Page 3's element is a line of text that may wrap; a register's two lines do not.
bool wraps(const ws::Column &column)
{
    return column.kind == ws::Column::Kind::Value;
}

// The widths the columns need at `points`: their widest cell, or for a column that may wrap,
// its widest word. Cells that span columns wrap within them and take no part.
std::vector<double> neededWidths(const Flow &flow, const Table &table, const ws::TraceTable &trace,
                                 double points, bool wrapping)
{
    // No cell is wider than in bold.
    TextWidths bold(flow.metrics(flow.font(points, true)));
    const auto widthOf = [&bold](const QString &text) { return bold.widest(text.split('\n')); };
    const double padding = 2 * flow.mm(tablePaddingMm);
    std::vector<double> widths;
    for (const ws::Column &column : table.columns)
        widths.push_back(widthOf(qs(column.heading)) + padding);
    for (const ws::TraceRow &row : trace.rows) {
        const std::vector<ws::Cell> cells = ws::cellsOf(trace, row);
        std::size_t column = 0;
        for (const ws::Cell &cell : cells) {
            if (cell.span == 1 && column < widths.size()) {
                QString text = qs(cell.text);
                if (wrapping && wraps(table.columns[column])) {
                    double widest = 0;
                    for (const QString &word : text.replace('\n', ' ').split(' '))
                        widest = std::max(widest, bold.of(word));
                    widths[column] = std::max(widths[column], widest + padding);
                } else {
                    widths[column] = std::max(widths[column], widthOf(text) + padding);
                }
            }
            column += std::size_t(cell.span);
        }
    }
    return widths;
}

// The largest type at which the table fits the page width, first without wrapping, then with.
Table fitWidths(const Flow &flow, const ws::TraceTable &trace)
{
    Table table;
    table.columns = ws::columnsOf(trace);
    for (const bool wrapping : {false, true}) {
        for (double points = largestTablePt; points >= smallestTablePt; points -= 0.5) {
            std::vector<double> widths = neededWidths(flow, table, trace, points, wrapping);
            const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
            if (total <= flow.width()) {
                // The rest of the width goes to every column alike.
                const double extra = (flow.width() - total) / double(widths.size());
                for (double &width : widths)
                    width += extra;
                table.widths = std::move(widths);
                table.points = points;
                return table;
            }
        }
    }
    // Wider than the page even then: the columns shrink alike, and cells wrap within them.
    table.points = smallestTablePt;
    table.widths.assign(table.columns.size(), flow.width() / double(table.columns.size()));
    return table;
}

double spanWidth(const Table &table, std::size_t first, int span)
{
    double width = 0;
    for (std::size_t i = first; i < first + std::size_t(span) && i < table.widths.size(); ++i)
        width += table.widths[i];
    return width;
}

// The height of a row as its filled cells need it, in bold, the widest.
double rowHeight(const Flow &flow, const Table &table, const std::vector<ws::Cell> &cells,
                 TextWidths &bold)
{
    const double padding = flow.mm(tablePaddingMm);
    double height = flow.lineHeight(flow.font(table.points));
    std::size_t column = 0;
    for (const ws::Cell &cell : cells) {
        const double width = spanWidth(table, column, cell.span) - 2 * padding;
        const QString text = qs(cell.text);
        // Lines that fit need no wrapping to be measured.
        const QStringList lines = text.split('\n');
        height = std::max(height, bold.widest(lines) <= width
                                      ? double(lines.size()) * bold.metrics().lineSpacing()
                                      : flow.heightOf(text, flow.font(table.points, true), width));
        column += std::size_t(cell.span);
    }
    return height + 2 * padding;
}

std::vector<ws::Cell> headerOf(const Table &table)
{
    std::vector<ws::Cell> header;
    for (const ws::Column &column : table.columns)
        header.push_back({column.heading});
    return header;
}

// The widths and type size, and each row's height as its filled cells need it: a row of empty
// boxes in the class version leaves the same room to write in.
Table fitTable(const Flow &flow, const ws::TraceTable &trace)
{
    Table table = fitWidths(flow, trace);
    TextWidths bold(flow.metrics(flow.font(table.points, true)));
    table.headerHeight = rowHeight(flow, table, headerOf(table), bold);
    for (const ws::TraceRow &row : trace.rows)
        table.rowHeights.push_back(rowHeight(flow, table, ws::cellsOf(trace, row), bold));
    return table;
}

// A table's type in one style, upright or italic: plain and bold, with their widths.
struct CellFonts {
    CellFonts(const Flow &flow, double points, bool italic)
        : plain(flow.font(points, false, italic)), bold(flow.font(points, true, italic)),
          plainWidths(flow.metrics(plain)), boldWidths(flow.metrics(bold))
    {
    }

    QFont plain, bold;
    TextWidths plainWidths, boldWidths;
};

void drawCells(Flow &flow, const Table &table, const std::vector<ws::Cell> &cells, double height,
               const QColor &background, bool header, CellFonts &fonts)
{
    if (!flow.painting()) {
        flow.y += height;
        return;
    }
    std::vector<QRectF> boxes;
    double x = 0;
    std::size_t column = 0;
    for (const ws::Cell &cell : cells) {
        boxes.emplace_back(x, flow.y, spanWidth(table, column, cell.span), height);
        x += boxes.back().width();
        column += std::size_t(cell.span);
    }
    flow.painter().setPen(QPen(rule, flow.mm(0.2)));
    for (const QRectF &box : boxes) {
        if (background.isValid())
            flow.fill(box, background);
        flow.painter().drawRect(box);
    }
    const double padding = flow.mm(tablePaddingMm);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool strong = header || cells[i].changed;
        flow.drawCell(boxes[i].adjusted(padding, padding, -padding, -padding), qs(cells[i].text),
                      strong ? fonts.bold : fonts.plain,
                      strong ? fonts.boldWidths : fonts.plainWidths);
    }
    flow.y += height;
}

void traceTable(Flow &flow, const Table &table, const ws::TraceTable &trace,
                const ws::ClassBlanks *blanks)
{
    const std::vector<ws::Cell> header = headerOf(table);
    const double headerHeight = table.headerHeight;
    CellFonts upright(flow, table.points, false), italic(flow, table.points, true);
    bool headerShown = false;
    for (std::size_t i = 0; i < trace.rows.size(); ++i) {
        const ws::TraceRow &row = trace.rows[i];
        const double height = table.rowHeights[i];
        const int page = flow.pages();
        flow.need(headerShown ? height : headerHeight + height);
        if (!headerShown || flow.pages() != page) {
            drawCells(flow, table, header, headerHeight, headerFill, true, upright);
            headerShown = true;
        }
        const bool quiet = row.kind != ws::TraceRow::Kind::Step;
        drawCells(flow, table, ws::cellsOf(trace, row, blanks), height,
                  quiet ? quietFill : QColor(), false, quiet ? italic : upright);
    }
    flow.space(2);
}

void trace(Flow &flow, const ws::Sheet &sheet, const Table &table, const ws::ClassBlanks *blanks)
{
    flow.need(flow.mm(40)); // the heading, its explanation and the table's first rows together
    heading(flow, qtext(texts::traceHeading));
    flow.paragraph(blanks ? qtext(texts::classInstruction).arg(ws::filledSteps)
                          : qtext(texts::solutionExplained),
                   flow.font(notePt + 0.5));
    flow.space(1);
    traceTable(flow, table, sheet.trace, blanks);
    for (const QString &note :
         qs(sheet.trace.note).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        flow.paragraph(note, flow.font(notePt), quietText);
}

// --- The versions ---

void solutionSheet(Flow &flow, const ws::Sheet &sheet, const Table &table)
{
    flow.setLabel(qtext(texts::solutionLabel));
    title(flow, sheet, qs(sheet.title), false);
    listings(flow, sheet);
    results(flow, sheet, true);
    footnotes(flow, sheet);
    trace(flow, sheet, table, nullptr);
}

// The class's sheet, then, unless the whole solution came first, the solution on a page of its
// own: the results with their causes and the filled table; the listings are on the class's pages.
void classSheet(Flow &flow, const ws::Sheet &sheet, const Table &table,
                const ws::ClassBlanks &blanks, bool solutionAfter)
{
    flow.setLabel(qtext(texts::classLabel));
    title(flow, sheet, qs(sheet.title), true);
    listings(flow, sheet);
    results(flow, sheet, false);
    trace(flow, sheet, table, &blanks);
    if (!solutionAfter)
        return;

    flow.newPage();
    flow.setLabel(qtext(texts::solutionLabel));
    title(flow, sheet, qtext(texts::solutionTitle).arg(qs(sheet.title)), false);
    results(flow, sheet, true);
    footnotes(flow, sheet);
    trace(flow, sheet, table, nullptr);
}

int layOut(const ws::Sheet &sheet, const WorksheetOptions &options, const Table &table,
           QPagedPaintDevice &device, QPainter *painter, int pageCount)
{
    Flow flow(device, painter, pageCount, qs(sheet.title));
    if (options.version != WorksheetVersion::classroom)
        solutionSheet(flow, sheet, table);
    if (options.version == WorksheetVersion::both)
        flow.newPage();
    if (options.version != WorksheetVersion::solutions)
        classSheet(flow, sheet, table, options.blanks,
                   options.version == WorksheetVersion::classroom);
    flow.finish();
    return flow.pages();
}

} // namespace

void setWorksheetPageLayout(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMm, marginMm, marginMm, marginMm - 3),
                                     QPageLayout::Millimeter));
}

void paintWorksheet(const ws::Sheet &sheet, const WorksheetOptions &options,
                    QPagedPaintDevice &device)
{
    // Measured first, for the page count in each footer; then painted.
    const Table table = fitTable(Flow(device, nullptr, 0, {}), sheet.trace);
    const int pages = layOut(sheet, options, table, device, nullptr, 0);
    QPainter painter(&device);
    layOut(sheet, options, table, device, &painter, pages);
}

QByteArray worksheetPdf(const ws::Sheet &sheet, const WorksheetOptions &options)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(qtext(texts::documentTitle).arg(qs(sheet.title)));
        writer.setCreator(qtext(texts::programName));
        setWorksheetPageLayout(writer);
        paintWorksheet(sheet, options, writer);
    }
    return pdf;
}
