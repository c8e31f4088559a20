#pragma once

#include <QImage>
#include <QString>

class AutoLabel;
class Picture;

// The green plates of the pages: a picture from button.png stretched to its size times the
// scale factor, and a caption centred on it.

// Loads button.png into plates. One loader serves one page build: the file is read for the first
// plate and the others share that picture, which is what reading it again would give.
class PlateLoader {
public:
    // The plate first takes the picture's own size W0 x H0, then rnd(W0 * scale) x
    // rnd(H0 * scale). Throws PictureError when the file is missing or holds no PNG picture.
    void load(Picture* plate, double scale);

private:
    QImage picture_;
};

// Sets the caption's font to rnd(12 * scale) points, its text, and centres it on the plate,
// 2 to the left and 3 up.
void PlaceCaptionOnPlate(AutoLabel* caption, const QString& text, const Picture* plate,
                         double scale);
