#include "fonts.h"

#include "cellfont.h"
#include "rounding.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#ifndef SYMPTRA_TAHOMA_DIR
#error "SYMPTRA_TAHOMA_DIR, the folder of tahoma.ttf and tahomabd.ttf, is not set"
#endif
#ifndef SYMPTRA_CARLITO_DIR
#error "SYMPTRA_CARLITO_DIR, the folder of the Carlito-*.ttf files, is not set"
#endif

namespace {

// Carlito's name is reserved to the original font, so its copy goes by a name of its own.
const QString CalibriCopy = QStringLiteral("Symptra Calibri");

// The cell height of one pixel of character height, by the design's family name, for every
// font registered here.
QHash<QString, double>& CellRatios()
{
    static QHash<QString, double> ratios;
    return ratios;
}

QString Key(const QString& family)
{
    return family.toCaseFolded();
}

bool RegisterCellCopies(const QString& family, const QString& folder, const QStringList& files,
                        const QString& copyFamily)
{
    bool registered = false;
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray original = file.readAll();
        const std::optional<CellMetrics> cell = ReadCellMetrics(original);
        const QByteArray copy = CellCopy(original, copyFamily);
        if (!cell || copy.isEmpty() || QFontDatabase::addApplicationFontFromData(copy) < 0)
            continue;
        CellRatios().insert(Key(family), cell->cellPerPixel());
        registered = true;
    }
    return registered;
}

double CellPerPixel(const QFont& font)
{
    const auto known = CellRatios().constFind(Key(font.family()));
    if (known != CellRatios().constEnd())
        return *known;
    QFont large = font;
    large.setPixelSize(256);
    const QFontMetricsF metrics(large);
    return (metrics.ascent() + metrics.descent()) / 256;
}

} // namespace

void RegisterFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCellCopies(QStringLiteral("Tahoma"), QStringLiteral(SYMPTRA_TAHOMA_DIR),
                       {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}, QString());
    const bool calibri = RegisterCellCopies(
        QStringLiteral("Calibri"), QStringLiteral(SYMPTRA_CARLITO_DIR),
        {QStringLiteral("Carlito-Regular.ttf"), QStringLiteral("Carlito-Bold.ttf"),
         QStringLiteral("Carlito-Italic.ttf"), QStringLiteral("Carlito-BoldItalic.ttf")},
        CalibriCopy);
    QFont::insertSubstitution(QStringLiteral("Calibri"),
                              calibri ? CalibriCopy : QStringLiteral("Carlito"));
}

int PointsToPixels(int points)
{
    // points * 96 / 72, rounded half away from zero
    const int scaled = points * 96;
    return scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
}

int FontPoints(const QFont& font)
{
    const int pixels = font.pixelSize();
    if (pixels <= 0)
        return font.pointSize();
    return (pixels * 72 + 48) / 96;
}

int CellHeight(const QFont& font)
{
    // Qt rounds ascent and descent apiece, as Windows does.
    return QFontMetrics(font).height();
}

QFont FontByHeight(const QString& family, int height, int styles)
{
    QFont font(family);
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (height < 0)
        font.setPixelSize(-height);
    else if (height > 0)
        font.setPixelSize(qMax(1, rnd(height / CellPerPixel(font))));
    return font;
}

QFont FontByPoints(const QString& family, int points, int styles)
{
    return FontByHeight(family, -PointsToPixels(points), styles);
}

QColor ColorFromNumber(unsigned number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}
