// The conventions every text file follows: how lines, numbers and line ends are read, what is
// written, and the code page conversions.

#include "codepage.h"
#include "codepagetesttools.h"
#include "contentdigest.h"
#include "datatesttools.h"
#include "filebytes.h"
#include "ioerror.h"
#include "textreader.h"
#include "textwriter.h"
#include "utf8.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One reading: the file's bytes, the steps taken (N number, L line, W whole line, S skip line,
// E at end?) and what each step that yields something gave (an error as "error <code>").
struct ReadingCase {
    const char* name;
    std::string bytes;
    std::string steps;
    // Can be shorter than the steps: S yields nothing, and a number that fails ends the run.
    std::vector<std::string> results;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct instead of the case's name.
std::ostream& operator<<(std::ostream& out, const ReadingCase& c)
{
    return out << c.name;
}

// Both the expected and the actual errors are made here, so they can be compared as plain strings
// next to the texts that were read.
std::string ErrorResult(int code)
{
    return "error " + std::to_string(code);
}

const std::string BadNumber = ErrorResult(IoError::InvalidNumericInput);

// The steps share one reader, so each begins where the one before it stopped. With "LLSL" on
// "ab\r\ncd", L gives "ab" and stops before the line end, the second L gives "" because it is
// still there, S passes it, and the last L gives "cd". W takes the line end along with the line.
std::vector<std::string> runSteps(const fs::path& file, const std::string& steps)
{
    TextReader in(file);
    std::vector<std::string> results;
    for (const char step : steps) {
        switch (step) {
        case 'N':
            try {
                results.push_back(std::to_string(in.readNumber()));
            } catch (const IoError& error) {
                results.push_back(ErrorResult(error.code()));
                // The steps after a failed number are not run, so the expected results of such a
                // case end with the error.
                return results;
            }
            break;
        case 'L':
            results.push_back(ToUtf8(in.readLine()));
            break;
        case 'W':
            results.push_back(ToUtf8(in.readWholeLine()));
            break;
        case 'S':
            // Nothing is added to the results here; the effect of S shows only in what the next
            // step reads.
            in.skipLine();
            break;
        case 'E':
            results.push_back(in.atEnd() ? "end" : "more");
            break;
        }
    }
    return results;
}

class ReadingRules : public testing::TestWithParam<ReadingCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the cases do not share this object
    // although they use the same file name.
    TempDir dir;
};

TEST_P(ReadingRules, ReadsAsTheConventionsSay)
{
    const ReadingCase& c = GetParam();
    WriteBytes(dir / "file.txt", c.bytes);
    EXPECT_EQ(runSteps(dir / "file.txt", c.steps), c.results);
}

// Leading zeros make a token long while its value stays small, so only the length is tested. 30
// zeros and "42" are 32 characters and read as 42. 32 zeros and "7" are 33: the first number takes
// the 32 zeros and gives 0, and the "7" left over is read as the next number.
const std::string Token32 = std::string(30, '0') + "42";
const std::string Token33 = std::string(32, '0') + "7";

