#include "listedits.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t DontCare = -1;

// Renumbers a code after its question's answers were cleaned; newPosition[a] is -1 for a dropped
// answer. Returns true when the code named a dropped answer: an "И" code then names NoAnswer, an
// "Или" code is left for SettleLostOrCodes.
bool RenumberCode(std::int32_t& code, const std::vector<int>& newPosition)
{
    const Condition condition = DecodeCondition(code);
    if (condition.mode == ConditionMode::DontCare || condition.answer < 0 ||
        static_cast<std::size_t>(condition.answer) >= newPosition.size())
        return false; // names no answer the question had
    const int position = newPosition[static_cast<std::size_t>(condition.answer)];
    if (position >= 0) {
        code = EncodeCondition(condition.mode, position);
        return false;
    }
    if (condition.mode == ConditionMode::And)
        code = EncodeCondition(ConditionMode::And, NoAnswer);
    return true;
}

// An "Или" code whose answer was dropped could only be met by that answer. Another "Или" code of
// the text on a kept question makes it superfluous; without one it must still keep the text from
// matching, as it did for every answer that is left.
void SettleLostOrCodes(TArrInt& codes, const std::vector<std::size_t>& lost,
                       const std::vector<int>& newQuestionPosition)
{
    if (lost.empty())
        return;
    bool otherOrCode = false;
    for (std::size_t i = 0; i < codes.size() && i < newQuestionPosition.size(); ++i) {
        if (newQuestionPosition[i] >= 0 && codes[i] <= -2 &&
            std::find(lost.begin(), lost.end(), i) == lost.end())
            otherOrCode = true;
    }
    for (const std::size_t i : lost)
        codes[i] = DontCare;
    if (!otherOrCode)
        codes[lost.front()] = EncodeCondition(ConditionMode::Or, NoAnswer);
}

} // namespace

bool IsBlank(const std::u16string& s)
{
    return s.empty() || s.front() == u'\0' || s.front() == u' ';
}

bool AddQuestion(questList& quests, textList& texts)
{
    if (quests.questions.size() >= MaxEntries)
        return false;
    const std::size_t count = quests.questions.size();
    for (tex& t : texts.texts) {
        // A list that lacks codes for earlier questions gets them first, so that the new code
        // stands at the new question's position.
        t.answers.resize(count, DontCare);
        t.answers.push_back(DontCare);
    }
    ChangeEntries(quests, [](std::vector<quest>& questions) {
        questions.push_back(quest{u" ", {}});
    });
    return true;
}

void DeleteQuestion(questList& quests, textList& texts, std::size_t position)
{
    if (position >= quests.questions.size())
        return;
    ChangeEntries(quests, [position](std::vector<quest>& questions) {
        questions.erase(questions.begin() + static_cast<std::ptrdiff_t>(position));
    });
    for (tex& t : texts.texts) {
        if (position < t.answers.size())
            t.answers.erase(t.answers.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

void SwapQuestions(questList& quests, textList& texts, std::size_t a, std::size_t b)
{
    const std::size_t count = quests.questions.size();
    if (a >= count || b >= count)
        return;
    std::swap(quests.questions[a], quests.questions[b]);
    for (tex& t : texts.texts) {
        ExtendConditions(t.answers, count);
        std::swap(t.answers[a], t.answers[b]);
    }
}

bool AddText(textList& texts, std::size_t questionCount)
{
    if (texts.texts.size() >= MaxEntries)
        return false;
    ChangeEntries(texts, [questionCount](std::vector<tex>& entries) {
        entries.push_back(tex{u"", TArrInt(questionCount, 0)});
    });
    return true;
}

void DeleteText(textList& texts, std::size_t position)
{
    if (position >= texts.texts.size())
        return;
    ChangeEntries(texts, [position](std::vector<tex>& entries) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    });
}

void ExtendConditions(TArrInt& codes, std::size_t count)
{
    if (codes.size() < count)
        codes.resize(count, DontCare);
}

void FitConditions(textList& texts, std::size_t count)
{
    for (tex& t : texts.texts)
        t.answers.resize(count, DontCare);
}

std::vector<int> CleanAnswers(TArrString& answers)
{
    std::vector<int> newPosition(answers.size(), -1);
    TArrString kept;
    for (std::size_t a = 0; a < answers.size(); ++a) {
        if (IsBlank(answers[a]))
            continue;
        newPosition[a] = static_cast<int>(kept.size());
        kept.push_back(std::move(answers[a]));
    }
    if (kept.empty() && !answers.empty()) {
        kept.emplace_back();
        newPosition.back() = 0;
    }
    answers = std::move(kept);
    return newPosition;
}

QuestCleanup DropBlankQuestions(questList& quests, textList& texts)
{
    QuestCleanup result;
    const std::size_t count = quests.questions.size();
    result.newPosition.assign(count, -1);
    result.answersChanged.assign(count, false);
    // For every text, the questions whose "Или" code named a dropped answer.
    std::vector<std::vector<std::size_t>> lostOrCodes(texts.texts.size());
    std::vector<quest> remaining;
    for (std::size_t i = 0; i < count; ++i) {
        quest& q = quests.questions[i];
        if (IsBlank(q.text)) {
            ++result.droppedQuestions;
            continue;
        }
        result.newPosition[i] = static_cast<int>(remaining.size());
        const TArrString before = q.answers;
        const std::vector<int> newPosition = CleanAnswers(q.answers);
        if (q.answers != before) {
            result.droppedAnswers = true;
            result.answersChanged[i] = true;
            for (std::size_t k = 0; k < texts.texts.size(); ++k) {
                TArrInt& codes = texts.texts[k].answers;
                if (i < codes.size() && RenumberCode(codes[i], newPosition) && codes[i] <= -2)
                    lostOrCodes[k].push_back(i);
            }
        }
        remaining.push_back(std::move(q));
    }
    for (std::size_t k = 0; k < texts.texts.size(); ++k)
        SettleLostOrCodes(texts.texts[k].answers, lostOrCodes[k], result.newPosition);
    if (result.droppedQuestions > 0) {
        for (tex& t : texts.texts) {
            TArrInt codes;
            for (std::size_t i = 0; i < t.answers.size(); ++i) {
                if (i >= count || result.newPosition[i] >= 0)
                    codes.push_back(t.answers[i]);
            }
            t.answers = std::move(codes);
        }
    }
    ChangeEntries(
        quests, [&remaining](std::vector<quest>& questions) { questions = std::move(remaining); });
    return result;
}

std::size_t DropBlankTexts(textList& texts)
{
    std::size_t dropped = 0;
    ChangeEntries(texts, [&dropped](std::vector<tex>& entries) {
        dropped = std::erase_if(entries, [](const tex& t) { return IsBlank(t.text); });
    });
    return dropped;
}
