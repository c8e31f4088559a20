#include "fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

const char* const TahomaFolder = "/usr/share/wine/fonts";

} // namespace

void RegisterFonts()
{
    const QDir folder(QString::fromLatin1(TahomaFolder));
    for (const QString& name : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
        if (folder.exists(name))
            QFontDatabase::addApplicationFont(folder.filePath(name));
    }
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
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

QFont FontByHeight(const QString& family, int height, int styles)
{
    QFont font(family);
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: find the character height whose ascent plus descent gives it.
        font.setPixelSize(100);
        const QFontMetricsF metrics(font);
        const double cellPerPixel = (metrics.ascent() + metrics.descent()) / 100.0;
        font.setPixelSize(qMax(1, qRound(height / cellPerPixel)));
    }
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
