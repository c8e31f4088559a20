#include "plates.h"

#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/picture.h"
#include "kit/rounding.h"

void PlateLoader::load(Picture* plate, double scale)
{
    plate->setAutoSize(true);
    if (picture_.isNull()) {
        plate->load(QStringLiteral("button.png"));
        picture_ = plate->image();
    } else {
        plate->setImage(picture_);
    }
    plate->setAutoSize(false);
    plate->setStretch(true);
    const QSize own = plate->image().size();
    plate->resize(rnd(own.width() * scale), rnd(own.height() * scale));
}

void PlaceCaptionOnPlate(AutoLabel* caption, const QString& text, const Picture* plate,
                         double scale)
{
    QFont font = caption->font();
    font.setPixelSize(PointsToPixels(rnd(12 * scale)));
    caption->setFont(font);
    caption->setWordWrap(false);
    caption->setCaption(text);
    caption->move(rnd((plate->width() - caption->width()) / 2.0) + plate->x() - 2,
                  rnd((plate->height() - caption->height()) / 2.0) + plate->y() - 3);
}
