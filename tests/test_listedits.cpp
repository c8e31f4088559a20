// The editor's edits of both lists: questions added, deleted, exchanged and cleaned with every
// text's conditions kept in step, texts added, deleted and cleaned, and a list's count that always
// equals its entries.

#include "listedits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Codes: -1 "Не важно", a >= 0 "И" with answer a, -a-2 "Или" with answer a.
constexpr std::int32_t DontCare = -1;
// Answers are counted from 0, so an "И" code is never negative; a negative answer passed here
// would run into the values used for DontCare and "Или".
constexpr std::int32_t And(int answer)
{
    return answer;
}
// The shift by 2 keeps "Или" clear of DontCare: Or(0) is -2 and Or(1) is -3, so -1 stays free. The
// same formula turns a code back into its answer, as -(-3) - 2 is 1.
constexpr std::int32_t Or(int answer)
{
    return -answer - 2;
}

// The two default answers give positions 0 and 1 something to name, for tests where only the
// question's text matters.
quest Question(std::u16string text, TArrString answers = {u"да", u"нет"})
{
    return quest{std::move(text), std::move(answers)};
}

// The vector goes in through ChangeEntries because that call also sets the list's count; filling
// the entries directly would leave n behind them.
questList Questions(std::vector<quest> questions)
{
    questList list;
    ChangeEntries(list,
                  [&questions](std::vector<quest>& entries) { entries = std::move(questions); });
    return list;
}

// Builds one text for each code list, in the same order. All get the same non-blank words, so the
// tests using this helper tell texts apart by their codes. The lists may differ in length, which
// several tests use to leave a text short of codes.
textList Texts(std::vector<TArrInt> codes)
{
    textList list;
    ChangeEntries(list, [&codes](std::vector<tex>& entries) {
        for (TArrInt& code : codes)
            entries.push_back(tex{u"Текст", std::move(code)});
    });
    return list;
}

// Reduces a list to its codes, so an expectation can be written as nested numbers. The words of
// the texts and the count n are not compared this way and need their own checks.
std::vector<TArrInt> CodesOf(const textList& texts)
{
    std::vector<TArrInt> codes;
    for (const tex& t : texts.texts)
        codes.push_back(t.answers);
    return codes;
}

// Gives the order of the questions by their texts alone; a change in their answers would not show
// here.
std::vector<std::u16string> TextsOf(const questList& quests)
{
    std::vector<std::u16string> texts;
    for (const quest& q : quests.questions)
        texts.push_back(q.text);
    return texts;
}

// Every table's case has a name, which GoogleTest shows and names the case by.
template <typename Case>
requires requires(const Case& c)
{
    // This only has to compile for the type; it is never evaluated. It keeps the operator below
    // from applying to types without a name.
    c.name;
}
// GoogleTest finds this operator by argument-dependent lookup, since the case types live in the
// same namespace. Without it a failing case would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

// GoogleTest builds the test's full name from this, so names within one suite must be unique and
// made of letters and digits, without spaces.
const auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// Shared by several tests, hence const: each test copies it before editing, so no test sees
// another's changes.
const questList ThreeQuestions =
    Questions({Question(u"Первый"), Question(u"Второй"), Question(u"Третий")});

// --- The count follows the entries --------------------------------------------------------------

TEST(ChangingEntries, CountFollowsTheEntries)
{
    questList quests;
    // Growth from 0 to 3 is checked here, and shrinking from 2 to 1 on the text list below.
    ChangeEntries(quests, [](std::vector<quest>& questions) { questions.resize(3); });
    EXPECT_EQ(quests.n, 3);
    textList texts = Texts({{0}, {1}});
    ChangeEntries(texts, [](std::vector<tex>& entries) { entries.pop_back(); });
    EXPECT_EQ(texts.n, 1);
}

