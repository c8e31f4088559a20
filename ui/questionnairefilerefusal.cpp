#include "questionnairefilerefusal.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const char16_t* const QuestionnaireFiles[] = {u"List.txt", u"textsFile.txt", u"about.txt",
                                              u"button.png"};

fs::path PathOf(const QString& path)
{
    return fs::path(path.toStdU16String());
}

// Where writing at path ends up: symbolic links followed, as far as they lead (a link to a file
// not yet there leads to its name).
fs::path Destination(const QString& path)
{
    std::error_code error;
    fs::path destination = fs::absolute(PathOf(path), error);
    for (int hop = 0; hop < 40 && fs::is_symlink(destination, error); ++hop) {
        const fs::path target = fs::read_symlink(destination, error);
        if (error)
            break;
        destination = (destination.parent_path() / target).lexically_normal();
    }
    return destination;
}

bool Same(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

// Compared whatever the case: a folder on a file share may not tell cases apart, and refusing
// "list.txt" beside "List.txt" costs nothing where it does.
bool IsQuestionnaireName(const QString& name)
{
    for (const char16_t* file : QuestionnaireFiles)
        if (name.compare(QString::fromStdU16String(file), Qt::CaseInsensitive) == 0)
            return true;
    // A save's marker (".symptra-save"), its lock and its temporary files
    // (".List.txt.symptra-<tag>.tmp") are hidden names with ".symptra-" in them.
    return name.startsWith(QLatin1Char('.')) &&
           name.contains(QLatin1String(".symptra-"), Qt::CaseInsensitive);
}

} // namespace

QString QuestionnaireFileRefusal(const QString& path, const QuestionnaireFolder& folder)
{
    std::error_code error;
    const fs::path questionnaireFolder = fs::absolute(folder.listFile(), error).parent_path();
    const fs::path destination = Destination(path);
    bool refused =
        Same(destination.parent_path(), questionnaireFolder) &&
        IsQuestionnaireName(QString::fromStdU16String(destination.filename().u16string()));
    for (const char16_t* file : QuestionnaireFiles)
        refused = refused || Same(destination, folder.file(file));
    if (!refused)
        return QString();
    return QStringLiteral("Файл «%1» — файл опросника, его нельзя заменить. Выберите другое имя")
        .arg(QDir::toNativeSeparators(path));
}
