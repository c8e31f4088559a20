#pragma once

#include "questionnairefolder.h"

#include <QImage>
#include <QString>

#include <functional>

class Picture;
class Plate;
class QWidget;

// The green plates of the pages: a picture from button.png stretched to its size times the
// scale factor, under every answer list and, with a caption, as the pages' buttons.

// Loads button.png of the questionnaire folder into plates. One loader serves one page build: the file is read for the first
// plate and the others share that picture, which is what reading it again would give.
class PlateLoader {
public:
    explicit PlateLoader(const QuestionnaireFolder& folder) : folder_(folder) {}
    // Throws PictureError when the file is missing or holds no PNG picture.
    const QImage& picture();
    // The plate first takes the picture's own size W0 x H0, then rnd(W0 * scale) x
    // rnd(H0 * scale). Throws as picture() does, leaving the plate without a picture.
    void load(Picture* plate, double scale);

private:
    const QuestionnaireFolder& folder_;
    QImage picture_;
};

// The button that leads from a page to the other, "Рекомендации" or "Назад". The plate is made
// on the page and remembered in `plate` at once; its top is `top` and it ends 17 pixels short of
// the box's width, rnd(W0 * scale) x rnd(H0 * scale) in size; its caption, in the page's typeface
// at rnd(12 * scale) points, is centred on it, 2 to the left and 3 up. Pressing it runs `press`.
// When button.png cannot be used the plate stays empty, with nothing to press, and the error is
// thrown.
void BuildCaptionedPlate(Plate*& plate, QWidget* page, const QString& name, int boxWidth, int top,
                         const QString& caption, double scale, PlateLoader& loader,
                         const std::function<void()>& press);
