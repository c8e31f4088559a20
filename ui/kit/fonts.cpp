#include "fonts.h"

#include "fontcells.h"
#include "rounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

namespace {

// The cell height of one pixel of character height, by the design's family name, for every
// font the program registered itself.
QHash<QString, double>& CellRatios()
{
    static QHash<QString, double> ratios;
    return ratios;
}

QString Key(const QString& family)
{
    return family.toCaseFolded();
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

void RememberCellPerPixel(const QString& family, double cellPerPixel)
{
    CellRatios().insert(Key(family), cellPerPixel);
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
#ifdef Q_OS_WIN
    // GDI's metrics at every DPI: with the default hinting Qt measures with DirectWrite once the
    // screen is scaled, which takes a font's typographic ascent where it asks for it (Wine's
    // Tahoma does: its cell shrinks from 1.21 to 0.97 of the pixel size at 144 DPI).
    font.setHintingPreference(QFont::PreferFullHinting);
#endif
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
