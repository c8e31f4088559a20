// What the writers refuse because the files would give it back differently.

#include "questionnaire.h"

#include <stdexcept>
#include <string>

// True for an empty value too; one CR, LF or 0x1A (Ctrl-Z) anywhere is enough to refuse.
bool IsOneLine(std::u16string_view value)
{
    return value.find_first_of(u"\r\n\x1a") == std::u16string_view::npos;
}

// Stops at the first problem by throwing and leaves the list untouched: length_error for too many
// entries, invalid_argument for text that cannot be stored. An empty list passes.
void CheckQuestListWritable(const questList& list)
{
    // More than 255 of either would not survive the one-byte counts.
    if (list.questions.size() > MaxEntries)
        throw std::length_error("Больше 255 вопросов");
    for (std::size_t k = 0; k < list.questions.size(); ++k) {
        const quest& q = list.questions[k];
        const std::string question = "Вопрос " + std::to_string(k + 1);
        if (q.answers.size() > MaxEntries)
            throw std::length_error("Больше 255 ответов у одного вопроса");
        if (!IsOneLine(q.text))
            throw std::invalid_argument(question + ": " + NotOneLine);
        for (const std::u16string& answer : q.answers) {
            if (!IsOneLine(answer))
                throw std::invalid_argument(question + ": " + NotOneLine);
            // Answers share one line separated by semicolons, so a single answer "a;b" would be
            // read back as two, "a" and "b". The question's text has its own line and may contain
            // one.
            if (answer.find(u';') != std::u16string::npos)
                throw std::invalid_argument(question +
                                            ": ответ не может содержать точку с запятой");
        }
    }
}

void CheckTextListWritable(const textList& list)
{
    if (list.texts.size() > MaxEntries)
        throw std::length_error("Больше 255 текстов");
    for (std::size_t k = 0; k < list.texts.size(); ++k) {
        if (!IsOneLine(list.texts[k].text))
            throw std::invalid_argument("Текст " + std::to_string(k + 1) + ": " + NotOneLine);
    }
}

// Both lists are checked alone first, then against each other: each text needs exactly one code
// per question. With 3 questions, a first text holding 2 codes is refused as "Текст 1: условий 2,
// а вопросов 3".
void CheckQuestionnaireWritable(const questList& quests, const textList& texts)
{
    CheckQuestListWritable(quests);
    CheckTextListWritable(texts);
    const std::size_t questions = quests.questions.size();
    for (std::size_t k = 0; k < texts.texts.size(); ++k) {
        const std::size_t codes = texts.texts[k].answers.size();
        if (codes != questions)
            throw std::invalid_argument("Текст " + std::to_string(k + 1) + ": условий " +
                                        std::to_string(codes) + ", а вопросов " +
                                        std::to_string(questions));
    }
}
