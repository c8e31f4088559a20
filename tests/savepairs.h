#pragma once

// Two questionnaires as large as the files allow (255 questions of 20 answers, 255 texts with a
// code for every question), different in every line, for the tests that kill a save half-way:
// whatever is found afterwards must be one of the two whole.

#include "questionnaire.h"

#include <string>

inline std::u16string Numbered(const std::u16string& stem, int i)
{
    std::u16string s = stem;
    for (const char c : std::to_string(i))
        s += static_cast<char16_t>(c);
    return s;
}

// pair 0 or 1.
inline questList BigQuests(int pair)
{
    questList list;
    const std::u16string stem = pair == 0 ? u"Вопрос А " : u"Вопрос Б ";
    for (int i = 0; i < 255; ++i) {
        quest q{Numbered(stem, i), {}};
        for (int a = 0; a < 20; ++a)
            q.answers.push_back(Numbered(pair == 0 ? u"ответ а" : u"ответ б", i * 20 + a));
        list.questions.push_back(q);
    }
    list.n = 255;
    return list;
}

inline textList BigTexts(int pair)
{
    textList list;
    for (int k = 0; k < 255; ++k) {
        tex t{Numbered(pair == 0 ? u"Рекомендация А " : u"Рекомендация Б ", k), {}};
        for (int j = 0; j < 255; ++j)
            t.answers.push_back(pair == 0 ? (k + j) % 23 - 3 : -((k * j) % 21) - 1);
        list.texts.push_back(t);
    }
    list.n = 255;
    return list;
}

inline void SavePair(const std::filesystem::path& folder, const questList& quests,
                     const textList& texts)
{
    QuestionnaireSave save;
    save.openList(folder / "List.txt");
    save.openTexts(folder / "textsFile.txt");
    save.commit(quests, texts);
}