// The count has to be brought up to date even when the change throws. The two entries added before
// the throw stay, so nothing is rolled back, n becomes 2 and the exception still reaches the
// caller.
TEST(ChangingEntries, CountFollowsAChangeThatStopsHalfWay)
{
    questList quests;
    EXPECT_THROW(ChangeEntries(quests,
                               [](std::vector<quest>& questions) {
                                   questions.emplace_back();
                                   questions.emplace_back();
                                   throw std::runtime_error("read failed");
                               }),
                 std::runtime_error);
    EXPECT_EQ(quests.n, 2);
    EXPECT_EQ(quests.questions.size(), 2u);
}

// --- Blank ---------------------------------------------------------------------------------------

struct BlankCase {
    const char* name;
    std::u16string text;
    bool blank;
};

class Blank : public testing::TestWithParam<BlankCase> {};

// A string is blank if it is empty or starts with a space or with code zero, whatever follows. A
// leading tab does not count as blank.
TEST_P(Blank, OnlyTheFirstCharacterCounts)
{
    EXPECT_EQ(IsBlank(GetParam().text), GetParam().blank);
}

// The code-zero case is joined from two strings because a plain literal would be read only up to
// its zero, giving an empty string and repeating the first case.
INSTANTIATE_TEST_SUITE_P(
    Strings, Blank,
    testing::Values(BlankCase{"Empty", u"", true}, BlankCase{"OneBlank", u" ", true},
                    BlankCase{"BlankThenWord", u" Кашель", true},
                    BlankCase{"CodeZeroFirst", std::u16string(1, u'\0') + u"Кашель", true},
                    BlankCase{"WordThenBlank", u"Кашель ", false},
                    BlankCase{"InnerBlank", u"Сухой кашель", false},
                    BlankCase{"TabFirst", u"\tКашель", false}),
    CaseName);

// --- Adding, deleting and exchanging questions ---------------------------------------------------

TEST(AddingQuestion, AppendsABlankQuestionNotMatteringToAnyText)
{
    questList quests = ThreeQuestions;
    // The second text lacks the third question's code: the new code still lands at position 3.
    textList texts = Texts({{0, Or(1), 1}, {1, DontCare}});
    ASSERT_TRUE(AddQuestion(quests, texts));
    EXPECT_EQ(quests.n, 4);
    ASSERT_EQ(quests.questions.size(), 4u);
    // The new question's text is a single space, which IsBlank accepts as blank, so a question
    // left unfilled is one that DropBlankQuestions removes.
    EXPECT_EQ(quests.questions.back(), (quest{u" ", {}}));
    EXPECT_EQ(CodesOf(texts),
              (std::vector<TArrInt>{{0, Or(1), 1, DontCare}, {1, DontCare, DontCare, DontCare}}));
}

// At MaxEntries questions the call reports false and must leave both lists alone. Whole lists are
// compared with their copies, so a code added to the text without its question would show up.
TEST(AddingQuestion, AFullListTakesNoMore)
{
    questList quests = Questions(std::vector<quest>(MaxEntries, Question(u"Вопрос")));
    textList texts = Texts({TArrInt(MaxEntries, 0)});
    const questList questsBefore = quests;
    const textList textsBefore = texts;
    EXPECT_FALSE(AddQuestion(quests, texts));
    EXPECT_EQ(quests, questsBefore);
    EXPECT_EQ(texts, textsBefore);
}

// Position counts from 0; codesLeft holds one list per text, in text order.
struct DeleteCase {
    const char* name;
    std::size_t position;
    std::vector<std::u16string> questionsLeft;
    std::vector<TArrInt> codesLeft;
};

class DeletingQuestion : public testing::TestWithParam<DeleteCase> {};

