// The question list: List.txt read into a questList and written back, and SplitString.

#include "childprocess.h"
#include "codepage.h"
#include "datatesttools.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "textreader.h"
#include "textwriter.h"
#include "utf8.h"

#include <string>
#include <vector>

namespace {

const quest Feeling{u"Как вы себя чувствуете?", {u"Хорошо", u"Плохо", u"Не знаю"}};
const quest Fever{u"Есть ли температура?", {u"Да", u"Нет"}};
// What a question comes out as once the file has no more lines: an empty text and one empty
// answer, not none, because cutting an empty line still gives one part.
const quest Blank{u"", {u""}};

// A list as it was before a reading, to see what a failed reading leaves.
questList previousList()
{
    return {1, {{u"Прежний вопрос", {u"А", u"Б"}}}};
}

struct ListCase {
    const char* fixture;
    std::vector<quest> questions; // empty with error != 0
    int error = 0;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.fixture;
}

class ReadingList : public testing::TestWithParam<ListCase> {
protected:
    TempDir dir;
};

TEST_P(ReadingList, GivesTheQuestionsOfTheFile)
{
    const ListCase& c = GetParam();
    const fs::path file = dir.copy(c.fixture, "List.txt");
    questList list = previousList();
    if (c.error) {
        try {
            ReadQuestList(list, file);
            // FAIL() returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            FAIL() << "no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.error);
        }
        EXPECT_EQ(list, previousList()) << "a count that is not a number changes nothing";
        return;
    }
    ReadQuestList(list, file);
    EXPECT_EQ(list.n, c.questions.size());
    EXPECT_EQ(list.questions, c.questions);
}

// Among these cases only the count makes a reading fail; the lines after it are taken as they
// come. list_count_larger.txt gives three entries of which the last two are Blank, and in
// list_shifted.txt the temperature question lands in the answers of an entry with an empty text. A
// semicolon at the end of a line adds an empty last answer.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReadingList,
    testing::Values(ListCase{"List.txt", {Feeling, Fever}},
                    ListCase{"list_lf.txt", {Feeling, Fever}},
                    ListCase{"list_blank_before_count.txt", {Feeling, Fever}},
                    ListCase{"list_ctrl_z.txt", {Feeling, Fever}},
                    ListCase{"list_count_words.txt", {Feeling, Fever, {u"Третий?", {u"А", u"Б"}}}},
                    ListCase{"list_more_lines.txt", {Feeling}},
                    ListCase{"list_count_larger.txt", {Feeling, Blank, Blank}},
                    ListCase{"list_shifted.txt", {Feeling, {u"", {u"Есть ли температура?"}}}},
                    ListCase{"list_lone_cr.txt", {{u"Больв горле?", {u"Да", u"Нет"}}}},
                    ListCase{"list_trailing_semicolon.txt", {{u"Кашель?", {u"Да", u"Нет", u""}}}},
                    ListCase{"list_cr_only.txt", {Blank, Blank}}, ListCase{"empty.txt", {}},
                    ListCase{"list_bom.txt", {}, IoError::InvalidNumericInput},
                    ListCase{"list_count_glued.txt", {}, IoError::InvalidNumericInput}));

TEST(ReadingList, CountIsTakenModulo256)
{
    TempDir dir;
    const fs::path file = dir / "List.txt";
    // The count keeps its low eight bits: 256 becomes 0, -1 becomes 255, and $101, hexadecimal for
    // 257, becomes 1, as does -255. The file holds one question, so for -1 the other 254 entries
    // are filled from past its end without an error.
    for (const auto& [count, expected] : std::vector<std::pair<std::string, std::size_t>>{
             {"0", 0}, {"256", 0}, {"-1", 255}, {"$101", 1}, {"-255", 1}}) {
        WriteBytes(file, count + "\r\nВопрос\r\nДа\r\n");
        questList list = previousList();
        ReadQuestList(list, file);
        EXPECT_EQ(list.n, expected) << count;
        EXPECT_EQ(list.questions.size(), expected) << count;
    }
}

TEST(ReadingList, Count300ReadsTheFirst44)
{
    TempDir dir;
    questList list;
    ReadQuestList(list, dir.copy("list_count_300.txt", "List.txt"));
    ASSERT_EQ(list.n, 44);
    // 300 - 256 = 44. ASSERT ends the test on a wrong size, before the index 43 below could reach
    // outside the vector.
    ASSERT_EQ(list.questions.size(), 44u);
    EXPECT_EQ(list.questions[43], (quest{u"Вопрос 44", {u"44", u"45"}}));
}

