#include "autolabel.h"

#include "fonts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Wide enough for any line that is not wrapped.
constexpr int Unwrapped = INT_MAX / 4;

// Fonts and wrappings whose blank is remembered: more than the windows use.
constexpr std::size_t MeasuredBlanks = 32;

// The caption as shown: accelerator marks taken out, the marked characters underlined; a line
// break starts a new line where the label wraps and is a blank where it does not.
struct ShownCaption {
    QString text;
    QList<QTextLayout::FormatRange> underlined;
};

ShownCaption Shown(const QString& caption, bool wordWrap)
{
    ShownCaption shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption.at(i);
        if (c == QLatin1Char('&')) {
            if (++i == caption.size())
                break;
            c = caption.at(i);
            if (c != QLatin1Char('&')) {
                QTextLayout::FormatRange mark;
                mark.start = static_cast<int>(shown.text.size());
                mark.length = 1;
                mark.format.setFontUnderline(true);
                shown.underlined.append(mark);
            }
        }
        if (c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = wordWrap ? QChar(QChar::LineSeparator) : QLatin1Char(' ');
        shown.text.append(c);
    }
    return shown;
}

} // namespace

AutoLabel::AutoLabel(QWidget* parent, const QString& caption) : QLabel(parent), caption_(caption)
{
    setAutoFillBackground(false);
    setAccessibleName(Shown(caption_, false).text);
    adjustBounds();
}

void AutoLabel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    setAccessibleName(Shown(caption_, false).text);
    adjustBounds();
    update();
}

void AutoLabel::setWordWrap(bool on)
{
    if (on == wordWrap_)
        return;
    wordWrap_ = on;
    adjustBounds();
    update();
}

void AutoLabel::setWidthConstraints(int minimum, int maximum)
{
    minWidth_ = minimum;
    maxWidth_ = maximum;
    const int width = constrainedWidth(this->width());
    if (width != this->width())
        resize(width, height());
}

void AutoLabel::setTextColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

int AutoLabel::constrainedWidth(int width) const
{
    if (maxWidth_ > 0 && width > maxWidth_)
        width = maxWidth_;
    if (minWidth_ > 0 && width < minWidth_)
        width = minWidth_;
    return width;
}

qreal AutoLabel::layOut(QTextLayout& layout, const QString& text, int wrapWidth) const
{
    const ShownCaption shown = Shown(text, wordWrap_);
    layout.setText(shown.text);
    layout.setFont(font());
    layout.setFormats(shown.underlined);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(wordWrap_ ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const int cell = CellHeight(font());
    qreal widest = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, lines * cell));
        widest = qMax(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    return widest;
}

void AutoLabel::adjustBounds()
{
    // An empty caption, or a lone accelerator mark, still takes the room of one blank.
    const QString measured = caption_.isEmpty() || caption_ == QLatin1String("&")
                                 ? caption_ + QLatin1Char(' ')
                                 : caption_;
    const int wrapWidth = wordWrap_ ? qMax(1, width()) : Unwrapped;
    if (!measure_.holds(measured, font(), wordWrap_, wrapWidth)) {
        // Labels are made empty and given their caption afterwards, most of them in a few fonts:
        // the blank they measure meanwhile is measured once for each font and wrapping.
        static std::vector<Measure> blanks;
        const bool blank = measured == QLatin1String(" ");
        const auto known =
            blank ? std::find_if(blanks.begin(), blanks.end(),
                                 [&](const Measure& m) {
                                     return m.holds(measured, font(), wordWrap_, wrapWidth);
                                 })
                  : blanks.end();
        if (known != blanks.end()) {
            measure_ = *known;
        } else {
            auto layout = std::make_shared<QTextLayout>();
            const qreal widest = layOut(*layout, measured, wrapWidth);
            const int lines = qMax(1, layout->lineCount());
            measure_ = {measured, font(), wordWrap_, wrapWidth, widest, lines, std::move(layout)};
            if (blank && blanks.size() < MeasuredBlanks)
                blanks.push_back(measure_);
        }
    }
    resize(constrainedWidth(qCeil(measure_.widest)), measure_.lines * CellHeight(font()));
}

bool AutoLabel::Measure::holds(const QString& text, const QFont& font, bool wordWrap,
                               int wrapWidth) const
{
    if (lines == 0 || this->wordWrap != wordWrap || this->text != text || this->font != font)
        return false;
    // One line that fitted stays one line, as wide, wherever there is more room; a lone blank is
    // one line at any width.
    return wrapWidth == this->wrapWidth ||
           (lines == 1 && (wrapWidth > this->wrapWidth || text == QLatin1String(" ")));
}

void AutoLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int wrapWidth = wordWrap_ ? qMax(1, width()) : Unwrapped;
    // The caption as last measured, when it comes out the same at this width.
    if (measure_.layout && measure_.holds(caption_, font(), wordWrap_, wrapWidth)) {
        measure_.layout->draw(&painter, QPointF(0, 0));
        return;
    }
    QTextLayout layout;
    layOut(layout, caption_, wrapWidth);
    layout.draw(&painter, QPointF(0, 0));
}

void AutoLabel::mousePressEvent(QMouseEvent* event)
{
    click_.press(event);
}

void AutoLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.release(event, rect()))
        emit clicked();
}

void AutoLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QLabel::changeEvent(event);
}
