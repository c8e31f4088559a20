/*
 * Keeps the picture and the caption as two rectangles in the parent's coordinates and makes the
 * widget's geometry their union. Changing either rectangle or the text ends in updateBounds();
 * painting and hit testing use pos() to pass between the parent's coordinates and the widget's
 * own.
 */
#include "plate.h"

#include "autolabel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

Plate::Plate(QWidget* parent) : QAbstractButton(parent), caption_(new AutoLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    caption_->hide();
}

void Plate::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void Plate::setPlateGeometry(const QRect& rect)
{
    plate_ = rect;
    updateBounds();
}

void Plate::setCaption(const QString& caption)
{
    setText(caption);
    setFocusPolicy(caption.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    measureCaption();
}

void Plate::moveCaption(const QPoint& topLeft)
{
    captionAt_ = topLeft;
    updateBounds();
}

void Plate::measureCaption()
{
    caption_->setFont(font());
    caption_->setCaption(text());
    captionSize_ = text().isEmpty() ? QSize() : caption_->size();
    updateBounds();
}

void Plate::updateBounds()
{
    QRect bounds = plate_;
    if (!text().isEmpty())
        bounds |= captionGeometry();
    setGeometry(bounds);
    update();
}

void Plate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A plate at (100, 50) with its caption at (90, 60) puts the widget at (90, 50), so the
    // picture is drawn at (10, 0) and the caption at (0, 10).
    const QPoint origin = pos();
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(plate_.translated(-origin), image_);
    }
    if (!text().isEmpty()) {
        painter.translate(captionAt_ - origin);
        caption_->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
}

void Plate::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries KeypadModifier, so that one is let through; with Ctrl, Shift or
    // Alt the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool Plate::hitButton(const QPoint& pos) const
{
    // The union can have corners outside both rectangles; a click there presses nothing.
    const QPoint at = pos + this->pos();
    return plate_.contains(at) || (!text().isEmpty() && captionGeometry().contains(at));
}

void Plate::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measureCaption();
}
