// Which texts a set of chosen answers brings up, and the condition codes the editor shows.

#include "questionnaire.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the rule that decides whether a text matches a set of chosen answers, and the integer
// codes for its conditions. Each MatchCase row goes through TextMatches, and each CodeCase row is
// encoded and its code decoded again. A code of 0 or more is an And on that answer, -1 is don't
// care, and -2 or lower is an Or on answer -2 - code, so -4 means answer 2. A text matches when
// every And holds and, if there are Ors, at least one holds.
struct MatchCase {
    const char* name;
    TArrInt conditions;
    TArrInt chosen;
    int n;
    bool matches;
};

// GoogleTest finds this overload through the namespace of MatchCase and prints the row's name on
// failure instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const MatchCase& c)
{
    return out << c.name;
}

class Matching : public testing::TestWithParam<MatchCase> {};

TEST_P(Matching, DecidesAsTheRuleSays)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(TextMatches(c.conditions, c.chosen, c.n), c.matches);
}

// Three questions of three answers each; chosen: first, third, second answer.
const TArrInt Chosen{0, 2, 1};

// In OrAndAndMet, -3 asks for answer 1 and misses the chosen 0, -4 asks for 2 and hits, and the
// And code 1 equals the chosen 1. OrMetAndNot shows that a met Or cannot make up for a failed And.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Matching,
    testing::Values(MatchCase{"AllDontCare", {-1, -1, -1}, Chosen, 3, true},
                    MatchCase{"AndMet", {0, -1, -1}, Chosen, 3, true},
                    MatchCase{"AndNotMet", {1, -1, -1}, Chosen, 3, false},
                    MatchCase{"OrOneMet", {-2, -4, -1}, Chosen, 3, true},
                    MatchCase{"OrNoneMet", {-3, -3, -1}, Chosen, 3, false},
                    MatchCase{"OrAndAndMet", {-3, -4, 1}, Chosen, 3, true},
                    MatchCase{"OrMetAndNot", {-2, -1, 0}, Chosen, 3, false},
                    MatchCase{"AndBeyondAnswers", {5, -1, -1}, Chosen, 3, false},
                    MatchCase{"OrBeyondAnswers", {-7, -1, 0}, Chosen, 3, false}));

// Positions past n or past the end of either list are not compared, so a zero or negative n
// matches whatever the codes are. A chosen -1 meets neither And 0 nor Or 0, yet does no harm under
// don't care.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Matching,
    testing::Values(MatchCase{"NoQuestionsAlwaysMatches", {5, -9, 3}, {}, 0, true},
                    MatchCase{"NoQuestionsWithChosen", {5, -9}, {0, 0}, 0, true},
                    MatchCase{"AllDontCareOtherAnswers", {-1, -1, -1}, {2, 0, 1}, 3, true},
                    MatchCase{"NewTextFirstAnswers", {0, 0, 0}, {0, 0, 0}, 3, true},
                    MatchCase{"NewTextOtherAnswers", {0, 0, 0}, {0, 0, 1}, 3, false},
                    MatchCase{"SingleOrChosen", {-1, -3, -1}, {0, 1, 0}, 3, true},
                    MatchCase{"SingleOrNotChosen", {-1, -3, -1}, {0, 2, 0}, 3, false},
                    MatchCase{"TwoOrsFirstSuffices", {-2, -3, -1}, {0, 0, 0}, 3, true},
                    MatchCase{"TwoOrsSecondSuffices", {-2, -3, -1}, {1, 1, 0}, 3, true},
                    MatchCase{"TwoOrsAndStillNeeded", {-2, -3, 2}, {0, 1, 0}, 3, false},
                    MatchCase{"NoAnswerMeetsNoAnd", {0, -1}, {-1, 0}, 2, false},
                    MatchCase{"NoAnswerMeetsNoOr", {-2, -1}, {-1, 0}, 2, false},
                    MatchCase{"NoAnswerUnderDontCare", {-1, 0}, {-1, 0}, 2, true},
                    MatchCase{"OrWithFarAnswer", {-100}, {98}, 1, true},
                    MatchCase{"OnlyFirstNPositions", {-1, 3}, {0, 0}, 1, true},
                    MatchCase{"ShortConditionsTakeNoPart", {0}, {0, 1, 2}, 3, true},
                    MatchCase{"ShortChosenTakesNoPart", {0, 5, -9}, {0}, 3, true},
                    MatchCase{"NegativeCountMatches", {5}, {0}, -1, true},
                    MatchCase{
                        "LowestCode", {std::numeric_limits<std::int32_t>::min()}, {0}, 1, false},
                    MatchCase{"LowestCodeMet",
                              {std::numeric_limits<std::int32_t>::min()},
                              {std::numeric_limits<std::int32_t>::max() - 1},
                              1,
                              true}));

TEST(Matching, ResultsKeepFileOrder)
{
    const std::vector<TArrInt> texts{{1}, {0}, {2}, {0}};
    std::vector<std::size_t> shown;
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (TextMatches(texts[k], {0}, 1))
            shown.push_back(k);
    // Both equal entries are kept, in ascending order. The extra parentheses stop the comma inside
    // the braces from splitting the macro's arguments.
    EXPECT_EQ(shown, (std::vector<std::size_t>{1, 3}));
}

struct CodeCase {
    ConditionMode mode;
    int answer;
    std::int32_t code;
};

class ConditionCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(ConditionCodes, EncodeAndDecode)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(EncodeCondition(c.mode, c.answer), c.code);
    const Condition decoded = DecodeCondition(c.code);
    // And or Or with answer -1, and DontCare with any answer, encode to -1, so the original pair
    // is lost: DontCare with 3 comes back with -1.
    if (c.code == -1) {
        EXPECT_EQ(decoded, (Condition{ConditionMode::DontCare, -1}));
    } else {
        EXPECT_EQ(decoded, (Condition{c.mode, c.answer}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ConditionCodes,
    testing::Values(CodeCase{ConditionMode::DontCare, -1, -1},
                    CodeCase{ConditionMode::DontCare, 3, -1}, CodeCase{ConditionMode::And, 0, 0},
                    CodeCase{ConditionMode::And, 2, 2}, CodeCase{ConditionMode::Or, 0, -2},
                    CodeCase{ConditionMode::Or, 2, -4}, CodeCase{ConditionMode::Or, 98, -100},
                    CodeCase{ConditionMode::And, -1, -1}, CodeCase{ConditionMode::Or, -1, -1},
                    CodeCase{ConditionMode::And, 254, 254},
                    CodeCase{ConditionMode::Or, 254, -256}));

// Both ends of the 32-bit range must decode: -2 minus the lowest code is 2147483646, whereas
// negating that code first would overflow.
TEST(ConditionCodes, EveryCodeDecodes)
{
    EXPECT_EQ(DecodeCondition(std::numeric_limits<std::int32_t>::min()),
              (Condition{ConditionMode::Or, std::numeric_limits<std::int32_t>::max() - 1}));
    EXPECT_EQ(DecodeCondition(std::numeric_limits<std::int32_t>::max()),
              (Condition{ConditionMode::And, std::numeric_limits<std::int32_t>::max()}));
}

} // namespace
