/*
 * Paints the results on A4 pages as text on a grid of rows of equal height. PaintSheet wraps the
 * texts through SheetLayout and groups the paragraphs into blocks, and Paginate gives each line of
 * the blocks a page and a row. Painting starts only after that, because the foot of a page names
 * the total. SetSheetPage has to run on the device first, as the layout is measured from the
 * device's width, height and resolution.
 */
#include "printsheet.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double MarginMillimetres = 20;
constexpr double BodyPoints = 11;
constexpr double HeadingPoints = 16;
constexpr double FootPoints = 9;
constexpr double AnswerIndentMillimetres = 6;
// Rows of body height kept for the title, whose font is larger than the body's.
constexpr int HeadingRows = 2;
// Rows left free at the bottom of a page for the page number.
constexpr int FootRows = 2;

QFont SheetFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A line end inside a text shows as nothing on the screen, and so on paper.
QString OnOneLine(QString text)
{
    // Nothing takes the place of a line end, so words parted only by one run together.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Paragraphs wrapped at the width of the page, each line of them a row.
class SheetLayout {
public:
    // The device is held by reference and must outlive the layout.
    SheetLayout(const QPagedPaintDevice& device, double width) : device_(device), width_(width) {}

    // Lays a paragraph out and returns its lines' count.
    int add(const QString& text, const QFont& font, double indent = 0)
    {
        // Held by pointer because a QTextLayout cannot be copied or moved when the vector grows.
        auto& layout = layouts_.emplace_back(std::make_unique<QTextLayout>(text, font, &device_));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Setting the width is what breaks the text: the next createLine goes on where this
            // line ended.
            line.setLineWidth(width_ - indent);
            // Lines all stay at the origin, since PaintSheet gives each one its place when drawing
            // it.
            line.setPosition(QPointF());
        }
        layout->endLayout();
        // Runs parallel to layouts_, one entry for each paragraph.
        indents_.push_back(indent);
        return layout->lineCount();
    }

    int count() const { return static_cast<int>(layouts_.size()); }
    const QTextLayout& paragraph(int index) const { return *layouts_[index]; }
    double indent(int index) const { return indents_[index]; }

private:
    const QPagedPaintDevice& device_;
    double width_;
    std::vector<std::unique_ptr<QTextLayout>> layouts_;
    std::vector<double> indents_;
};

// Where one wrapped line goes: paragraph and line index into the SheetLayout, page and row count
// from 0, and the row is within its page.
struct PlacedLine {
    int paragraph;
    int line;
    int page;
    int row;
};

// Paragraphs that stay together on one page when they fit on one, such as a question and its
// answer.
struct Block {
    int spaceBefore;    // empty rows, left out at the top of a page
    int firstParagraph; // and the paragraphs after it up to the next block's first
    int rows;
};

// Puts the blocks' lines on pages of bodyRows rows each, beginning at row start of the first.
std::vector<PlacedLine> Paginate(const SheetLayout& layout, const std::vector<Block>& blocks,
                                 int start, int bodyRows)
{
    std::vector<PlacedLine> placed;
    int page = 0;
    int row = start;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        const int space = row == 0 ? 0 : block.spaceBefore;
        // With 50 body rows, a block of 4 rows and 1 empty row at row 46 would need 51, so it
        // moves whole to the next page. A block of 60 rows fits on no page and therefore starts
        // where it is and is split.
        if (row > 0 && row + space + block.rows > bodyRows && block.rows <= bodyRows) {
            ++page;
            row = 0;
        } else {
            row += space;
        }
        const int end = b + 1 < blocks.size() ? blocks[b + 1].firstParagraph : layout.count();
        for (int p = block.firstParagraph; p < end; ++p) {
            for (int l = 0; l < layout.paragraph(p).lineCount(); ++l) {
                // Splits a block taller than a page, and also catches a space that ended at or
                // past the last row.
                if (row >= bodyRows) {
                    ++page;
                    row = 0;
                }
                placed.push_back({p, l, page, row++});
            }
        }
    }
    // The lines come out in page order, which the painting loop relies on.
    return placed;
}

} // namespace

void SetSheetPage(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
        QPageLayout::Millimeter));
}

int PaintSheet(const SheetContent& sheet, QPagedPaintDevice& device)
{
    const QFont body = SheetFont(BodyPoints);
    const QFont bold = SheetFont(BodyPoints, true);
    const double rowHeight = QFontMetricsF(body, &device).height();
    const double width = device.width();
    const int rowsPerPage = static_cast<int>(std::floor(device.height() / rowHeight));
    // At least one body row, so that Paginate places a line on a page before turning to the next.
    const int bodyRows = std::max(1, rowsPerPage - FootRows);
    // Millimetres to device units: 6 mm at 1200 dpi are 6 * 1200 / 25.4, about 283.
    const double answerIndent = AnswerIndentMillimetres * device.logicalDpiX() / 25.4;

    SheetLayout layout(device, width);
    // Title and date become paragraphs 0 and 1. They belong to no block and are drawn by index on
    // the first page, so nothing may be added before them.
    layout.add(QStringLiteral("Рекомендации"), SheetFont(HeadingPoints, true));
    layout.add(QLocale(QLocale::Russian).toString(sheet.made, QStringLiteral("dd.MM.yyyy HH:mm")),
               body);
    std::vector<Block> blocks;
    for (const AnsweredQuestion& answered : sheet.answers) {
        const int first = layout.count();
        const int rows = layout.add(OnOneLine(answered.question), body) +
                         layout.add(OnOneLine(answered.answer), bold, answerIndent);
        // Only the first pair has an empty row above it, to part it from the date.
        blocks.push_back({blocks.empty() ? 1 : 0, first, rows});
    }
    for (const QString& text : sheet.texts) {
        const int first = layout.count();
        blocks.push_back({1, first, layout.add(OnOneLine(text), body)});
    }
    // A date of one line makes the body start at row 2 + 1 = 3, and the first block's empty row
    // moves its text to row 4.
    const std::vector<PlacedLine> placed =
        Paginate(layout, blocks, HeadingRows + layout.paragraph(1).lineCount(), bodyRows);
    // Without answers and texts there is still one page, with the title and date.
    const int pages = placed.empty() ? 1 : placed.back().page + 1;

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setPen(Qt::black);
    const QFont foot = SheetFont(FootPoints);
    // Moves on through all the pages and is never reset.
    auto next = placed.cbegin();
    for (int page = 0; page < pages; ++page) {
        // The painter's begin has opened the first page already.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return 0;
        }
        if (page == 0) {
            layout.paragraph(0).lineAt(0).draw(&painter, QPointF());
            for (int l = 0; l < layout.paragraph(1).lineCount(); ++l)
                layout.paragraph(1).lineAt(l).draw(&painter,
                                                   QPointF(0, (HeadingRows + l) * rowHeight));
        }
        for (; next != placed.cend() && next->page == page; ++next) {
            layout.paragraph(next->paragraph)
                .lineAt(next->line)
                .draw(&painter, QPointF(layout.indent(next->paragraph), next->row * rowHeight));
        }
        painter.setFont(foot);
        painter.drawText(QRectF(0, 0, width, device.height()), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages));
    }
    // The page count is returned only if the painter also ends well; 0 means failure, as in the
    // earlier returns.
    return painter.end() ? pages : 0;
}
