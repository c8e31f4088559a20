#pragma once

// The editor's in-memory lists kept in step with each other: every text holds one condition code
// per question, in question order, and a code names an answer by its position. Whatever moves a
// question or an answer moves the codes that refer to it.

#include "questionnaire.h"

#include <cstddef>

// Empty, or its first character is code 0 or a blank; only the first character counts.
bool IsBlank(const std::u16string& s);

// Every text gets "Не важно" for a question appended after the first count questions.
void AppendQuestionConditions(textList& texts, std::size_t count);
// Removes every text's code for the question at position (a list too short to hold it is left).
void RemoveQuestionConditions(textList& texts, std::size_t position);
// Exchanges every text's codes for the questions at positions a and b of count questions.
void SwapQuestionConditions(textList& texts, std::size_t a, std::size_t b, std::size_t count);
// A list shorter than count gets "Не важно" for the questions it lacks; a longer one is kept.
void ExtendConditions(TArrInt& codes, std::size_t count);
// Every list exactly count codes long, the missing ones "Не важно".
void FitConditions(textList& texts, std::size_t count);

struct QuestCleanup {
    std::size_t droppedQuestions = 0;
    bool droppedAnswers = false;
};
// Drops blank questions, and blank answers of the questions kept. The codes of a dropped
// question go; a code naming a kept answer follows it to its new position, and one naming a
// dropped answer becomes "Не важно".
QuestCleanup DropBlankQuestions(questList& quests, textList& texts);
// Drops blank texts; returns how many.
std::size_t DropBlankTexts(textList& texts);
