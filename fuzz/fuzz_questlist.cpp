// List.txt as any bytes at all: the reader either gives the list that the file rules describe or
// fails with "Invalid numeric input" (a count that is no number) or with a line of more than 255
// answers, and the list it leaves always has as many questions as its count says.

#include "codepage.h"
#include "fuzzfile.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "reference.h"

#include <stdexcept>

namespace {

// The list the rules give, or nothing where reading must fail; tooMany for an answers line of
// more than 255 answers.
std::optional<questList> ExpectedList(std::string_view bytes, bool& tooMany)
{
    fuzz::RefReader in(bytes);
    questList list;
    try {
        list.n = static_cast<std::uint8_t>(in.readNumber());
    } catch (const fuzz::RefBadNumber&) {
        return std::nullopt;
    }
    in.skipLine();
    list.questions.resize(list.n);
    for (quest& q : list.questions) {
        q.text = DecodeText(in.readLine());
        in.skipLine();
        const std::u16string answers = DecodeText(in.readLine());
        in.skipLine();
        q.answers.assign(1, u"");
        for (const char16_t c : answers) {
            if (c == u';')
                q.answers.emplace_back();
            else
                q.answers.back() += c;
        }
        if (q.answers.size() > MaxEntries) {
            tooMany = true;
            return std::nullopt;
        }
    }
    return list;
}

void Check(std::string_view bytes)
{
    const auto file = fuzz::PutFile("List.txt", bytes);
    bool tooMany = false;
    const std::optional<questList> expected = ExpectedList(bytes, tooMany);

    const questList before{2, {{u"Старый", {u"а", u"б"}}, {u"", {u""}}}};
    questList list = before;
    try {
        ReadQuestList(list, file);
    } catch (const IoError& error) {
        FUZZ_CHECK(error.code() == IoError::InvalidNumericInput);
        FUZZ_CHECK(!expected && !tooMany);
        FUZZ_CHECK(list == before);
        return;
    } catch (const std::length_error&) {
        FUZZ_CHECK(tooMany);
        FUZZ_CHECK(list.n == list.questions.size());
        return;
    }
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(list == *expected);
    for (const quest& q : list.questions)
        FUZZ_CHECK(!q.answers.empty() && q.answers.size() <= MaxEntries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetCodePage("UTF-8");
    Check(fuzz::Bytes(data, size));
    // A single-byte code page takes the other road: converted first, then cut at ";".
    SetCodePage("CP1251");
    Check(fuzz::Bytes(data, size));
    return 0;
}
