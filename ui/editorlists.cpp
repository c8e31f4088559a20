/*
 * Adjusts the texts' condition codes in place when questions or answers change position.
 * Appending, removing or swapping a question only adds, drops or moves codes, while
 * DropBlankQuestions also rewrites them through RenumberedCode, because a code contains an answer
 * position. The two cleanup functions also set the n counters from the vectors; the other
 * functions leave n alone.
 */
#include "editorlists.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t DontCare = -1;

// The code after a question's answers were renumbered; newPosition[a] is -1 for a dropped one.
std::int32_t RenumberedCode(std::int32_t code, const std::vector<int>& newPosition)
{
    const Condition condition = DecodeCondition(code);
    if (condition.mode == ConditionMode::DontCare || condition.answer < 0 ||
        static_cast<std::size_t>(condition.answer) >= newPosition.size())
        return code; // names no answer the question had
    const int position = newPosition[static_cast<std::size_t>(condition.answer)];
    return position < 0 ? DontCare : EncodeCondition(condition.mode, position);
}

} // namespace

bool IsBlank(const std::u16string& s)
{
    return s.empty() || s.front() == u'\0' || s.front() == u' ';
}

void AppendQuestionConditions(textList& texts, std::size_t count)
{
    for (tex& t : texts.texts) {
        // Forces the list to count first, so that the new code lands at index count. With count 3,
        // a list of 1 is padded to 3 and one of 5 is cut to 3; both end up 4 long.
        t.answers.resize(count, DontCare);
        t.answers.push_back(DontCare);
    }
}

void RemoveQuestionConditions(textList& texts, std::size_t position)
{
    for (tex& t : texts.texts) {
        if (position < t.answers.size())
            t.answers.erase(t.answers.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

void SwapQuestionConditions(textList& texts, std::size_t a, std::size_t b, std::size_t count)
{
    for (tex& t : texts.texts) {
        // Padding makes both indexes valid, provided a and b are below count.
        ExtendConditions(t.answers, count);
        std::swap(t.answers[a], t.answers[b]);
    }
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

QuestCleanup DropBlankQuestions(questList& quests, textList& texts)
{
    QuestCleanup result;
    const std::size_t count = quests.questions.size();
    std::vector<bool> kept(count, false);
    std::vector<quest> remaining;
    for (std::size_t i = 0; i < count; ++i) {
        quest& q = quests.questions[i];
        if (IsBlank(q.text)) {
            ++result.droppedQuestions;
            continue;
        }
        kept[i] = true;
        std::vector<int> newPosition(q.answers.size(), -1);
        TArrString answers;
        for (std::size_t a = 0; a < q.answers.size(); ++a) {
            if (IsBlank(q.answers[a]))
                continue;
            // For the answers "A", blank, "C" the map becomes 0, -1, 1, so a code naming position
            // 2 will name position 1.
            newPosition[a] = static_cast<int>(answers.size());
            answers.push_back(std::move(q.answers[a]));
        }
        // Moving strings out does not change the size of q.answers, so a difference means that
        // blanks were skipped.
        if (answers.size() != q.answers.size()) {
            result.droppedAnswers = true;
            for (tex& t : texts.texts) {
                if (i < t.answers.size())
                    t.answers[i] = RenumberedCode(t.answers[i], newPosition);
            }
        }
        q.answers = std::move(answers);
        remaining.push_back(std::move(q));
    }
    // This waits until the loop is over because the renumbering there finds codes by the old
    // question positions. If the second of three questions is dropped, the codes at 0 and 2 remain
    // and become 0 and 1.
    if (result.droppedQuestions > 0) {
        for (tex& t : texts.texts) {
            TArrInt codes;
            for (std::size_t i = 0; i < t.answers.size(); ++i) {
                if (i >= count || kept[i])
                    codes.push_back(t.answers[i]);
            }
            t.answers = std::move(codes);
        }
    }
    quests.questions = std::move(remaining);
    quests.n = static_cast<std::uint8_t>(quests.questions.size());
    return result;
}

std::size_t DropBlankTexts(textList& texts)
{
    const std::size_t before = texts.texts.size();
    std::erase_if(texts.texts, [](const tex& t) { return IsBlank(t.text); });
    texts.n = static_cast<std::uint8_t>(texts.texts.size());
    return before - texts.texts.size();
}