// A lone CR ends a number but not a line: in "1\r2\r3\r" N gives 1, S then discards everything up
// to the end of the file, and W finds only an empty line. Past the end, lines are empty and
// numbers are 0 without an error. The literals are split after \x1A because a hex escape takes in
// all hex digits that follow it, such as the "c" of "cd".
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadingRules,
    testing::Values(ReadingCase{"CrLf", "ab\r\ncd\r\n", "WWE", {"ab", "cd", "end"}},
                    ReadingCase{"LfOnly", "ab\ncd\n", "WWE", {"ab", "cd", "end"}},
                    ReadingCase{"LoneCrDropped", "a\rb\r\nc\rd", "WW", {"ab", "cd"}},
                    ReadingCase{"CrOnlyIsOneLine", "1\r2\r3\r", "NSWE", {"1", "", "end"}},
                    ReadingCase{"CtrlZEndsFile",
                                "ab\r\n\x1A"
                                "cd\r\n",
                                "WWE",
                                {"ab", "", "end"}},
                    ReadingCase{"CtrlZInsideLine",
                                "ab\x1A"
                                "cd\r\nef",
                                "WE",
                                {"ab", "end"}},
                    ReadingCase{"LineEndStaysUnread", "ab\r\ncd", "LLSL", {"ab", "", "cd"}},
                    ReadingCase{"NoLastLineEnd", "ab\r\ncd", "WWWE", {"ab", "cd", "", "end"}},
                    ReadingCase{"MissingLinesEmpty", "", "WWNE", {"", "", "0", "end"}},
                    ReadingCase{"NothingTrimmed", "  a b \t\r\n", "W", {"  a b \t"}},
                    ReadingCase{"SkipDiscardsRestOfLine", "12 abc\r\n7\r\n", "NSN", {"12", "7"}},
                    ReadingCase{"NumberPassesBlankLines", "\r\n\r\n \t 42 \r\n", "N", {"42"}},
                    ReadingCase{
                        "NumberTokenEndsAtBlank", "1 2\t3\r\n4", "NNNN", {"1", "2", "3", "4"}},
                    ReadingCase{"NumberAtEndIsZero", "5\r\n", "NNN", {"5", "0", "0"}},
                    ReadingCase{"NumberLeavesTerminatorUnread", "5\r\nab", "NLSW", {"5", "", "ab"}},
                    ReadingCase{"NumberAfterCtrlZIsZero",
                                "\x1A"
                                "5",
                                "N",
                                {"0"}},
                    ReadingCase{"Token32Characters", Token32 + " 1", "NN", {"42", "1"}},
                    ReadingCase{"Token33SplitAfter32", Token33, "NN", {"0", "7"}}));

// The whole token must be a number, so "3;" and "1e3" fail instead of giving 3 and 1, and a byte
// order mark counts as part of the token. The range is checked with the sign applied: "-$80000000"
// is exactly the minimum, while "$80000000" is one above the maximum and fails.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadingRules,
    testing::Values(
        ReadingCase{"Zero", "0", "N", {"0"}}, ReadingCase{"Plus", "+5", "N", {"5"}},
        ReadingCase{"Minus", "-5", "N", {"-5"}},
        ReadingCase{"Max", "2147483647", "N", {"2147483647"}},
        ReadingCase{"Min", "-2147483648", "N", {"-2147483648"}},
        ReadingCase{"LeadingZeros", "007", "N", {"7"}},
        ReadingCase{"HexDollar", "$FF", "N", {"255"}}, ReadingCase{"HexX", "x10", "N", {"16"}},
        ReadingCase{"HexUpperX", "X10", "N", {"16"}}, ReadingCase{"Hex0x", "0x1f", "N", {"31"}},
        ReadingCase{"Hex0X", "0X1F", "N", {"31"}}, ReadingCase{"HexNegative", "-$10", "N", {"-16"}},
        ReadingCase{"HexMax", "$7FFFFFFF", "N", {"2147483647"}},
        ReadingCase{"HexMinNegated", "-$80000000", "N", {"-2147483648"}},
        ReadingCase{"AboveMax", "2147483648", "N", {BadNumber}},
        ReadingCase{"BelowMin", "-2147483649", "N", {BadNumber}},
        ReadingCase{"HexAboveMax", "$80000000", "N", {BadNumber}},
        ReadingCase{"HexAllOnes", "$FFFFFFFF", "N", {BadNumber}},
        ReadingCase{"HugeDecimal", "99999999999999999999", "N", {BadNumber}},
        ReadingCase{"GluedSemicolon", "3;", "N", {BadNumber}},
        ReadingCase{"Word", "abc", "N", {BadNumber}},
        ReadingCase{"SignAlone", "+", "N", {BadNumber}},
        ReadingCase{"MinusAlone", "-", "N", {BadNumber}},
        ReadingCase{"DoubleSign", "--1", "N", {BadNumber}},
        ReadingCase{"DollarAlone", "$", "N", {BadNumber}},
        ReadingCase{"PrefixAlone", "0x", "N", {BadNumber}},
        ReadingCase{"HexDigitWithoutPrefix", "1F", "N", {BadNumber}},
        ReadingCase{"Exponent", "1e3", "N", {BadNumber}},
        ReadingCase{"Decimal", "1.5", "N", {BadNumber}},
        ReadingCase{"Cyrillic", "пять", "N", {BadNumber}},
        ReadingCase{"ByteOrderMark",
                    "\xEF\xBB\xBF"
                    "3\r\n",
                    "N",
                    {BadNumber}}));

