#pragma once

// What the administrator of another station saves while a station stays open, through the data
// layer as the editor saves: both files replaced together, every text's conditions kept in step
// with the questions, so that every text means what it meant before. Used by the offscreen tests
// and by station_save, the other station of the desktop scenarios.

#include "questionnaire.h"
#include "questionnairefolder.h"

#include <string_view>

enum class StationEdit { QuestionAtTop, QuestionRemoved, AnswerInserted, TextsOnly };

inline constexpr std::u16string_view FirstVisitQuestion = u"Вы пришли на приём впервые?";
inline constexpr std::u16string_view InsertedAnswer = u"Иногда";
inline constexpr std::u16string_view ChangedFirstText = u"Пейте больше воды.";

// QuestionAtTop: "Вы пришли на приём впервые?" (Да;Нет) above the others, "Не важно" for it in
// every text. QuestionRemoved: the first question and its conditions gone. AnswerInserted:
// "Иногда" before the first answer of the first question, its codes moved along. TextsOnly: the
// first text's words changed, the questions as they were.
inline void SaveAsAnotherStation(const QuestionnaireFolder& folder, StationEdit edit)
{
    questList quests;
    ReadQuestList(quests, folder.listFile());
    textList texts;
    ReadTextList(texts, quests.n, folder.textsFile());
    switch (edit) {
    case StationEdit::QuestionAtTop:
        ChangeEntries(quests, [](std::vector<quest>& questions) {
            questions.insert(questions.begin(),
                             quest{std::u16string(FirstVisitQuestion), {u"Да", u"Нет"}});
        });
        for (tex& text : texts.texts)
            text.answers.insert(text.answers.begin(), -1);
        break;
    case StationEdit::QuestionRemoved:
        ChangeEntries(quests,
                      [](std::vector<quest>& questions) { questions.erase(questions.begin()); });
        for (tex& text : texts.texts)
            text.answers.erase(text.answers.begin());
        break;
    case StationEdit::AnswerInserted: {
        TArrString& answers = quests.questions[0].answers;
        answers.insert(answers.begin(), std::u16string(InsertedAnswer));
        for (tex& text : texts.texts) {
            std::int32_t& code = text.answers[0];
            code = code >= 0 ? code + 1 : code <= -2 ? code - 1 : code;
        }
        break;
    }
    case StationEdit::TextsOnly:
        texts.texts[0].text = ChangedFirstText;
        break;
    }
    QuestionnaireSave save;
    save.openList(folder.listFile());
    save.openTexts(folder.textsFile());
    save.commit(quests, texts);
}
