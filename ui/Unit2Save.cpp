// "Применить": blank entries are dropped from memory, then both files are replaced together.

#include "Unit2.h"

#include "kit/editcombo.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "listedits.h"

namespace {

QString PartlyReadQuestion(const QStringList& files)
{
    const QString read = files.size() == 1
                             ? QStringLiteral("Файл %1 прочитан не полностью.").arg(files.first())
                             : QStringLiteral("Файлы %1 прочитаны не полностью.")
                                   .arg(files.join(QStringLiteral(" и ")));
    return read + QStringLiteral(" Если сохранить, непрочитанная часть будет потеряна. Сохранить?");
}

const QString ChangedQuestion =
    QStringLiteral("Опросник изменён на другом компьютере после того, как вы открыли его здесь. "
                   "Заменить его вашими изменениями?");

} // namespace

void TForm2::Button5Click(QObject*)
{
    // Each question at most once, the stronger first. Another station's save would be lost
    // whole, and once the files changed, what the last loading left unread is no longer what
    // lies there: replacing the changed questionnaire covers it. Asked before anything is
    // cleaned, so that "Нет" leaves memory and the window exactly as they were.
    if (changedSinceLoading()) {
        if (AskYesNo(ChangedQuestion))
            saveBoth(std::nullopt);
        return;
    }
    // What the last loading could not read is not in memory: saving would lose it for good.
    if (!unreadFiles_.isEmpty() && !AskYesNo(PartlyReadQuestion(unreadFiles_)))
        return;
    try {
        saveBoth(loaded_);
    } catch (const QuestionnaireChanged&) {
        // Another station saved between the look above and this save; the save wrote nothing,
        // and memory lost only the blank entries that every save drops.
        if (AskYesNo(ChangedQuestion))
            saveBoth(std::nullopt);
    }
}

bool TForm2::changedSinceLoading() const
{
    return !Unchanged(loaded_.list, ContentOf(folder_.listFile())) ||
           !Unchanged(loaded_.texts, ContentOf(folder_.textsFile()));
}

void TForm2::saveBoth(const std::optional<PairContent>& expected)
{
    // Neither file changes unless both can be written; memory is cleaned step by step as far as
    // the save got.
    QuestionnaireSave save;
    if (expected)
        save.expect(*expected);
    save.openList(folder_.listFile());
    CleanQuests(EditQuests);
    save.openTexts(folder_.textsFile());
    CleanTexts(EditTexts);
    // The readers take one code per question; a list of any other length would shift every
    // later text.
    FitConditions(EditTexts, EditQuests.questions.size());
    // Both files now hold what memory holds: the next save replaces them without asking.
    loaded_ = save.commit(EditQuests, EditTexts);
    unreadFiles_.clear();
}

void TForm2::CleanQuests(questList& list)
{
    const QuestCleanup cleanup = DropBlankQuestions(list, EditTexts);
    for (std::size_t i = 0; i < cleanup.droppedQuestions && Questions->count() > 0; ++i)
        Questions->removeItem(Questions->count() - 1);
    if (cleanup.droppedQuestions > 0)
        Questions->setFieldText(QStringLiteral("Вопросы"));
    // The memo and the remembered question follow the question they showed, so that confirming
    // right after the save neither writes over another question nor brings back what was dropped.
    if (EditedQuestion < cleanup.newPosition.size()) {
        const std::size_t edited = EditedQuestion;
        const int moved = cleanup.newPosition[edited];
        if (moved < 0) {
            EditedQuestion = NoQuestion;
            ViewText->clearLines();
        } else {
            EditedQuestion = static_cast<std::uint8_t>(moved);
            if (cleanup.answersChanged[edited])
                cleanMemoAnswers();
        }
    }
    // The list names the question the memo shows, so that an edit typed into the memo after the
    // save is stored in it; an empty memo shows none.
    if (cleanup.droppedQuestions > 0 && EditedQuestion < EditQuests.questions.size() &&
        ViewText->lineCount() > 0)
        Questions->selectItem(EditedQuestion);
    // Rows built for the old questions would store their codes at the wrong places.
    const int shown = selectedText();
    if ((cleanup.droppedQuestions > 0 || cleanup.droppedAnswers) && !CondRows.empty() && shown >= 0)
        buildCondRows(EditTexts.texts[static_cast<std::size_t>(shown)]);
}

void TForm2::CleanTexts(textList& list)
{
    const std::size_t dropped = DropBlankTexts(list);
    for (std::size_t i = 0; i < dropped; ++i) {
        if (Texts->count() > 0)
            Texts->removeItem(Texts->count() - 1);
        Texts->setFieldText(QStringLiteral("Тексты"));
        FreeCondRows(CondRows, ConfirmButton);
    }
}
