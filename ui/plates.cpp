/*
 * Gives plates their picture from button.png and their scaled size. PlateLoader reads the file on
 * first use and keeps the image for both load and BuildCaptionedPlate. The latter also places the
 * plate, connects its press and centres its caption.
 */
#include "plates.h"

#include "kit/fonts.h"
#include "kit/picture.h"
#include "kit/plate.h"
#include "kit/rounding.h"

const QImage& PlateLoader::picture()
{
    // A read that throws leaves the image null, so the next call tries the file again.
    if (picture_.isNull())
        picture_ =
            ReadPngPicture(QString::fromStdU16String(folder_.file(u"button.png").u16string()));
    return picture_;
}

void PlateLoader::load(Picture* plate, double scale)
{
    plate->setAutoSize(true);
    plate->setImage(picture());
    plate->setAutoSize(false);
    plate->setStretch(true);
    const QSize own = plate->image().size();
    plate->resize(rnd(own.width() * scale), rnd(own.height() * scale));
}

void BuildCaptionedPlate(Plate*& plate, QWidget* page, const QString& name, int boxWidth, int top,
                         const QString& caption, double scale, PlateLoader& loader,
                         const std::function<void()>& press)
{
    plate = new Plate(page);
    plate->setObjectName(name);
    plate->move(plate->x(), top);
    plate->show();
    const QImage& picture = loader.picture();
    plate->setImage(picture);
    const QSize size(rnd(picture.width() * scale), rnd(picture.height() * scale));
    // With a box 800 wide and a plate 180 wide the left edge is 800 - 180 - 17 = 603.
    const QRect area(QPoint(boxWidth - size.width() - 17, top), size);
    plate->setPlateGeometry(area);
    QObject::connect(plate, &Plate::clicked, plate, press);

    QFont font = plate->font();
    font.setPixelSize(PointsToPixels(rnd(12 * scale)));
    plate->setFont(font);
    plate->setCaption(caption);
    const QSize text = plate->captionSize();
    // Dividing by 2.0 keeps the half pixel for rnd to settle.
    plate->moveCaption(QPoint(rnd((area.width() - text.width()) / 2.0) + area.left() - 2,
                              rnd((area.height() - text.height()) / 2.0) + area.top() - 3));
}
