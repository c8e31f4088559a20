#include "picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

Picture::Picture(QWidget* parent) : QWidget(parent) {}

void Picture::load(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw PictureError(
            QStringLiteral("Не удалось открыть файл рисунка \"%1\"").arg(fileName).toStdString());
    QImageReader reader(fileName, "png");
    reader.setDecideFormatFromContent(true);
    QImage image;
    if (reader.format() != "png" || !reader.read(&image))
        throw PictureError(
            QStringLiteral("Файл \"%1\" не является рисунком PNG").arg(fileName).toStdString());
    setImage(image);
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
    if (stretch_) {
        painter.drawImage(rect(), image_);
    } else if (center_) {
        const QRect target(QPoint(0, 0), image_.size());
        painter.drawImage(target.translated(rect().center() - target.center()), image_);
    } else {
        painter.drawImage(QPoint(0, 0), image_);
    }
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