// Deleting position 0 turns the codes {0, -3, 1} into {-3, 1} and {-2, -1} into {-1}. Deleting
// position 2 leaves the second text as it was, since it has no code there, and position 3 is past
// the end and changes nothing.
TEST_P(DeletingQuestion, TakesItsCodesWithIt)
{
    const DeleteCase& c = GetParam();
    questList quests = ThreeQuestions;
    // The second text holds codes for the first two questions only.
    textList texts = Texts({{And(0), Or(1), And(1)}, {Or(0), DontCare}});
    DeleteQuestion(quests, texts, c.position);
    EXPECT_EQ(TextsOf(quests), c.questionsLeft);
    // Compared with the size, not a fixed number, because the case beyond the list keeps all three
    // questions.
    EXPECT_EQ(quests.n, quests.questions.size());
    EXPECT_EQ(CodesOf(texts), c.codesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, DeletingQuestion,
    testing::Values(DeleteCase{"First", 0, {u"Второй", u"Третий"}, {{Or(1), And(1)}, {DontCare}}},
                    DeleteCase{
                        "Last", 2, {u"Первый", u"Второй"}, {{And(0), Or(1)}, {Or(0), DontCare}}},
                    DeleteCase{"BeyondTheList",
                               3,
                               {u"Первый", u"Второй", u"Третий"},
                               {{And(0), Or(1), And(1)}, {Or(0), DontCare}}}),
    CaseName);

struct SwapCase {
    const char* name;
    std::size_t a;
    std::size_t b;
    std::vector<std::u16string> questions;
    std::vector<TArrInt> codes;
};

class SwappingQuestions : public testing::TestWithParam<SwapCase> {};

// A short code list is filled up with DontCare before the exchange. For positions 0 and 2, {Or(0),
// DontCare} first becomes {Or(0), DontCare, DontCare} and then {DontCare, DontCare, Or(0)}.
TEST_P(SwappingQuestions, ExchangesTheCodesInEveryText)
{
    const SwapCase& c = GetParam();
    questList quests = ThreeQuestions;
    // The second text lacks the third question's code.
    textList texts = Texts({{And(0), Or(1), And(2)}, {Or(0), DontCare}});
    SwapQuestions(quests, texts, c.a, c.b);
    EXPECT_EQ(TextsOf(quests), c.questions);
    EXPECT_EQ(CodesOf(texts), c.codes);
}

// The last two cases differ on the short list: swapping a question with itself still fills it up
// to three codes, while a position outside the list leaves it at two.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SwappingQuestions,
    testing::Values(SwapCase{"FirstAndThird",
                             0,
                             2,
                             {u"Третий", u"Второй", u"Первый"},
                             {{And(2), Or(1), And(0)}, {DontCare, DontCare, Or(0)}}},
                    SwapCase{"SecondWithItself",
                             1,
                             1,
                             {u"Первый", u"Второй", u"Третий"},
                             {{And(0), Or(1), And(2)}, {Or(0), DontCare, DontCare}}},
                    SwapCase{"OneBeyondTheList",
                             0,
                             3,
                             {u"Первый", u"Второй", u"Третий"},
                             {{And(0), Or(1), And(2)}, {Or(0), DontCare}}}),
    CaseName);

// --- Adding and deleting texts -------------------------------------------------------------------

TEST(AddingText, AsksForTheFirstAnswerOfEveryQuestion)
{
    textList texts = Texts({{DontCare, DontCare}});
    // The second argument is the number of questions, which sets how many codes the new text gets.
    ASSERT_TRUE(AddText(texts, 2));
    EXPECT_EQ(texts.n, 2);
    ASSERT_EQ(texts.texts.size(), 2u);
    // A new text starts with "И" on answer 0 for both questions, not with DontCare, so its codes
    // are {0, 0}.
    EXPECT_EQ(texts.texts.back(), (tex{u"", {And(0), And(0)}}));
}

TEST(AddingText, AFullListTakesNoMore)
{
    textList texts = Texts(std::vector<TArrInt>(MaxEntries, TArrInt{0}));
    const textList before = texts;
    EXPECT_FALSE(AddText(texts, 1));
    EXPECT_EQ(texts, before);
}

