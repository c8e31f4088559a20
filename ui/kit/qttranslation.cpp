#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <cstring>

namespace {

// What Qt's Russian translation of this version leaves in English: the types that the file
// dialog's list gives folders and drives, which Qt moved into a context the translation lacks.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        struct Text {
            const char* source;
            const char16_t* russian;
        };
        static constexpr Text texts[] = {{"Drive", u"Диск"},
                                         {"File", u"Файл"},
                                         {"Folder", u"Папка"},
                                         {"File Folder", u"Папка с файлами"}};
        if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const Text& text : texts) {
            if (std::strcmp(source, text.source) == 0)
                return QString::fromUtf16(text.russian);
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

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
        // Goes with Qt's translation: deleting that deletes it too.
        QCoreApplication::installTranslator(new MissingQtTexts(translator));
        // The language change it posts to every window would only repaint them all: what Qt makes
        // after this speaks Russian, and nothing it made before is shown.
        QCoreApplication::removePostedEvents(nullptr, QEvent::LanguageChange);
        return translator;
    }
    delete translator;
    return nullptr;
}
