#pragma once

// The working folder of a window benchmark, and the largest question list the files can hold.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace bench {

constexpr int Count = 255;  // questions and texts: the one-byte counts
constexpr int Answers = 10; // answers per question

inline void WriteFile(const QString& name, const QStringList& lines)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(name));
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\r\n");
}

inline QStringList AnswerItems(int question)
{
    QStringList answers;
    for (int a = 0; a < Answers; ++a)
        answers << QStringLiteral("Ответ %1 на вопрос %2").arg(a + 1).arg(question + 1);
    return answers;
}

inline QString QuestionText(int question)
{
    return QStringLiteral("Вопрос номер %1: как вы себя чувствуете сегодня утром?")
        .arg(question + 1);
}

// Makes a temporary folder the current one for as long as it lives.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // List.txt with Count questions of Answers answers each.
    static void WriteLargeQuestionList()
    {
        QStringList list{QString::number(Count)};
        for (int q = 0; q < Count; ++q)
            list << QuestionText(q) << AnswerItems(q).join(QLatin1Char(';'));
        WriteFile(QStringLiteral("List.txt"), list);
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace bench