TEST(DeletingText, LaterTextsMoveDown)
{
    textList texts = Texts({{0}, {1}, {2}});
    DeleteText(texts, 0);
    EXPECT_EQ(texts.n, 2);
    EXPECT_EQ(CodesOf(texts), (std::vector<TArrInt>{{1}, {2}}));
    // Two texts are left, so position 2 is now past the end and the call must change nothing.
    DeleteText(texts, 2);
    EXPECT_EQ(CodesOf(texts), (std::vector<TArrInt>{{1}, {2}}));
}

// --- Code lists of the right length --------------------------------------------------------------

TEST(FittingConditions, EveryListGetsOneCodePerQuestion)
{
    // The three lists cover the empty, the short and the long case: missing codes are filled with
    // DontCare, and {0, 1, 2, 3} is cut to {0, 1}.
    textList texts = Texts({{}, {Or(0)}, {0, 1, 2, 3}});
    FitConditions(texts, 2);
    EXPECT_EQ(CodesOf(texts),
              (std::vector<TArrInt>{{DontCare, DontCare}, {Or(0), DontCare}, {0, 1}}));
    TArrInt longer{0, 1, 2};
    // Unlike FitConditions, this only lengthens: three codes stay three although two are asked
    // for.
    ExtendConditions(longer, 2);
    EXPECT_EQ(longer, (TArrInt{0, 1, 2}));
}

// --- Cleaning before a save ----------------------------------------------------------------------

struct AnswersCase {
    const char* name;
    TArrString answers;
    TArrString kept;
    // Indexed by the old position of an answer, giving its new one or -1 if it was dropped. For
    // "да", " ", "нет" that is {0, -1, 1}.
    std::vector<int> newPosition;
};

class CleaningAnswers : public testing::TestWithParam<AnswersCase> {};

