#include "autolabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <climits>

namespace {

// The caption as it shows: "&&" is one "&", a single "&" is no character of its own.
QString ShownText(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            ++i;
            if (i == caption.size())
                break;
        }
        shown += caption[i];
    }
    return shown;
}

} // namespace

AutoLabel::AutoLabel(QWidget* parent, const QString& caption) : QLabel(parent), caption_(caption)
{
    setAutoFillBackground(false);
    setAccessibleName(ShownText(caption_));
    adjustBounds();
}

void AutoLabel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    setAccessibleName(ShownText(caption_));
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

int AutoLabel::textFlags() const
{
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextExpandTabs |
           (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QString AutoLabel::measuredText() const
{
    // An empty caption, or a lone accelerator mark, still takes the room of one blank.
    if (caption_.isEmpty() || caption_ == QLatin1String("&"))
        return caption_ + QLatin1Char(' ');
    return caption_;
}

int AutoLabel::constrainedWidth(int width) const
{
    if (maxWidth_ > 0 && width > maxWidth_)
        width = maxWidth_;
    if (minWidth_ > 0 && width < minWidth_)
        width = minWidth_;
    return width;
}

void AutoLabel::adjustBounds()
{
    const QFontMetrics metrics(font());
    const int wrapWidth = wordWrap_ ? qMax(1, width()) : INT_MAX / 4;
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 4), textFlags(), measuredText());
    resize(constrainedWidth(bounds.width()), bounds.height());
}

void AutoLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), textFlags(), caption_);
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
