// The question page of the editor: a question shown in the memo, its text on the first line and
// one answer on each further line; confirmed back, added, deleted and exchanged.

#include "Unit2.h"

#include "editoritems.h"
#include "kit/editcombo.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "listedits.h"
#include "strtoint.h"

#include <QLineEdit>

#include <cstdint>

namespace {

// Shown lines end in LF CR; stored lines lose every CR and LF.
const QString ShownLineEnd = QStringLiteral("\n\r");

std::u16string StoredLine(QString line)
{
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));
    return ToU16(line);
}

} // namespace

void TForm2::QuestionsChange(QObject*)
{
    const int selected = Questions->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= EditQuests.questions.size())
        return;
    showQuestion(EditQuests.questions[static_cast<std::size_t>(selected)]);
}

void TForm2::showQuestion(const quest& q)
{
    QStringList lines;
    lines.reserve(static_cast<int>(q.answers.size()) + 1);
    lines.append(ToQString(q.text) + ShownLineEnd);
    for (const std::u16string& answer : q.answers)
        lines.append(ToQString(answer) + ShownLineEnd);
    ViewText->setLines(lines);
}

void TForm2::cleanMemoAnswers()
{
    const QStringList lines = ViewText->lines();
    if (lines.size() < 2)
        return;
    quest shown{StoredLine(lines.first()), {}};
    for (int i = 1; i < lines.size(); ++i)
        shown.answers.push_back(StoredLine(lines.at(i)));
    CleanAnswers(shown.answers);
    showQuestion(shown);
}

void TForm2::ViewTextEnter(QObject*)
{
    const int selected = Questions->currentIndex();
    EditedQuestion = selected >= 0 ? static_cast<std::uint8_t>(selected) : NoQuestion;
}

void TForm2::ViewTextExit(QObject*)
{
    if (EditedQuestion == NoQuestion)
        return;
    const QStringList lines = ViewText->lines();
    if (lines.size() < 3) {
        DelClick(Questions);
        return;
    }
    if (EditedQuestion >= EditQuests.questions.size())
        return;
    if (static_cast<std::size_t>(lines.size() - 1) > MaxEntries) {
        ShowMessage(QStringLiteral("У вопроса может быть не больше 255 ответов."));
        return;
    }
    // The answers are stored joined by ";": one inside an answer would split it in two.
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1Char(';'))) {
            ShowMessage(QStringLiteral("Ответ не может содержать точку с запятой."));
            return;
        }
    }
    quest& q = EditQuests.questions[EditedQuestion];
    q.text = StoredLine(lines.first());
    q.answers.clear();
    for (int i = 1; i < lines.size(); ++i)
        q.answers.push_back(StoredLine(lines.at(i)));
}

void TForm2::AddClick(QObject*)
{
    if (!AddQuestion(EditQuests, EditTexts)) {
        ShowMessage(QStringLiteral("В опроснике может быть не больше 255 вопросов."));
        return;
    }
    Questions->addItem(ItemName(QStringLiteral("Вопрос "), EditQuests.n - 1));
    Questions->selectItem(Questions->count() - 1);
    if (ViewText->lineCount() > 1)
        ViewText->clearLines();
}

void TForm2::DelClick(QObject*)
{
    const int selected = Questions->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= EditQuests.questions.size())
        return;
    const auto position = static_cast<std::size_t>(selected);
    DeleteQuestion(EditQuests, EditTexts, position);
    // The remembered question moves down with the questions after the deleted one, so that the
    // memo's content never lands on another question; the deleted one is remembered no more.
    if (EditedQuestion == position)
        EditedQuestion = NoQuestion;
    else if (EditedQuestion != NoQuestion && EditedQuestion > position)
        --EditedQuestion;
    Questions->removeItem(Questions->count() - 1);
    Questions->setFieldText(QStringLiteral("Вопросы"));
    ViewText->clearLines();
}

void TForm2::ChangClick(QObject*)
{
    // Question numbers as the user counts them, from 1; wide enough for any 32-bit number.
    const std::int64_t a = std::int64_t{StrToInt(ToU16(Edit1->text()))} - 1;
    const std::int64_t b = std::int64_t{StrToInt(ToU16(Edit2->text()))} - 1;
    const auto count = static_cast<std::int64_t>(EditQuests.questions.size());
    if (a >= 0 && b >= 0 && a < count && b < count) {
        SwapQuestions(EditQuests, EditTexts, static_cast<std::size_t>(a),
                      static_cast<std::size_t>(b));
        QuestionsChange(Questions);
    }
    Edit1->clear();
    Edit2->clear();
}

void TForm2::Edit1KeyPress(QObject*, QChar& key)
{
    const char16_t code = key.unicode();
    if (code == 8 || code == 13 || (code >= u'0' && code <= u'9'))
        return;
    key = QChar();
}