// CleanAnswers edits the list in place and returns the map from old to new positions, which is
// what codes naming those answers need to be renumbered.
TEST_P(CleaningAnswers, DropsTheBlankOnes)
{
    const AnswersCase& c = GetParam();
    TArrString answers = c.answers;
    EXPECT_EQ(CleanAnswers(answers), c.newPosition);
    EXPECT_EQ(answers, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CleaningAnswers,
    testing::Values(
        AnswersCase{"NoneBlank", {u"да", u"нет"}, {u"да", u"нет"}, {0, 1}},
        AnswersCase{"BlankInTheMiddle", {u"да", u" ", u"нет"}, {u"да", u"нет"}, {0, -1, 1}},
        AnswersCase{"OnlyBlanksAndEmpty", {u"да", u"   ", u""}, {u"да"}, {0, -1, -1}},
        AnswersCase{"InnerBlankStays", {u"не знаю", u" да"}, {u"не знаю"}, {0, -1}},
        // An empty answers line reads back as one empty answer: the last one stands for it.
        AnswersCase{"AllBlank", {u" ", u""}, {u""}, {-1, 0}}, AnswersCase{"NoAnswers", {}, {}, {}}),
    CaseName);

struct CleanupCase {
    const char* name;
    std::vector<quest> questions;
    std::vector<TArrInt> codes;
    std::vector<quest> kept;
    std::vector<TArrInt> keptCodes;
    // Counts questions only; a case that drops just an answer expects 0 here.
    std::size_t droppedQuestions;
    // Maps old question positions to new ones, with -1 for a dropped question.
    std::vector<int> newPosition;
};

class DroppingBlankQuestions : public testing::TestWithParam<CleanupCase> {};

// Both lists are cleaned in one call because codes depend on question positions and on answer
// positions alike. Whole questions are compared, so the cleaned answers are checked too.
TEST_P(DroppingBlankQuestions, KeepsEveryTextMeaningWhatItMeant)
{
    const CleanupCase& c = GetParam();
    questList quests = Questions(c.questions);
    textList texts = Texts(c.codes);
    const QuestCleanup cleanup = DropBlankQuestions(quests, texts);
    EXPECT_EQ(quests.questions, c.kept);
    EXPECT_EQ(quests.n, c.kept.size());
    EXPECT_EQ(CodesOf(texts), c.keptCodes);
    EXPECT_EQ(cleanup.droppedQuestions, c.droppedQuestions);
    EXPECT_EQ(cleanup.newPosition, c.newPosition);
}

const quest Cough = Question(u"Кашель", {u"нет", u"сухой", u"влажный"});
const quest Fever = Question(u"Температура", {u"нет", u"есть"});
// Equal to the question AddQuestion appends, that is, one added but never filled in.
const quest Unconfirmed = quest{u" ", {}};

// In the second case {2, -1, -2, -3} loses its two middle codes and becomes {2, -3}. The other
// text has no code for the last question and ends with one code, so this cleanup does not fill up
// short lists. A code on a dropped answer becomes NoAnswer where DontCare would let the text match
// more than before.
INSTANTIATE_TEST_SUITE_P(
    Questionnaires, DroppingBlankQuestions,
    testing::Values(
        CleanupCase{"NothingBlank",
                    {Cough, Fever},
                    {{And(1), Or(0)}},
                    {Cough, Fever},
                    {{And(1), Or(0)}},
                    0,
                    {0, 1}},
        // Two blank questions in a row both go, with their codes; the questions after them
        // keep their order and their codes.
        CleanupCase{"BlankQuestionsGoWithTheirCodes",
                    {Cough, Unconfirmed, Question(u" Озноб"), Fever},
                    {{And(2), DontCare, Or(0), Or(1)}, {DontCare, And(0), And(1)}},
                    {Cough, Fever},
                    {{And(2), Or(1)}, {DontCare}},
                    2,
                    {0, -1, -1, 1}},
        // A code naming a kept answer follows it when an answer before it is dropped.
        CleanupCase{"CodesFollowTheirAnswers",
                    {Question(u"Кашель", {u"нет", u" ", u"сухой"}), Fever},
                    {{And(2), DontCare}, {Or(0), Or(1)}},
                    {Question(u"Кашель", {u"нет", u"сухой"}), Fever},
                    {{And(1), DontCare}, {Or(0), Or(1)}},
                    0,
                    {0, 1}},
        // "И" naming a dropped answer can no longer be met.
        CleanupCase{"AndOnADroppedAnswerCannotBeMet",
                    {Question(u"Кашель", {u"нет", u""}), Fever},
                    {{And(1), And(0)}},
                    {Question(u"Кашель", {u"нет"}), Fever},
                    {{And(NoAnswer), And(0)}},
                    0,
                    {0, 1}},
        // "Или" naming a dropped answer: another "Или" of the text makes it superfluous...
        CleanupCase{"OrOnADroppedAnswerBesideAnotherOr",
                    {Question(u"Кашель", {u"нет", u""}), Fever},
                    {{Or(1), Or(1)}},
                    {Question(u"Кашель", {u"нет"}), Fever},
                    {{DontCare, Or(1)}},
                    0,
                    {0, 1}},
        // ... and without one it still keeps the text from matching.
        CleanupCase{"OrOnADroppedAnswerAlone",
                    {Question(u"Кашель", {u"нет", u""}), Fever},
                    {{Or(1), And(1)}},
                    {Question(u"Кашель", {u"нет"}), Fever},
                    {{Or(NoAnswer), And(1)}},
                    0,
                    {0, 1}}),
    CaseName);

// The third text is dropped for its leading space although words follow. Each text carries a
// different code, so the result also shows that the kept ones hold on to their own.
TEST(DroppingBlankTexts, KeepsTheOthersInOrder)
{
    textList texts;
    ChangeEntries(texts, [](std::vector<tex>& entries) {
        entries = {tex{u"Пейте больше.", {0}}, tex{u"", {1}}, tex{u" Отдыхайте.", {2}},
                   tex{u"Вызовите врача.", {3}}};
    });
    EXPECT_EQ(DropBlankTexts(texts), 2u);
    EXPECT_EQ(texts.n, 2);
    EXPECT_EQ(texts.texts,
              (std::vector<tex>{tex{u"Пейте больше.", {0}}, tex{u"Вызовите врача.", {3}}}));
}

} // namespace
