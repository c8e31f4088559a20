/*
 * Reads PNG files and paints them in a widget at their own size, centred or stretched. load passes
 * the result of ReadPngPicture to setImage, so an exception leaves the old picture untouched.
 * Painting takes the target rectangle from image_ or the widget, and only then lets imageFor pick
 * the version to draw into it.
 */
#include "picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

QImage ReadPngPicture(const QString& fileName)
{
    // The messages name the file as the user knows it, without its folder.
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw PictureError(QStringLiteral("Не удалось открыть файл рисунка \"%1\"")
                               .arg(info.fileName())
                               .toStdString());
    QImageReader reader(fileName, "png");
    // The reader now goes by the file's content and not by the format given above, so a JPEG
    // renamed to .png fails the format check below.
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (reader.format() != "png" || !reader.read(&image))
        throw PictureError(QStringLiteral("Файл \"%1\" не является рисунком PNG")
                               .arg(info.fileName())
                               .toStdString());
    return image;
}

Picture::Picture(QWidget* parent) : QWidget(parent) {}

void Picture::load(const QString& fileName)
{
    setImage(ReadPngPicture(fileName));
}

void Picture::setSharperImages(const QList<QImage>& images)
{
    sharper_ = images;
    update();
}

// The smallest version with at least as many pixels as the target has, else the largest.
const QImage& Picture::imageFor(const QSize& devicePixels) const
{
    const QImage* best = &image_;
    for (const QImage& candidate : sharper_) {
        // Only widths are compared. With versions 100, 200 and 300 wide, a target of 150 takes
        // 200, since 100 is too small and 300 is no narrower; a target of 400 ends at 300.
        const bool bestTooSmall = best->width() < devicePixels.width();
        if (bestTooSmall
                ? candidate.width() > best->width()
                : candidate.width() >= devicePixels.width() && candidate.width() < best->width())
            best = &candidate;
    }
    return *best;
}

void Picture::setImage(const QImage& image)
{
    image_ = image;
    if (autoSize_ && !image_.isNull())
        resize(image_.size());
    update();
}

void Picture::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void Picture::setCenter(bool on)
{
    center_ = on;
    update();
}

void Picture::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect target(QPoint(0, 0), image_.size());
    if (stretch_)
        target = rect();
    else if (center_)
        target.translate(rect().center() - target.center());
    // The horizontal scale from widget units to device pixels: at 2, a target 100 wide asks for a
    // version 200 wide, still drawn into the same rectangle.
    const qreal scale = painter.deviceTransform().m11();
    painter.drawImage(target, imageFor((QSizeF(target.size()) * scale).toSize()));
}

void Picture::mousePressEvent(QMouseEvent* event)
{
    click_.press(event);
}

void Picture::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.release(event, rect()))
        emit clicked();
}