TEST(ReadingList, ShorterListOverwritesEveryKeptEntry)
{
    TempDir dir;
    // Fever has two answers and Feeling three: if a reading appended to an old entry instead of
    // replacing it, the first question would come out with five.
    questList list{3, {Fever, Fever, Fever}};
    ReadQuestList(list, dir.copy("list_more_lines.txt", "List.txt"));
    EXPECT_EQ(list, (questList{1, {Feeling}}));
}

TEST(ReadingList, FailureAfterTheCountKeepsCountAndSize)
{
    TempDir dir;
    const fs::path file = dir / "List.txt";
    // The second answers line has 255 semicolons, so it would make 256 answers, one more than
    // allowed. By then the count 3 is stored and the vector resized, the first question is
    // complete and the second has its text. A caller that catches the error is left with this
    // partly read list, not the previous one.
    WriteBytes(file, "3\r\nПервый\r\nА;Б\r\nВторой\r\n" + std::string(255, ';') + "\r\n");
    questList list = previousList();
    EXPECT_THROW(ReadQuestList(list, file), std::length_error);
    EXPECT_EQ(list.n, 3);
    ASSERT_EQ(list.questions.size(), 3u);
    EXPECT_EQ(list.questions[0], (quest{u"Первый", {u"А", u"Б"}}));
    EXPECT_EQ(list.questions[1].text, u"Второй");
}

TEST(ReadingList, MissingFileChangesNothing)
{
    TempDir dir;
    questList list = previousList();
    try {
        ReadQuestList(list, dir / "List.txt");
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::FileNotFound);
    }
    EXPECT_EQ(list, previousList());
}

// folder: reads List.txt by its bare name, as the program started in folder does; exits with 0
// when it holds the fixture's two questions.
int ReadInFolder(const ScenarioArgs& args)
{
    std::filesystem::current_path(PathFromUtf8(args.at(0)));
    questList list;
    ReadQuestList(list);
    return list.questions == std::vector<quest>{Feeling, Fever} ? 0 : 1;
}

// Ties the name given to ChildProcess to the function that the started process runs; the two
// spellings must agree.
const Scenarios scenarios{{"read-in-folder", ReadInFolder}};

// The current folder is the program's: another process started there reads it, so that this one
// keeps its own.
TEST(ReadingList, ReadsFromTheCurrentDirectoryByDefault)
{
    TempDir dir;
    dir.copy("List.txt");
    ChildProcess program("read-in-folder", {Utf8(dir.path())});
    EXPECT_EQ(program.finish(), (Outcome{false, 0}));
}

TEST(ReadingList, StepsReadLikeTheWholeReader)
{
    TempDir dir;
    TextReader in(dir.copy("List.txt"));
    // The count has to be taken from the reader first: the questions follow it in the same stream,
    // and ReadQuest is not told how many there are.
    ASSERT_EQ(ReadCount(in), 2);
    quest q;
    ReadQuest(in, q);
    EXPECT_EQ(q, Feeling);
    // q still holds Feeling's three answers here; the comparison below passes only if they are
    // dropped.
    ReadQuest(in, q);
    EXPECT_EQ(q, Fever);
    EXPECT_TRUE(in.atEnd());
}

TEST(ReadingList, Cp1251FileReadsInThatCodePage)
{
    TempDir dir;
    SetCodePage("CP1251");
    questList list;
    ReadQuestList(list, dir.copy("list_cp1251.txt", "List.txt"));
    // The code page stays set after a reading, so it goes back to UTF-8 for the tests that follow.
    SetCodePage("UTF-8");
    EXPECT_EQ(list.questions, (std::vector<quest>{Feeling, Fever}));
}

