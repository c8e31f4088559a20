// The recommendation texts: textsFile.txt read into a textList with one code per question, and
// written back.

#include "datatesttools.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "textreader.h"
#include "textwriter.h"

#include <vector>

namespace {

// Checks how a texts file is read into a textList and written back, working on files in a
// temporary folder. The parameterized cases read into an empty list and compare the whole result,
// or the error code. The tests that start from the two texts built here, with three codes and one,
// show what a read keeps, cuts or extends in a list that already holds something. The writing
// tests compare exact bytes, read the result back, and check that refused input leaves the folder
// empty.
textList previousTexts()
{
    return {2, {{u"Прежний", {7, 8, 9}}, {u"Второй", {-1}}}};
}

struct TextsCase {
    const char* fixture;
    int questionCount;
    std::vector<tex> texts;
    // 0 means that the read must succeed; with another value only the error code and the list's
    // consistency are checked, and texts is not looked at.
    int error = 0;
};

std::ostream& operator<<(std::ostream& out, const TextsCase& c)
{
    return out << c.fixture << "/" << c.questionCount;
}

class ReadingTexts : public testing::TestWithParam<TextsCase> {
protected:
    TempDir dir;
};

TEST_P(ReadingTexts, GivesOneCodePerQuestion)
{
    const TextsCase& c = GetParam();
    const fs::path file = dir.copy(c.fixture, "textsFile.txt");
    textList list;
    if (c.error) {
        try {
            ReadTextList(list, c.questionCount, file);
            // FAIL returns from the test body rather than throwing, so the catch below sees only
            // what the reader throws.
            FAIL() << "no error";
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), c.error);
        }
        // Even after a failed read, n has to agree with the number of texts actually held.
        EXPECT_EQ(list.n, list.texts.size());
        return;
    }
    ReadTextList(list, c.questionCount, file);
    EXPECT_EQ(list.n, c.texts.size());
    EXPECT_EQ(list.texts, c.texts);
}

const tex Water{u"Пейте больше воды.", {0, -1, -4}};
const tex Doctor{u"Обратитесь к врачу.", {-1, -1, -1}};
const tex Pressure{u"Измерьте давление.", {-2, -3, 1}};

// The question count, not the line, decides how many codes a text gets: with 1 question, 0 -1 -4
// gives {0}. Where the file has too little, the expected values are empty texts and zero codes,
// and a line such as "1 2 " can end up as a text.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReadingTexts,
    testing::Values(
        TextsCase{"textsFile.txt", 3, {Water, Doctor, Pressure}},
        TextsCase{
            "textsFile.txt", 1, {{Water.text, {0}}, {Doctor.text, {-1}}, {Pressure.text, {-2}}}},
        TextsCase{"texts_no_trailing_blank.txt", 3, {{u"А", {0, -1, -4}}, {u"Б", {1, 2, 3}}}},
        TextsCase{"texts_blanks_tabs.txt", 3, {{u"А", {0, -1, -4}}, {u"Б", {1, 2, 3}}}},
        TextsCase{"texts_split_codes.txt", 3, {{u"А", {0, -1, -4}}, {u"Б", {1, 2, 3}}}},
        TextsCase{"texts_more_codes.txt", 3, {{u"А", {0, -1, -4}}, {u"Б", {1, 2, 3}}}},
        TextsCase{"texts_fewer_codes_shifted.txt", 2, {{u"А", {0, 5}}, {u"1 2 ", {0, 0}}}},
        TextsCase{
            "texts_count_larger.txt", 3, {{u"А", {0, -1, -4}}, {u"", {0, 0, 0}}, {u"", {0, 0, 0}}}},
        TextsCase{"texts_count_zero.txt", 3, {}}, TextsCase{"empty.txt", 3, {}},
        TextsCase{"texts_no_codes.txt", 0, {{u"А", {}}, {u"Б", {}}}},
        TextsCase{"texts_fewer_codes_invalid.txt", 2, {}, IoError::InvalidNumericInput},
        TextsCase{"texts_bad_code.txt", 3, {}, IoError::InvalidNumericInput}));

// With 0 questions no code is stored, so the first two entries keep {7, 8, 9} and {-1} under their
// new texts, and the added third has none.
TEST(ReadingTexts, WithNoQuestionsEachTextKeepsItsCodes)
{
    TempDir dir;
    textList list = previousTexts();
    ReadTextList(list, 0, dir.copy("textsFile.txt"));
    EXPECT_EQ(list,
              (textList{3, {{Water.text, {7, 8, 9}}, {Doctor.text, {-1}}, {Pressure.text, {}}}}));
}

