#pragma once

#include <QImage>
#include <QWidget>

#include <stdexcept>

#include "clicktracker.h"

// A picture failed to load: the file is missing or holds no PNG picture. what() is a Russian
// message naming the file, in UTF-8.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a PNG picture; throws PictureError when the file is missing or holds no PNG picture.
QImage ReadPngPicture(const QString& fileName);

// A picture loaded from a PNG file. With auto-size on, loading gives the control the picture's
// own size; with stretching on, the picture is drawn scaled to the control, otherwise at its own
// size (centred when asked). It paints nothing where the picture is transparent. On screens with
// more than one pixel per design pixel it draws, where it has one, a sharper version of the same
// picture with more pixels instead of blowing the picture up.
class Picture : public QWidget {
    Q_OBJECT

public:
    explicit Picture(QWidget* parent = nullptr);

    // Throws PictureError and keeps the previous picture when the file cannot be used.
    void load(const QString& fileName);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // The same picture drawn with two, three... times the pixels; the picture keeps its size.
    void setSharperImages(const QList<QImage>& images);
    bool hasImage() const { return !image_.isNull(); }

    void setAutoSize(bool on) { autoSize_ = on; }
    void setStretch(bool on);
    void setCenter(bool on);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& imageFor(const QSize& devicePixels) const;

    QImage image_;
    QList<QImage> sharper_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
    ClickTracker click_;
};
