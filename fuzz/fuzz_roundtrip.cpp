// A questionnaire read from any pair of files, written back the way the editor saves it and read
// again, is the questionnaire that was read: the input holds List.txt, then the byte 30 (record
// separator), then textsFile.txt, and the texts are read for as many questions as the list has.
//
// The format cannot hold everything a list in memory may hold, so the first reading is brought
// into the form the files can carry before it is compared (see Storable). What a reading gives is
// almost always storable already, because the reader only ever yields what the format can say:
// - the count is one byte, so a count of 300 has already become 44 when it was read;
// - a line break cannot stand inside a value: LF ends the line and a CR is dropped when read;
// - ";" cannot stand inside an answer, since reading cuts the line there, and every question has
//   at least one answer (an empty answers line is one empty answer);
// - a byte-order mark is never special: before the count it makes the count no number, so the
//   input is refused; inside a line it is an ordinary character and is written back as such;
// - bytes that are not valid in the code page read as U+FFFD. UTF-8 writes U+FFFD back as itself,
//   but a single-byte code page cannot hold it and writes "?";
// - with no questions, no codes are read and a text keeps an empty condition list, which is
//   written as an empty line and read back as nothing again.

#include "codepage.h"
#include "fuzzfile.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "textwriter.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr char Separator = '\x1e';

std::u16string StorableText(std::u16string s, bool utf8)
{
    std::erase_if(s, [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\x1a'; });
    if (!utf8)
        std::replace(s.begin(), s.end(), u'\uFFFD', u'?');
    return s;
}

// What the files can carry of a questionnaire in memory.
void Storable(questList& quests, textList& texts, bool utf8)
{
    quests.questions.resize(std::min(quests.questions.size(), MaxEntries));
    quests.n = static_cast<std::uint8_t>(quests.questions.size());
    for (quest& q : quests.questions) {
        q.text = StorableText(q.text, utf8);
        TArrString answers;
        for (const std::u16string& answer : q.answers) {
            TArrString parts = SplitString(StorableText(answer, utf8), u';');
            answers.insert(answers.end(), parts.begin(), parts.end());
        }
        if (answers.empty())
            answers.emplace_back();
        q.answers = std::move(answers);
    }
    texts.texts.resize(std::min(texts.texts.size(), MaxEntries));
    texts.n = static_cast<std::uint8_t>(texts.texts.size());
    for (tex& t : texts.texts) {
        t.text = StorableText(t.text, utf8);
        // One code per question is read back, whatever was written.
        if (quests.n > 0)
            t.answers.resize(quests.n, 0);
        else
            t.answers.clear();
    }
}

void Check(std::string_view input, bool utf8)
{
    SetCodePage(utf8 ? "UTF-8" : "CP1251");
    const std::size_t cut = input.find(Separator);
    const std::string_view listBytes = input.substr(0, cut);
    const std::string_view textBytes =
        cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const auto listFile = fuzz::PutFile("List.txt", listBytes);
    const auto textsFile = fuzz::PutFile("textsFile.txt", textBytes);

    questList quests;
    textList texts;
    try {
        ReadQuestList(quests, listFile);
        ReadTextList(texts, quests.n, textsFile);
    } catch (const IoError&) {
        return;
    } catch (const std::length_error&) {
        return;
    }

    TextWriter listOut, textsOut;
    WriteQuestList(quests, listOut);
    WriteTextList(texts, textsOut);
    fuzz::PutFile("List.txt", listOut.bytes());
    fuzz::PutFile("textsFile.txt", textsOut.bytes());

    questList questsBack;
    textList textsBack;
    ReadQuestList(questsBack, listFile);
    ReadTextList(textsBack, questsBack.n, textsFile);

    Storable(quests, texts, utf8);
    FUZZ_CHECK(questsBack == quests);
    FUZZ_CHECK(textsBack == texts);

    // Written once more, the files come out byte for byte the same.
    TextWriter listAgain, textsAgain;
    WriteQuestList(questsBack, listAgain);
    WriteTextList(textsBack, textsAgain);
    FUZZ_CHECK(listAgain.bytes() == listOut.bytes());
    FUZZ_CHECK(textsAgain.bytes() == textsOut.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::Bytes(data, size);
    Check(input, true);
    Check(input, false);
    return 0;
}
