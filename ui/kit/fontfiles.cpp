// The design's fonts where the system has neither Tahoma nor Calibri, or does not measure them
// as the design does: cell copies registered from the build's font folders. Windows' own
// platform measures the system's fonts as the design does and needs none, unless the build says
// otherwise (SYMPTRA_FONT_FILES).
#include "fonts.h"

#include "cellfont.h"
#include "fontcells.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#ifndef SYMPTRA_TAHOMA_DIR
#error "SYMPTRA_TAHOMA_DIR, the folder of tahoma.ttf and tahomabd.ttf, is not set"
#endif
#ifndef SYMPTRA_CARLITO_DIR
#error "SYMPTRA_CARLITO_DIR, the folder of the Carlito-*.ttf files, is not set"
#endif
#ifndef SYMPTRA_FONT_FILES
#error "SYMPTRA_FONT_FILES (1: the cell copies under every platform) is not set"
#endif

namespace {

// Carlito's name is reserved to the original font, so its copy goes by a name of its own.
const QString CalibriCopy = QStringLiteral("Symptra Calibri");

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
        RememberCellPerPixel(family, cell->cellPerPixel());
        registered = true;
    }
    return registered;
}

} // namespace

void RegisterFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!SYMPTRA_FONT_FILES && QGuiApplication::platformName() == QLatin1String("windows"))
        return;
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
