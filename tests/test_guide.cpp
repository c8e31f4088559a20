// The guide's worked examples on the sample questionnaire, read from the guide itself: the texts it
// says a patient is shown are exactly those the program's matching gives for those answers, and
// the conditions it quotes for every text of the sample are the sample's own. A change to the
// sample, to the matching or to the guide that makes them disagree fails here.

#include "listedits.h"
#include "questionnaire.h"
#include "utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::string ReadGuide()
{
    std::ifstream in(SYMPTRA_GUIDE, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \r");
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(" \r") - first + 1));
}

std::vector<std::string> Split(std::string_view s, std::string_view separator)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = s.find(separator, at);
        parts.push_back(Trimmed(s.substr(at, next - at)));
        if (next == std::string_view::npos)
            return parts;
        at = next + separator.size();
    }
}

// The body rows of the table that follows the comment <!-- marker --> in the guide, each as its
// cells; the header row and the row of dashes are left out.
std::vector<Row> TableAfter(const std::string& guide, const std::string& marker)
{
    const std::size_t at = guide.find("<!-- " + marker + " -->");
    if (at == std::string::npos) {
        ADD_FAILURE() << "the guide has no table marked " << marker;
        return {};
    }
    std::vector<Row> rows;
    std::istringstream lines(guide.substr(at));
    std::string line;
    std::getline(lines, line); // the marker
    for (int number = 0; std::getline(lines, line) && Trimmed(line).starts_with("|"); ++number) {
        const std::string row = Trimmed(line);
        if (number >= 2)
            rows.push_back(Split(std::string_view(row).substr(1, row.size() - 2), "|"));
    }
    return rows;
}

// "<word> <number>", as the editor names questions and texts ("Вопрос 3", "Текст 12"): the
// number, or 0 when the words are not that.
int Numbered(std::string_view words, std::string_view word)
{
    const std::string prefix = std::string(word) + " ";
    if (!words.starts_with(prefix) || words.size() == prefix.size())
        return 0;
    int number = 0;
    for (const char c : words.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// «words»: the words, or nothing when they are not in guillemets.
std::optional<std::string> Quoted(std::string_view s)
{
    constexpr std::string_view Open = "«", Close = "»";
    if (!s.starts_with(Open) || !s.ends_with(Close) || s.size() < Open.size() + Close.size())
        return std::nullopt;
    return std::string(s.substr(Open.size(), s.size() - Open.size() - Close.size()));
}

struct Sample {
    questList quests;
    textList texts;
};

Sample ReadSample()
{
    Sample sample;
    ReadQuestList(sample.quests, SYMPTRA_SAMPLES "/List.txt");
    ReadTextList(sample.texts, sample.quests.n, SYMPTRA_SAMPLES "/textsFile.txt");
    return sample;
}

// The position of the answer with these words in question number (counted from 1), or -1.
int AnswerOf(const Sample& sample, int question, const std::string& words)
{
    const TArrString& answers = sample.quests.questions.at(question - 1).answers;
    for (std::size_t a = 0; a < answers.size(); ++a) {
        if (ToUtf8(answers[a]) == words)
            return static_cast<int>(a);
    }
    return -1;
}

// One condition as the guide writes it: "Вопрос 6: Или «Да, даже в покое»", or for the chosen
// answers "Вопрос 1: «39 °C и выше»" (no mode).
struct Named {
    int question = 0;
    std::string mode;
    std::string answer;
};

std::optional<Named> ParseNamed(const std::string& part, bool withMode)
{
    const std::size_t colon = part.find(": ");
    if (colon == std::string::npos)
        return std::nullopt;
    Named named;
    named.question = Numbered(part.substr(0, colon), "Вопрос");
    std::string rest = part.substr(colon + 2);
    if (withMode) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string::npos)
            return std::nullopt;
        named.mode = rest.substr(0, blank);
        rest = rest.substr(blank + 1);
    }
    const std::optional<std::string> answer = Quoted(rest);
    if (named.question == 0 || !answer)
        return std::nullopt;
    named.answer = *answer;
    return named;
}

bool InSample(const Sample& sample, int question)
{
    return question >= 1 && question <= sample.quests.n;
}

TEST(GuideExamples, ShowExactlyTheTextsThatTheProgramShowsForThoseAnswers)
{
    const Sample sample = ReadSample();
    ASSERT_GT(sample.quests.n, 0);
    const std::vector<Row> rows = TableAfter(ReadGuide(), "worked examples");
    EXPECT_GE(rows.size(), 5u) << "the guide's worked examples are gone";
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 3u) << "a row of the worked examples has other columns";
        SCOPED_TRACE("пример " + row[0]);
        // Every question its default answer, the last, except those the row names.
        TArrInt chosen;
        for (const quest& q : sample.quests.questions)
            chosen.push_back(static_cast<int>(q.answers.size()) - 1);
        if (row[1] != "нет") {
            for (const std::string& part : Split(row[1], "; ")) {
                const std::optional<Named> named = ParseNamed(part, false);
                ASSERT_TRUE(named) << "not «Вопрос N: «ответ»»: " << part;
                ASSERT_TRUE(InSample(sample, named->question)) << part;
                const int answer = AnswerOf(sample, named->question, named->answer);
                ASSERT_GE(answer, 0) << "the question has no such answer: " << part;
                chosen[static_cast<std::size_t>(named->question - 1)] = answer;
            }
        }
        std::vector<int> listed;
        for (const std::string& name : Split(row[2], ", ")) {
            listed.push_back(Numbered(name, "Текст"));
            ASSERT_GT(listed.back(), 0) << "not «Текст N»: " << name;
        }
        std::vector<int> shown;
        for (std::size_t k = 0; k < sample.texts.texts.size(); ++k) {
            if (TextMatches(sample.texts.texts[k].answers, chosen, sample.quests.n))
                shown.push_back(static_cast<int>(k) + 1);
        }
        EXPECT_EQ(listed, shown);
    }
}