// Answers lines as bytes and the answers they give: separators at either end and beside bytes that
// are no character, and runs long enough to be converted eight bytes at a time.
TEST(ReadingList, AnswersAreCutAtEverySeparatorOfTheLine)
{
    struct LineCase {
        const char* codePage;
        std::string bytes;
        TArrString answers;
    };
    // Bytes that form no character become U+FFFD and must not swallow the separator after them.
    // \xD0 starts a two-byte character, but with ";" next it yields one U+FFFD and the cut still
    // happens; \xE2\x82, two bytes of three, also yields one, while \xC1\xBF yields two. \xD0\x96
    // is Ж in UTF-8, and \xC4\xE0 is Да in CP1251.
    const std::vector<LineCase> cases{
        {"UTF-8", "", {u""}},
        {"UTF-8", ";", {u"", u""}},
        {"UTF-8",
         ";\xD0\x96\xD0\x96\xD0\x96\xD0\x96;\xD0;abcdefgh;",
         {u"", u"ЖЖЖЖ", u"\xFFFD", u"abcdefgh", u""}},
        {"UTF-8",
         "\xE2\x82;\xD0\x96\xC1\xBF\xD0\x96\xD0\x96;x",
         {u"\xFFFD", u"Ж\xFFFD\xFFFDЖЖ", u"x"}},
        {"UTF-8",
         "Ответ 1 на вопрос 2;Ответ 2 на вопрос 2",
         {u"Ответ 1 на вопрос 2", u"Ответ 2 на вопрос 2"}},
        {"CP1251",
         ";\xC4\xE0\xC4\xE0\xC4\xE0\xC4\xE0;;\xCD\xE5\xF2;",
         {u"", u"ДаДаДаДа", u"", u"Нет", u""}},
    };
    TempDir dir;
    const fs::path file = dir / "List.txt";
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteBytes(file, "1\r\nQ\r\n" + c.bytes + "\r\n");
        SetCodePage(c.codePage);
        questList list;
        ReadQuestList(list, file);
        // Done before the ASSERT, which on failure would leave the test with the case's code page
        // still set.
        SetCodePage("UTF-8");
        ASSERT_EQ(list.questions.size(), 1u);
        EXPECT_EQ(list.questions[0].answers, c.answers);
    }
}

TEST(WritingList, RoundTripIsByteExact)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    questList list;
    ReadQuestList(list, file);
    WriteQuestList(list, dir / "Copy.txt");
    EXPECT_EQ(ReadBytes(dir / "Copy.txt"), ReadBytes(Fixture("List.txt")));
}

struct WriteCase {
    const char* name;
    questList list;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c)
{
    return out << c.name;
}

class WritingList : public testing::TestWithParam<WriteCase> {};

TEST_P(WritingList, WritesTheseBytes)
{
    TextWriter out;
    WriteQuestList(GetParam().list, out);
    EXPECT_EQ(out.bytes(), GetParam().bytes);
}

// Each line ends in CR LF, the last too. A question without answers is written as an empty line,
// the same line that one empty answer gives, so it would read back as one empty answer; two empty
// answers need the ";" between them.
INSTANTIATE_TEST_SUITE_P(
    Lists, WritingList,
    testing::Values(WriteCase{"Empty", {}, "0\r\n"},
                    WriteCase{"OneAnswer", {1, {{u"Q", {u"A"}}}}, "1\r\nQ\r\nA\r\n"},
                    WriteCase{"NoAnswers", {1, {{u"Q", {}}}}, "1\r\nQ\r\n\r\n"},
                    WriteCase{"EmptyAnswers", {1, {{u"Q", {u"", u""}}}}, "1\r\nQ\r\n;\r\n"},
                    // Only answers are cut at ";" when read: a question's text keeps it.
                    WriteCase{"SemicolonInText", {1, {{u"Q; R", {u"a"}}}}, "1\r\nQ; R\r\na\r\n"}));

// A list the file would give back as other questions or answers is refused before the file or
// the folder changes.
struct RefusedListCase {
    const char* name;
    questList list;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const RefusedListCase& c)
{
    return out << c.name;
}

class RefusedList : public testing::TestWithParam<RefusedListCase> {};

TEST_P(RefusedList, LeavesTheFileAlone)
{
    TempDir dir;
    const fs::path file = dir.copy("List.txt");
    // Stays empty if nothing is thrown, so a list that is wrongly accepted fails the comparison of
    // messages.
    std::string message;
    try {
        WriteQuestList(GetParam().list, file);
    } catch (const std::logic_error& error) {
        message = error.what();
    }
    EXPECT_EQ(message, GetParam().message);
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("List.txt")));
    EXPECT_EQ(FolderEntries(dir.path()), std::set<std::string>{"List.txt"});
    TextWriter out;
    // Writing to a TextWriter refuses the same lists. In one case the forbidden answer is in the
    // second question, and still no byte of the first may be written, so the whole list has to be
    // checked before output starts.
    EXPECT_THROW(WriteQuestList(GetParam().list, out), std::logic_error);
    EXPECT_EQ(out.bytes(), "") << "nothing written before the refusal";
}

questList ListOf(std::vector<quest> questions)
{
    // Taken before the vector is moved from, since its size cannot be relied on afterwards. A size
    // above 255 would wrap; the lists passed here hold one or two questions.
    const auto n = static_cast<std::uint8_t>(questions.size());
    return {n, std::move(questions)};
}

