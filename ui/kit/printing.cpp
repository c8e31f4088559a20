#include "printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <stdexcept>

namespace printing {

namespace {

// The module's name without the system's prefix and suffix, and where it lies from the programs'
// folder: beside them on Windows and in a build, in a folder of the libraries once installed
// elsewhere.
const QString ModuleName = QStringLiteral("symptra-printing");

const ModuleFunctions& Module()
{
    static const ModuleFunctions* functions = nullptr;
    if (functions)
        return *functions;
    const QDir programs(QCoreApplication::applicationDirPath());
    // The installed folder is kept as text of its own in the programs, which the installation's
    // test finds there.
    for (const QString& folder :
         {QStringLiteral("."), QString::fromLatin1(SYMPTRA_MODULE_FOLDER)}) {
        // Kept loaded to the end of the process.
        QLibrary library(
            QDir::cleanPath(programs.filePath(folder + QLatin1Char('/') + ModuleName)));
        using Entry = const ModuleFunctions* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(ModuleEntry));
        const ModuleFunctions* found = entry ? entry() : nullptr;
        if (found && found->version == ModuleVersion) {
            functions = found;
            return *functions;
        }
    }
    throw std::runtime_error(
        QStringLiteral("Не найден модуль печати «%1» из этой версии программы. Переустановите "
                       "программу")
            .arg(ModuleName)
            .toStdString());
}

} // namespace

bool PrintersInstalled()
{
    return Module().printersInstalled();
}

Outcome PrintWithDialog(QWidget* parent, const QString& dialogTitle, const Document& document)
{
    return Module().printWithDialog(parent, dialogTitle, document);
}

Outcome PrintToFile(const QString& path, const Document& document)
{
    return Module().printToFile(path, document);
}

} // namespace printing