// The old {7, 8, 9} shrinks to {0, -1}, while the old {-1} grows to {-1, -1}.
TEST(ReadingTexts, FewerQuestionsCutsKeptCodeLists)
{
    TempDir dir;
    textList list = previousTexts();
    ReadTextList(list, 2, dir.copy("textsFile.txt"));
    EXPECT_EQ(list.texts[0].answers, (TArrInt{0, -1}));
    EXPECT_EQ(list.texts[1].answers, (TArrInt{-1, -1}));
}

// The count has to be parsed before the list is touched, or the old texts would be lost here.
TEST(ReadingTexts, CountThatIsNotANumberChangesNothing)
{
    TempDir dir;
    WriteBytes(dir / "textsFile.txt", "два\r\nА\r\n0 \r\n");
    textList list = previousTexts();
    EXPECT_THROW(ReadTextList(list, 1, dir / "textsFile.txt"), IoError);
    EXPECT_EQ(list, previousTexts());
}

TEST(ReadingTexts, BadCodeKeepsWhatWasReadSoFar)
{
    TempDir dir;
    textList list = previousTexts();
    EXPECT_THROW(ReadTextList(list, 3, dir.copy("texts_bad_code.txt")), IoError);
    // These two stop the test before texts[0] and texts[1] are indexed in a shorter list.
    ASSERT_EQ(list.n, 2);
    ASSERT_EQ(list.texts.size(), 2u);
    EXPECT_EQ(list.texts[0], (tex{u"А", {0, -1, -4}}));
    EXPECT_EQ(list.texts[1].text, u"Б");
    // Two entries rather than three: 1 was read, 0 stands in the failed code's place, and the
    // third was never reached.
    EXPECT_EQ(list.texts[1].answers, (TArrInt{1, 0})) << "the code being read when it failed";
}

// The reader's position carries over between calls, so the count must be taken first; the reused t
// has to be fully overwritten by the second text.
TEST(ReadingTexts, StepsReadLikeTheWholeReader)
{
    TempDir dir;
    TextReader in(dir.copy("textsFile.txt"));
    ASSERT_EQ(ReadCount(in), 3);
    tex t;
    ReadTex(in, t, 3);
    EXPECT_EQ(t, Water);
    ReadTex(in, t, 3);
    EXPECT_EQ(t, Doctor);
}

TEST(WritingTexts, RoundTripIsByteExact)
{
    TempDir dir;
    textList list;
    ReadTextList(list, 3, dir.copy("textsFile.txt"));
    WriteTextList(list, dir / "Copy.txt");
    EXPECT_EQ(ReadBytes(dir / "Copy.txt"), ReadBytes(Fixture("textsFile.txt")));
}

TEST(WritingTexts, EveryCodeIsFollowedByABlank)
{
    TextWriter out;
    WriteTextList({3, {{u"А", {0, -1, -4}}, {u"Б", {}}, {u"", {-100, 2147483647}}}}, out);
    // Each text is written with as many codes as it has itself: an empty code list gives an empty
    // line, as does an empty text, hence the three line ends in a row.
    EXPECT_EQ(out.bytes(), "3\r\n\xD0\x90\r\n0 -1 -4 \r\n\xD0\x91\r\n\r\n\r\n-100 2147483647 \r\n");
}

TEST(WritingTexts, EmptyCodeListReadsBackEmptyWithNoQuestions)
{
    TempDir dir;
    const textList list{1, {{u"А", {}}}};
    WriteTextList(list, dir / "textsFile.txt");
    textList back;
    ReadTextList(back, 0, dir / "textsFile.txt");
    EXPECT_EQ(back, list);
}

TEST(WritingTexts, RefusesMoreThan255Texts)
{
    TempDir dir;
    textList list;
    // Only the vector is resized and n is not set; 256 is the first refused size.
    list.texts.resize(256);
    EXPECT_THROW(WriteTextList(list, dir / "textsFile.txt"), std::length_error);
    EXPECT_TRUE(FolderEntries(dir.path()).empty());
}

TEST(WritingTexts, RefusesATextThatWouldNotStayOneLine)
{
    TempDir dir;
    // The bad text comes second, so the expected number 2 shows that texts are counted from 1. If
    // nothing is thrown, message stays empty and the comparison fails.
    for (const std::u16string& text :
         {std::u16string(u"a\nb"), std::u16string(u"a\r"), std::u16string(u"\x1a")}) {
        const textList list{2, {{u"А", {0}}, {text, {0}}}};
        std::string message;
        try {
            WriteTextList(list, dir / "textsFile.txt");
        } catch (const std::invalid_argument& error) {
            message = error.what();
        }
        EXPECT_EQ(message,
                  "Текст 2: строка не может содержать перевод строки или символ с кодом 26");
        EXPECT_TRUE(FolderEntries(dir.path()).empty());
    }
}

} // namespace