TEST(GuideExamples, QuoteEveryTextOfTheSampleWithItsConditions)
{
    const Sample sample = ReadSample();
    const std::vector<Row> rows = TableAfter(ReadGuide(), "sample conditions");
    ASSERT_EQ(rows.size(), sample.texts.texts.size()) << "the guide lists other texts";
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        ASSERT_EQ(row.size(), 3u) << "a row of the sample's conditions has other columns";
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(Numbered(row[0], "Текст"), static_cast<int>(k) + 1)
            << "not in the sample's order";
        const tex& t = sample.texts.texts[k];
        EXPECT_TRUE(ToUtf8(t.text).starts_with(row[1])) << "the text does not begin so";

        // What the guide says, question by question, against the codes of the sample.
        std::map<int, std::pair<std::string, std::string>> quoted;
        if (row[2] != "все «Не важно»") {
            for (const std::string& part : Split(row[2], "; ")) {
                const std::optional<Named> named = ParseNamed(part, true);
                ASSERT_TRUE(named) << "not «Вопрос N: И|Или «ответ»»: " << part;
                ASSERT_TRUE(InSample(sample, named->question)) << part;
                EXPECT_TRUE(
                    quoted.emplace(named->question, std::pair{named->mode, named->answer}).second)
                    << "a question named twice: " << part;
            }
        }
        std::map<int, std::pair<std::string, std::string>> actual;
        for (std::size_t j = 0; j < t.answers.size(); ++j) {
            const Condition condition = DecodeCondition(t.answers[j]);
            if (condition.mode == ConditionMode::DontCare)
                continue;
            const TArrString& answers = sample.quests.questions[j].answers;
            ASSERT_LT(static_cast<std::size_t>(condition.answer), answers.size());
            actual.emplace(
                static_cast<int>(j) + 1,
                std::pair{std::string(condition.mode == ConditionMode::And ? "И" : "Или"),
                          ToUtf8(answers[static_cast<std::size_t>(condition.answer)])});
        }
        EXPECT_EQ(quoted, actual);
    }
}

// The guide's pitfalls, on the sample as the guide tells them: what the editor does to the
// conditions when a question is deleted or an answer's line is left empty.
std::size_t AnswerCountOfAll(const questList& quests)
{
    std::size_t count = 0;
    for (const quest& q : quests.questions)
        count += q.answers.size();
    return count;
}

TEST(GuidePitfalls, ATextWhoseOnlyConditionWasOnADeletedQuestionIsShownToEveryone)
{
    Sample sample = ReadSample();
    // "Вопрос 8" (age) deleted: "Текст 4" asked for «Меньше 18 лет» and nothing else.
    DeleteQuestion(sample.quests, sample.texts, 7);
    const TArrInt& text4 = sample.texts.texts[3].answers;
    EXPECT_EQ(text4, TArrInt(sample.quests.questions.size(), -1));
}

TEST(GuidePitfalls, AnAnswerLeftEmptyIsDroppedAtSavingAndTheConditionsFollowTheOthers)
{
    Sample sample = ReadSample();
    const std::size_t answersBefore = AnswerCountOfAll(sample.quests);
    // "Вопрос 3": «Да, с мокротой» left as an empty line, then "Применить".
    sample.quests.questions[2].answers[0].clear();
    DropBlankQuestions(sample.quests, sample.texts);
    ASSERT_EQ(AnswerCountOfAll(sample.quests), answersBefore - 1);
    const auto conditionOnQuestion3 = [&sample](int text) {
        return DecodeCondition(sample.texts.texts[static_cast<std::size_t>(text - 1)].answers[2]);
    };
    const auto answerOfQuestion3 = [&sample](int answer) {
        return ToUtf8(sample.quests.questions[2].answers.at(static_cast<std::size_t>(answer)));
    };
    // "Текст 12" still asks for «Да, сухой».
    EXPECT_EQ(conditionOnQuestion3(12).mode, ConditionMode::And);
    EXPECT_EQ(answerOfQuestion3(conditionOnQuestion3(12).answer), "Да, сухой");
    // "Текст 11" asked for the answer dropped: no patient is shown it any more.
    EXPECT_EQ(conditionOnQuestion3(11), (Condition{ConditionMode::And, NoAnswer}));
    // "Текст 8" keeps its "Или" on question 1, and question 3 no longer matters to it.
    EXPECT_EQ(conditionOnQuestion3(8).mode, ConditionMode::DontCare);
    EXPECT_EQ(DecodeCondition(sample.texts.texts[7].answers[0]).mode, ConditionMode::Or);
}

} // namespace