// 256 questions go with n = 0, which is 256 cut to one byte, so the refusal has to look at the
// vector's size and not at n. The messages number questions from 1. An answer "b;" would come back
// as "b" and an empty one, and \x1a is the code 26 of the message.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedList,
    testing::Values(
        RefusedListCase{"TooManyQuestions", {0, std::vector<quest>(256)}, "Больше 255 вопросов"},
        RefusedListCase{"TooManyAnswers", ListOf({{u"Q", TArrString(256, u"a")}}),
                        "Больше 255 ответов у одного вопроса"},
        RefusedListCase{"SemicolonInAnswer", ListOf({{u"Q", {u"a"}}, {u"R", {u"b", u"a;b", u"c"}}}),
                        "Вопрос 2: ответ не может содержать точку с запятой"},
        RefusedListCase{"SemicolonEndingTheLastAnswer", ListOf({{u"Q", {u"a", u"b;"}}}),
                        "Вопрос 1: ответ не может содержать точку с запятой"},
        RefusedListCase{"LineFeedInText", ListOf({{u"Q\nR", {u"a"}}}),
                        "Вопрос 1: строка не может содержать перевод строки или символ с кодом 26"},
        RefusedListCase{"CarriageReturnInAnswer", ListOf({{u"Q", {u"a\rb"}}}),
                        "Вопрос 1: строка не может содержать перевод строки или символ с кодом 26"},
        RefusedListCase{
            "EndOfFileInAnswer", ListOf({{u"Q", {u"a", u"\x1a"}}}),
            "Вопрос 1: строка не может содержать перевод строки или символ с кодом 26"}));

TEST(WritingList, MostAnswersSurviveTheRoundTrip)
{
    TempDir dir;
    TArrString answers;
    // 255 is the largest number of answers accepted. The last letter runs through the 32 capitals
    // from А to Я and then repeats, so equal answers must survive as well.
    for (int i = 0; i < 255; ++i)
        answers.push_back(u"ответ " + std::u16string(1, static_cast<char16_t>(u'А' + i % 32)));
    questList list{1, {{u"Q", answers}}};
    WriteQuestList(list, dir / "List.txt");
    questList back;
    ReadQuestList(back, dir / "List.txt");
    EXPECT_EQ(back, list);
}

TEST(WritingList, LargestListSurvivesTheRoundTrip)
{
    TempDir dir;
    questList list;
    list.n = 255;
    list.questions.resize(255);
    for (std::size_t k = 0; k < 255; ++k) {
        list.questions[k].text = u"Вопрос " + std::u16string(k % 50 + 1, u'в');
        // Gives 255 * 255 = 65025 answers in all, each of zero to eight ё and an emoji. In UTF-8 ё
        // takes two bytes and the emoji four, so an answer is 4 to 20 bytes long and the
        // separators fall at shifting positions.
        for (std::size_t a = 0; a < 255; ++a)
            list.questions[k].answers.push_back(std::u16string(a % 9, u'ё') + u"😀");
    }
    WriteQuestList(list, dir / "List.txt");
    questList back;
    ReadQuestList(back, dir / "List.txt");
    EXPECT_EQ(back, list);
}

struct SplitCase {
    const char* name;
    std::u16string text;
    TArrString parts;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c)
{
    return out << c.name;
}

class Splitting : public testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, CutsAtEverySeparator)
{
    EXPECT_EQ(SplitString(GetParam().text, u';'), GetParam().parts);
}

// There is one part more than there are separators, so an empty text gives one part and 254
// separators give 255 empty ones. Four and eight letters put the first separator at index 4 and at
// index 8.
INSTANTIATE_TEST_SUITE_P(
    Strings, Splitting,
    testing::Values(SplitCase{"Empty", u"", {u""}},
                    SplitCase{"WordAndSeparator", u"Да;", {u"Да", u""}},
                    SplitCase{"SeparatorAlone", u";", {u"", u""}},
                    SplitCase{"NoSeparator", u"Да, конечно", {u"Да, конечно"}},
                    SplitCase{"Leading", u";а", {u"", u"а"}},
                    SplitCase{"TwoInARow", u"а;;б", {u"а", u"", u"б"}},
                    SplitCase{"NothingTrimmed", u" а ; б ", {u" а ", u" б "}},
                    SplitCase{"AfterFourLetters", u"абвг;деёжз;и", {u"абвг", u"деёжз", u"и"}},
                    SplitCase{"AfterEightLetters", u"абвгдеёж;", {u"абвгдеёж", u""}},
                    SplitCase{"MostSeparators", std::u16string(254, u';'), TArrString(255)}));

TEST(Splitting, MoreThan254SeparatorsIsRefused)
{
    EXPECT_THROW(SplitString(std::u16string(255, u';'), u';'), std::length_error);
}

} // namespace
