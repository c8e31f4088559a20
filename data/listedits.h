#pragma once

// The editor's edits of both lists, kept in step with each other: every text holds one condition
// code per question, in question order, and a code names an answer by its position. Whatever
// moves a question or an answer moves the codes that refer to it, so that a save without edits
// shows every text for the same answers as before.

#include "questionnaire.h"

#include <cstddef>
#include <string>
#include <vector>

// Empty, or its first character is code 0 or a blank; only the first character counts.
bool IsBlank(const std::u16string& s);

// Appends a question whose text is a single blank (dropped when saving unless it is written over)
// and that has no answers; every text gets "Не важно" for it. A list of 255 questions is full:
// false, and nothing changes.
bool AddQuestion(questList& quests, textList& texts);
// Removes the question at position and every text's code for it (a code list too short to hold
// one is left). Nothing happens for a position the list does not have.
void DeleteQuestion(questList& quests, textList& texts, std::size_t position);
// Exchanges the questions at positions a and b, and in every text their two codes; a code list
// too short for them first gets "Не важно" for the questions it lacks. Nothing happens unless both
// positions are in the list.
void SwapQuestions(questList& quests, textList& texts, std::size_t a, std::size_t b);

// Appends an empty text that asks for the first answer of every one of questionCount questions.
// A list of 255 texts is full: false, and nothing changes.
bool AddText(textList& texts, std::size_t questionCount);
// Removes the text at position; nothing for a position the list does not have.
void DeleteText(textList& texts, std::size_t position);

// A list shorter than count gets "Не важно" for the questions it lacks; a longer one is kept.
void ExtendConditions(TArrInt& codes, std::size_t count);
// Every list exactly count codes long, the missing ones "Не важно".
void FitConditions(textList& texts, std::size_t count);

// An answer position no question has (a question holds at most 255 answers, 0 to 254): the
// answer of a condition that can never be met.
inline constexpr int NoAnswer = 255;

// Drops a question's blank answers, the others keeping their order. When every answer is blank,
// one empty answer stays: an empty answers line reads back as one anyway, and it stands for the
// last answer, the one the question page chooses by default. Returns the new position of every
// answer, -1 for one dropped.
std::vector<int> CleanAnswers(TArrString& answers);

struct QuestCleanup {
    std::size_t droppedQuestions = 0;
    bool droppedAnswers = false;
    // For every question before the cleanup: its position after it, -1 when it was dropped.
    std::vector<int> newPosition;
    // For every question before the cleanup: whether its answers changed.
    std::vector<bool> answersChanged;
};
// Drops blank questions, and blank answers of the questions kept (CleanAnswers). The codes of a
// dropped question go; a code naming a kept answer follows it. A code naming a dropped answer
// keeps what it meant for the answers that are left: "И" can no longer be met (NoAnswer); "Или"
// turns "Не важно" when the text keeps another "Или" code, and otherwise can no longer be met.
QuestCleanup DropBlankQuestions(questList& quests, textList& texts);
// Drops blank texts; returns how many.
std::size_t DropBlankTexts(textList& texts);
