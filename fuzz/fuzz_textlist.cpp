// textsFile.txt as any bytes, read for any number of questions (the input's first byte, 0 to
// 255; the rest is the file): the reader gives the texts that the file rules describe, with one
// code per question, or fails with "Invalid numeric input" leaving a list whose count matches
// its texts. Every code read decodes and encodes back to itself, and matching any text against
// any answers stays within the lists.

#include "codepage.h"
#include "fuzzfile.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "reference.h"

namespace {

// The texts the rules give; failed is set where a code is no number.
textList ExpectedTexts(std::string_view bytes, int questionCount, bool& failed)
{
    fuzz::RefReader in(bytes);
    textList list;
    try {
        list.n = static_cast<std::uint8_t>(in.readNumber());
        in.skipLine();
        list.texts.resize(list.n);
        for (tex& t : list.texts) {
            t.text = DecodeText(in.readLine());
            in.skipLine();
            for (int j = 0; j < questionCount; ++j)
                t.answers.push_back(in.readNumber());
            in.skipLine();
        }
    } catch (const fuzz::RefBadNumber&) {
        failed = true;
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SetCodePage("UTF-8");
    const int questionCount = data[0];
    const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
    const auto file = fuzz::PutFile("textsFile.txt", bytes);

    bool failed = false;
    const textList expected = ExpectedTexts(bytes, questionCount, failed);

    // Entries kept from an earlier reading: their codes are replaced, or kept with no questions.
    textList list{3, {{u"старый", {5, -1, -7}}, {u"", {}}, {u"x", {1}}}};
    try {
        ReadTextList(list, questionCount, file);
    } catch (const IoError& error) {
        FUZZ_CHECK(error.code() == IoError::InvalidNumericInput);
        FUZZ_CHECK(failed);
        FUZZ_CHECK(list.n == list.texts.size());
        return 0;
    }
    FUZZ_CHECK(!failed);
    FUZZ_CHECK(list.n == expected.n && list.texts.size() == expected.texts.size());
    for (std::size_t k = 0; k < list.texts.size(); ++k) {
        const tex& t = list.texts[k];
        FUZZ_CHECK(t.text == expected.texts[k].text);
        if (questionCount > 0)
            FUZZ_CHECK(t.answers == expected.texts[k].answers);
    }

    TArrInt chosen;
    for (int j = 0; j < questionCount; ++j)
        chosen.push_back(j % 4 - 1);
    for (const tex& t : list.texts) {
        for (const std::int32_t code : t.answers) {
            const Condition condition = DecodeCondition(code);
            FUZZ_CHECK(EncodeCondition(condition.mode, condition.answer) == code);
        }
        TextMatches(t.answers, chosen, questionCount);
        TextMatches(t.answers, chosen, 255);
    }
    return 0;
}
