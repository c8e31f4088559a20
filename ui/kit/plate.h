#pragma once

#include <QAbstractButton>
#include <QImage>

class AutoLabel;

// A picture plate with a caption on it that works as a push button: a click on the picture or
// the caption, Enter or Space press it (clicked()), and screen readers see a push button named by
// its caption. The picture is drawn stretched over the plate's rectangle; the caption is one line
// in the plate's font, measured and drawn as a label of that font and text is ("&" marks an
// accelerator), placed wherever it is asked to stand, even partly off the picture. Outside the
// two the plate is transparent. It takes the focus by Tab only, so a click leaves the focus where
// it was, and a plate without a caption is nothing to press and takes no focus at all.
class Plate : public QAbstractButton {
    Q_OBJECT

public:
    explicit Plate(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    bool hasImage() const { return !image_.isNull(); }

    // Rectangles in the parent's coordinates, as the geometry of a control is.
    void setPlateGeometry(const QRect& rect);
    QRect plateGeometry() const { return plate_; }
    void setCaption(const QString& caption);
    QSize captionSize() const { return captionSize_; }
    void moveCaption(const QPoint& topLeft);
    QRect captionGeometry() const { return {captionAt_, captionSize_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void changeEvent(QEvent* event) override;

private:
    void measureCaption();
    void updateBounds();

    QImage image_;
    QRect plate_;
    // The caption as a label of its own would show it; hidden, it only measures and draws.
    AutoLabel* caption_;
    QPoint captionAt_;
    QSize captionSize_;
};
