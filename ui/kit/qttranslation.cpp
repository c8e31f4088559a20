#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

QString QtTranslationsFolder()
{
#ifdef Q_OS_WIN
    // The system's Qt there would be the one the programs were built with, elsewhere.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

QTranslator* InstallQtTranslation(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // By its full name, not by the locale's languages.
    if (translator->load(QStringLiteral("qtbase_ru.qm"), folder) &&
        QCoreApplication::installTranslator(translator)) {
        // The language change it posts to every window would only repaint them all: what Qt makes
        // after this speaks Russian, and nothing it made before is shown.
        QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
        return translator;
    }
    delete translator;
    return nullptr;
}
