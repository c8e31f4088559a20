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

// A picture loaded from a PNG file. With auto-size on, loading gives the control the picture's
// own size; with stretching on, the picture is drawn scaled to the control, otherwise at its own
// size (centred when asked). It paints nothing where the picture is transparent.
class Picture : public QWidget {
    Q_OBJECT

public:
    explicit Picture(QWidget* parent = nullptr);

    // Throws PictureError and keeps the previous picture when the file cannot be used.
    void load(const QString& fileName);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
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
    QImage image_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
    ClickTracker click_;
};