// Numbers of every length and sign, between every kind of blank, near the end of the file and
// far from it.
TEST(ReadingNumbers, EveryLengthAndSign)
{
    TempDir dir;
    // The fixed seed gives the same digits in each run, so a failure can be repeated.
    std::mt19937 random(3);
    const char* const blanks[] = {" ", "\t", "\r\n", "  ", "\n"};
    const char* const signs[] = {"", "+", "-"};
    std::string bytes;
    std::vector<std::int64_t> expected;
    for (int round = 0; round < 20; ++round) {
        // Ten digits are the length of 2147483647. Shorter numbers always fit into 32 bits; those
        // of ten digits may not and are left out by the range check below.
        for (int length = 1; length <= 10; ++length) {
            for (const char* sign : signs) {
                std::string digits;
                for (int i = 0; i < length; ++i)
                    digits += static_cast<char>('0' + random() % 10);
                // Ten digits reach 9999999999, which needs 64 bits before the range can be
                // checked. The base is ten, so a leading zero does not make the number octal.
                const std::int64_t value = std::stoll(std::string(sign) + digits);
                if (value < INT32_MIN || value > INT32_MAX)
                    continue;
                // The blank is never empty, so two neighbouring numbers cannot run together into
                // one token.
                bytes += sign + digits + blanks[random() % 5];
                expected.push_back(value);
            }
        }
    }
    // The last number has no blank after it: its token is ended by the end of the file itself, and
    // atEnd can hold without another read.
    bytes += "-12";
    expected.push_back(-12);
    WriteBytes(dir / "numbers.txt", bytes);
    TextReader in(dir / "numbers.txt");
    for (const std::int64_t value : expected)
        ASSERT_EQ(in.readNumber(), value);
    EXPECT_TRUE(in.atEnd());
}

// Files of every size around the reader's buffers (a page, the largest taken from the heap, a
// huge page and more) are read whole, to the last byte.
TEST(ReadingWhole, FilesOfEverySize)
{
    TempDir dir;
    constexpr std::size_t MiB = std::size_t{1} << 20;
    // Most sizes lie at a power of two or one byte to either side of it, where a buffer that is
    // exactly full or short by one byte would show.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, MiB / 2 - 1,
          MiB / 2, MiB - 1, MiB, MiB + 1, 2 * MiB, 2 * MiB + 1, 5 * MiB + 7}) {
        std::string bytes(size, 'a');
        // Each full line has 99 letters and a line end. Steps of 7 through 26 letters visit all of
        // them before repeating (a, h, o, v, c and so on), so a lost, doubled or shifted byte
        // shows in the comparison.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = i % 100 == 99 ? '\n' : static_cast<char>('a' + i * 7 % 26);
        WriteBytes(dir / "whole.txt", bytes);
        TextReader in(dir / "whole.txt");
        std::string read;
        while (!in.atEnd()) {
            // The line comes back without its end, so a "\n" is put back to rebuild the file. This
            // works because the file holds no CR, which the reader would drop.
            read += in.readWholeLineBytes();
            read += '\n';
        }
        // A size that is a multiple of 100 ends in a line end, and nothing is surplus. At 4095 the
        // last 95 bytes have none, so the one added by the loop is removed. For size 0 the loop
        // does not run, and pop_back on the empty string would be undefined.
        if (size % 100 != 0)
            read.pop_back(); // the last line had no line end
        EXPECT_EQ(read.size(), size);
        // EXPECT_TRUE reports only the size on a mismatch; EXPECT_EQ would print both strings,
        // which can be over 5 MiB long.
        EXPECT_TRUE(read == bytes) << size << " bytes";
    }
}

