// The design's fonts where the system has neither Tahoma nor Calibri, or does not measure them
// as the design does: cell copies made from the build's font folders when the program is built
// (cellcopytool.cpp) and compiled in.
#include "fonts.h"

#include "cellfont.h"
#include "fontcells.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void RegisterCellCopyResource()
{
    static bool done = false;
    if (!done)
        Q_INIT_RESOURCE(cellfonts);
    done = true;
}

namespace {

// Registers the cell copies of one of the design's families that the build made, and gives the
// family they carry; an empty one when there are none.
QString RegisterCellCopies(const QString& family, const QStringList& files)
{
    QString copyFamily;
    for (const QString& name : files) {
        // Compiled in uncompressed, the copy is read where it lies.
        const QByteArray copy = QResource(QStringLiteral(":/cellfonts/") + name).uncompressedData();
        const std::optional<CellMetrics> cell = ReadCellMetrics(copy);
        const int id = cell ? QFontDatabase::addApplicationFontFromData(copy) : -1;
        if (id < 0)
            continue;
        RememberCellPerPixel(family, cell->cellPerPixel());
        copyFamily = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return copyFamily;
}

} // namespace

void RegisterFont(DesignFamily family)
{
    static bool done[2] = {};
    bool& registered = done[family == DesignFamily::Calibri];
    if (registered)
        return;
    registered = true;
    // Under Windows' own platform the system's Tahoma and Calibri are the design's. Qt's other
    // platforms on Windows (offscreen) read no system font at all.
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return;
    RegisterCellCopyResource();
    if (family == DesignFamily::Tahoma) {
        RegisterCellCopies(QStringLiteral("Tahoma"),
                           {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")});
        return;
    }
    const QString calibri = RegisterCellCopies(
        QStringLiteral("Calibri"),
        {QStringLiteral("Carlito-Regular.ttf"), QStringLiteral("Carlito-Bold.ttf"),
         QStringLiteral("Carlito-Italic.ttf"), QStringLiteral("Carlito-BoldItalic.ttf")});
    QFont::insertSubstitution(QStringLiteral("Calibri"),
                              calibri.isEmpty() ? QStringLiteral("Carlito") : calibri);
}

void RegisterFonts()
{
    RegisterFont(DesignFamily::Tahoma);
    RegisterFont(DesignFamily::Calibri);
}
