// The program's text files in the code page of the system's locale, as the program takes it at
// start. CTest runs this test once per locale and names in SYMPTRA_CODE_PAGE the code page that
// the locale gives on this system: under Windows (and Wine) ru_RU.UTF-8 gives CP1251 and C.UTF-8
// CP1252; on Linux both give UTF-8.

#include "codepage.h"
#include "datatesttools.h"
#include "questionnaire.h"
#include "utf8.h"

#include <cstdlib>
#include <vector>

namespace {

// A text and its bytes in one code page. A character that the code page cannot hold is written
// as "?", never as a look-alike, and does not come back: such rows are only written.
struct CodePageCase {
    const char* codePage;
    const char* name;
    std::u16string text;
    std::string bytes;
    bool writtenOnly = false;
};

std::ostream& operator<<(std::ostream& out, const CodePageCase& c)
{
    return out << c.codePage << " " << c.name;
}

const CodePageCase Cases[] = {
    {"CP1251", "Cyrillic", u"Нет", "\xCD\xE5\xF2"},
    {"CP1251", "SignsOfTheCodePage", u"Ёж; №5 €",
     "\xA8\xE6; \xB9"
     "5 \x88"},
    {"CP1251", "GermanLettersAsQuestionMarks", u"Grüße", "Gr??e", true},
    {"CP1251", "ChineseAsQuestionMark", u"да中", "\xE4\xE0?", true},
    {"CP1252", "GermanLetters", u"Grüße €",
     "Gr\xFC\xDF"
     "e \x80"},
    {"CP1252", "BytesOfCyrillicInCp1251", u"Íåò", "\xCD\xE5\xF2"},
    {"CP1252", "CyrillicAsQuestionMarks", u"Нет", "???", true},
    {"UTF-8", "Cyrillic", u"Нет", "\xD0\x9D\xD0\xB5\xD1\x82"},
    {"UTF-8", "GermanLetters", u"Grüße €",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC"},
};

std::string ExpectedCodePage()
{
    const char* name = std::getenv("SYMPTRA_CODE_PAGE");
    return name ? name : "";
}

std::vector<CodePageCase> CasesOfTheLocale()
{
    std::vector<CodePageCase> cases;
    for (const CodePageCase& c : Cases)
        if (c.codePage == ExpectedCodePage())
            cases.push_back(c);
    return cases;
}

TEST(LocaleCodePage, IsTheOneOfThisSystem)
{
    ASSERT_FALSE(CasesOfTheLocale().empty())
        << "SYMPTRA_CODE_PAGE (\"" << ExpectedCodePage()
        << "\") names none of CP1251, CP1252, UTF-8: CTest sets it";
    SetCodePageFromLocale();
    EXPECT_EQ(CodePage(), ExpectedCodePage());
}

class LocaleCodePageFiles : public testing::TestWithParam<CodePageCase> {
protected:
    static void SetUpTestSuite() { SetCodePageFromLocale(); }
};

TEST_P(LocaleCodePageFiles, AreWrittenAndReadInIt)
{
    const CodePageCase& c = GetParam();
    TempDir dir;
    const std::string bytes = "1\r\n" + c.bytes + "\r\n1;2\r\n";
    WriteQuestList(questList{1, {{c.text, {u"1", u"2"}}}}, dir / "List.txt");
    EXPECT_EQ(ReadBytes(dir / "List.txt"), bytes);
    if (c.writtenOnly)
        return;
    WriteBytes(dir / "List.txt", bytes);
    questList back;
    ReadQuestList(back, dir / "List.txt");
    ASSERT_EQ(back.questions.size(), 1u);
    EXPECT_EQ(ToUtf8(back.questions[0].text), ToUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Locale, LocaleCodePageFiles, testing::ValuesIn(CasesOfTheLocale()),
                         [](const auto& info) { return std::string(info.param.name); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LocaleCodePageFiles);

} // namespace