// Contents that a file share's times and sizes cannot tell apart (one byte changed, the same
// length) have different digests; the same bytes the same digest, however they were read.
TEST(ContentDigest, TellsContentsApart)
{
    const std::string list = "2\r\nОдин?\r\nДа;Нет\r\nДва?\r\nДа;Нет\r\n";
    std::string oneByte = list;
    // Flipping the lowest bit changes one byte in the middle and keeps the length.
    oneByte[list.size() / 2] ^= 1;
    // The zero bytes are built by count, since a literal would end at the first of them; they must
    // differ from the empty text and from each other. The last two entries agree in their first
    // eight bytes and differ only in the ninth.
    const std::vector<std::string> different{"",
                                             "a",
                                             "b",
                                             "ab",
                                             "ba",
                                             std::string(1, '\0'),
                                             std::string(2, '\0'),
                                             list,
                                             oneByte,
                                             list.substr(0, 9),
                                             list.substr(0, 8) + "x"};
    for (std::size_t i = 0; i < different.size(); ++i) {
        // The copy has the same bytes in another string object, so the digest must depend on the
        // contents alone.
        EXPECT_EQ(DigestOf(different[i]), DigestOf(std::string(different[i]))) << i;
        // Starting at i + 1 compares each pair once, 55 pairs for the 11 texts.
        for (std::size_t j = i + 1; j < different.size(); ++j)
            EXPECT_NE(DigestOf(different[i]), DigestOf(different[j])) << i << " " << j;
    }
}

// A reader's digest is that of the whole file, the bytes after a Ctrl-Z too, which a reading
// skips but a save may change.
TEST(ContentDigest, ReaderDigestsTheWholeFile)
{
    TempDir dir;
    // The Ctrl-Z is the last byte of this part, so "old" and "new" lie behind the point where
    // reading stops. They are equally long, so the file sizes do not differ either.
    const std::string read = "1\r\nВопрос\r\nДа\r\n\x1a";
    WriteBytes(dir / "a.txt", read + "old");
    WriteBytes(dir / "b.txt", read + "new");
    const TextReader a(dir / "a.txt");
    const TextReader b(dir / "b.txt");
    // No line has been read yet: the digest does not wait for the reading to reach the end.
    EXPECT_EQ(a.digest(), DigestOf(read + "old"));
    EXPECT_NE(a.digest(), b.digest());
}

TEST(FileBytes, GrowsKeepingItsBytes)
{
    FileBytes bytes(3);
    // memcpy writes straight through data(), so the length is set before it.
    bytes.resize(3);
    std::memcpy(bytes.data(), "abc", 3);
    // The last byte is written after each growth, which shows that the full new length can be
    // used, and the first three are checked again each time. The bytes between are not looked at,
    // since nothing has set them.
    for (const std::size_t size : {std::size_t{4096}, std::size_t{1} << 20, std::size_t{3} << 20}) {
        bytes.resize(size);
        bytes.data()[size - 1] = 'z';
        EXPECT_EQ(bytes.view().substr(0, 3), "abc") << size;
        EXPECT_EQ(bytes.view().back(), 'z') << size;
    }
    // Shrinking cuts the end off the view and keeps the start.
    bytes.resize(2);
    EXPECT_EQ(bytes.view(), "ab");
}

TEST(TextWriter, WritesCrLfAndDecimalNumbers)
{
    // The code page is shared by the whole program, and the expected bytes below are UTF-8, so the
    // test sets it instead of relying on the tests before it.
    SetCodePage("UTF-8");
    TextWriter out;
    out.write(u"Да");
    out.writeChar(u';');
    // An empty text adds no bytes: the line end follows the semicolon directly.
    out.write(u"");
    out.endLine();
    // The minimum is included because it has no positive counterpart in 32 bits; turning it round
    // before writing its digits would overflow.
    for (const std::int32_t value : {0, 7, -1, -4, 2147483647, -2147483647 - 1}) {
        out.writeNumber(value);
        out.writeChar(u' ');
    }
    out.endLine();
    // The blank written after the last number stays in front of the line end, as the writer trims
    // nothing.
    EXPECT_EQ(out.bytes(), "\xD0\x94\xD0\xB0;\r\n0 7 -1 -4 2147483647 -2147483648 \r\n");
}

// A code page and what some texts are in it, both ways.
struct CodePageCase {
    const char* name;
    const char* codePage;
    std::u16string text;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const CodePageCase& c)
{
    return out << c.name;
}

class CodePageRoundTrip : public testing::TestWithParam<CodePageCase> {
protected:
    // Runs after failed cases too. Without it the CP1251 cases would leave their code page to
    // later tests, some of which expect UTF-8.
    void TearDown() override { SetCodePage("UTF-8"); }
};

TEST_P(CodePageRoundTrip, EncodesAndDecodes)
{
    const CodePageCase& c = GetParam();
    SetCodePage(c.codePage);
    EXPECT_EQ(EncodeText(c.text), c.bytes);
    // Both sides are turned into UTF-8, so a mismatch is printed as an ordinary string.
    EXPECT_EQ(ToUtf8(DecodeText(c.bytes)), ToUtf8(c.text));
}

// The emoji is one character but two UTF-16 units, and becomes four bytes in UTF-8. In "abcdefgЖ"
// the letter's first byte is the eighth and its second the ninth, so it lies across the boundary.
// Literals are split where a hex digit follows an escape, as the "b" after \x80 would otherwise
// become part of it.
INSTANTIATE_TEST_SUITE_P(
    Both, CodePageRoundTrip,
    testing::Values(CodePageCase{"Utf8Ascii", "UTF-8", u"List 1;2", "List 1;2"},
                    CodePageCase{"Utf8Cyrillic", "UTF-8", u"Привет",
                                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
                    CodePageCase{"Utf8ThreeBytes", "UTF-8", u"€中", "\xE2\x82\xAC\xE4\xB8\xAD"},
                    CodePageCase{"Utf8SurrogatePair", "UTF-8", u"a😀b",
                                 "a\xF0\x9F\x98\x80"
                                 "b"},
                    CodePageCase{"Utf8LongMixed", "utf8", u"abcdefghijklmnopqrstuvwxyzЖ0123456789",
                                 "abcdefghijklmnopqrstuvwxyz\xD0\x96"
                                 "0123456789"},
                    // Runs that end at, and a letter that lies across, the end of eight bytes.
                    CodePageCase{"Utf8AsciiThenLetters", "UTF-8", u"abcdefghЖЖЖЖЖ",
                                 "abcdefgh\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"},
                    CodePageCase{"Utf8LettersThenAscii", "UTF-8", u"ЖЖЖЖabcdefgh",
                                 "\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
                                 "abcdefgh"},
                    CodePageCase{"Utf8LetterAcrossEightBytes", "UTF-8", u"abcdefgЖabcdefgh",
                                 "abcdefg\xD0\x96"
                                 "abcdefgh"},
                    CodePageCase{"Utf8LettersAndBlanks", "UTF-8", u"Ответ 17 на вопрос 3; ёЁ",
                                 "\xD0\x9E\xD1\x82\xD0\xB2\xD0\xB5\xD1\x82 17 "
                                 "\xD0\xBD\xD0\xB0 \xD0\xB2\xD0\xBE\xD0\xBF\xD1\x80\xD0\xBE"
                                 "\xD1\x81 3; \xD1\x91\xD0\x81"},
                    CodePageCase{"Cp1251Cyrillic", "CP1251", u"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
                    CodePageCase{"Cp1251Mixed", "CP1251", u"Ёж; №5 €",
                                 "\xA8\xE6; \xB9"
                                 "5 \x88"}));

// The two halves of a case are independent and no round trip: one text is written, other bytes are
// read. The first case writes a lone surrogate between "a" and "b" as "a?b" and reads the single
// byte FF as U+FFFD.
TEST_P(CodePageLoss, ReplacesWhatCannotBeConverted)
{
    const LossCase& c = GetParam();
    SetCodePage(c.codePage);
    EXPECT_EQ(EncodeText(c.written), c.writtenBytes);
    EXPECT_EQ(ToUtf8(DecodeText(c.read)), ToUtf8(c.readText));
}

// The number of U+FFFD follows from how far a sequence could still have been valid. F0 9F 98 is
// the proper start of a four-byte letter, so when "b" cuts it off it gives one. C0 can start
// nothing, so C0 AF gives two; after F4 the byte 90 is not allowed, so F4 90 80 80 gives four. In
// writing, each unpaired surrogate gives its own "?", so a reversed pair gives two.
INSTANTIATE_TEST_SUITE_P(
    Both, CodePageLoss,
    testing::Values(
        LossCase{"Utf8LoneHighSurrogate", "UTF-8",
                 u"a\xD800"
                 "b",
                 "a?b", "\xFF", u"\xFFFD"},
        LossCase{"Utf8LoneLowSurrogate", "UTF-8", u"\xDC00", "?", "a\xC3", u"a\xFFFD"},
        LossCase{"Utf8ReversedPair", "UTF-8", u"\xDC00\xD800", "??", "\xE0\x80\x80",
                 u"\xFFFD\xFFFD\xFFFD"},
        LossCase{"Utf8EncodedSurrogate", "UTF-8", u"x", "x", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        LossCase{"Utf8CutSequence", "UTF-8", u"", "",
                 "a\xF0\x9F\x98"
                 "b",
                 u"a\xFFFD"
                 "b"},
        LossCase{"Utf8Overlong", "UTF-8", u"", "", "\xC0\xAF", u"\xFFFD\xFFFD"},
        LossCase{"Utf8AboveUnicode", "UTF-8", u"", "", "\xF4\x90\x80\x80",
                 u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        // The same faults among enough two-byte letters to be read eight bytes at a time.
        LossCase{"Utf8OverlongAmongLetters", "UTF-8", u"", "",
                 "\xD0\x96\xC1\xBF\xD0\x96\xD0\x96\xD0\x96", u"Ж\xFFFD\xFFFDЖЖЖ"},
        LossCase{"Utf8LeadWithoutContinuationAmongLetters", "UTF-8", u"", "",
                 "\xD0\x96\xD0"
                 "A\xD0\x96\xD0\x96\xD0\x96",
                 u"Ж\xFFFD"
                 "AЖЖЖ"},
        LossCase{"Utf8ContinuationAfterAscii", "UTF-8", u"", "", "abc\x96\xD0\x96\xD0\x96\xD0\x96",
                 u"abc\xFFFDЖЖЖ"},
        LossCase{"Utf8ThreeBytesAmongLetters", "UTF-8", u"", "",
                 "\xD0\x96\xE2\x82\xAC\xD0\x96\xD0\x96\xD0\x96", u"Ж€ЖЖЖ"},
        LossCase{"Utf8CutAfterLetters", "UTF-8", u"", "", "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0",
                 u"ЖЖЖЖ\xFFFD"},
        LossCase{"Cp1251Chinese", "CP1251", u"да中нет", "\xE4\xE0?\xED\xE5\xF2", "", u""},
        LossCase{"Cp1251LoneSurrogate", "CP1251",
                 u"\xD800"
                 "a\xD800",
                 "?a?", "", u""}));

// The code page taken from each locale is test_localecodepage's.
TEST(CodePage, IsUtf8UntilTakenFromTheLocale)
{
    // The code page outlives a test, so in a run of the whole program this holds only as long as
    // the tests before it have put UTF-8 back.
    EXPECT_EQ(CodePage(), "UTF-8");
}

TEST(CodePage, RefusesAnUnknownName)
{
    EXPECT_THROW(SetCodePage("NO-SUCH-CODE-PAGE"), std::invalid_argument);
    // In UTF-16 each digit takes two bytes, and in IBM037 "0" is the byte F0 instead of 30.
    // Numbers looked for as ASCII bytes would not be found in either, so these are refused
    // although they are real encodings.
    EXPECT_THROW(SetCodePage("UTF-16LE"), std::invalid_argument) << "numbers are ASCII bytes";
    EXPECT_THROW(SetCodePage("IBM037"), std::invalid_argument);
    // A refused name must leave the code page in use as it was.
    EXPECT_EQ(CodePage(), "UTF-8");
}

TEST(CodePage, ReaderDecodesTheFileInTheCodePage)
{
    TempDir dir;
    WriteBytes(dir / "file.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xC4\xE0;\xCD\xE5\xF2\r\n");
    // Set before the reader is made, so that both lines are decoded in it. The same bytes are not
    // valid UTF-8 and would not give these words there.
    SetCodePage("CP1251");
    TextReader in(dir / "file.txt");
    EXPECT_EQ(in.readWholeLine(), u"Привет");
    EXPECT_EQ(in.readWholeLine(), u"Да;Нет");
    // This test has no fixture to restore the code page. A failed EXPECT does not leave the test,
    // so this line is still reached after one.
    SetCodePage("UTF-8");
}

struct MessageCase {
    int code;
    const char* message;
};

class IoErrorMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(IoErrorMessages, MessageOfCode)
{
    // The temporary error lives until the comparison is done, so the pointer from what() is still
    // valid in it.
    EXPECT_STREQ(IoError(GetParam().code).what(), GetParam().message);
    EXPECT_EQ(IoError(GetParam().code).code(), GetParam().code);
}

// A code without a text of its own is shown as "I/O error" and its number. That holds for some
// named codes as well: NoSpaceOnDisk gives "I/O error 112", while DiskFull is a separate code with
// a text.
INSTANTIATE_TEST_SUITE_P(
    Codes, IoErrorMessages,
    testing::Values(MessageCase{IoError::FileNotFound, "File not found"},
                    MessageCase{IoError::InvalidFilename, "Invalid filename"},
                    MessageCase{IoError::TooManyOpenFiles, "Too many open files"},
                    MessageCase{IoError::AccessDenied, "File access denied"},
                    MessageCase{IoError::ReadBeyondEndOfFile, "Read beyond end of file"},
                    MessageCase{IoError::DiskFull, "Disk full"},
                    MessageCase{IoError::InvalidNumericInput, "Invalid numeric input"},
                    MessageCase{IoError::SharingViolation, "I/O error 32"},
                    MessageCase{IoError::NoSpaceOnDisk, "I/O error 112"},
                    MessageCase{1, "I/O error 1"}));

// The first number is the system's errno, the second the program's code; the two numberings are
// separate.
struct ErrnoCase {
    int error;
    int code;
};

class IoErrorFromErrno : public testing::TestWithParam<ErrnoCase> {};

TEST_P(IoErrorFromErrno, MapsToTheProgramsCodes)
{
    EXPECT_EQ(IoError::fromErrno(GetParam().error).code(), GetParam().code);
}

// Several causes share one code: a limit on open files reached by the process or by the whole
// system, and four ways of being refused access. EIO has no counterpart and keeps its number, so
// its message is the general one with that number.
INSTANTIATE_TEST_SUITE_P(Codes, IoErrorFromErrno,
                         testing::Values(ErrnoCase{ENOENT, IoError::FileNotFound},
                                         ErrnoCase{ENOTDIR, IoError::InvalidFilename},
                                         ErrnoCase{EMFILE, IoError::TooManyOpenFiles},
                                         ErrnoCase{ENFILE, IoError::TooManyOpenFiles},
                                         ErrnoCase{EACCES, IoError::AccessDenied},
                                         ErrnoCase{EPERM, IoError::AccessDenied},
                                         ErrnoCase{EISDIR, IoError::AccessDenied},
                                         ErrnoCase{EROFS, IoError::AccessDenied},
                                         ErrnoCase{EWOULDBLOCK, IoError::SharingViolation},
                                         ErrnoCase{ENOSPC, IoError::NoSpaceOnDisk},
                                         ErrnoCase{EIO, EIO}));

} // namespace
