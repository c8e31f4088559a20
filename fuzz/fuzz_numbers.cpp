// Numbers in any bytes: reading numbers from a file until its end agrees token by token with a
// plain model of the rules, fast path and all; and the conversion of typed text (StrToInt and
// TryStrToInt) agrees with the same rules over the input taken as UTF-16 units.

#include "fuzzfile.h"
#include "ioerror.h"
#include "reference.h"
#include "strtoint.h"
#include "textreader.h"

namespace {

void CheckFileNumbers(std::string_view bytes)
{
    const auto file = fuzz::PutFile("numbers.txt", bytes);
    fuzz::RefReader expected(bytes);
    TextReader in(file);
    // Every token read moves on by at least one byte, so this ends.
    while (!expected.atEnd()) {
        std::optional<std::int32_t> want;
        try {
            want = expected.readNumber();
        } catch (const fuzz::RefBadNumber&) {
        }
        std::optional<std::int32_t> got;
        try {
            got = in.readNumber();
        } catch (const IoError& error) {
            FUZZ_CHECK(error.code() == IoError::InvalidNumericInput);
        }
        FUZZ_CHECK(got == want);
        FUZZ_CHECK(in.atEnd() == expected.atEnd());
    }
    FUZZ_CHECK(in.readNumber() == 0);
}

void CheckTypedNumber(std::string_view bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
    const auto want = fuzz::RefStrToInt(text);
    std::int32_t value = 12345;
    const bool ok = TryStrToInt(text, value);
    FUZZ_CHECK(ok == want.has_value());
    FUZZ_CHECK(value == (ok ? *want : 12345));
    try {
        FUZZ_CHECK(StrToInt(text) == *want);
        FUZZ_CHECK(ok);
    } catch (const ConvertError&) {
        FUZZ_CHECK(!ok);
    }

    // The same bytes as ASCII-range text, where digits and signs are more likely.
    std::u16string narrow(bytes.begin(), bytes.end());
    for (char16_t& c : narrow)
        c &= 0xFF;
    const auto wantNarrow = fuzz::RefStrToInt(narrow);
    FUZZ_CHECK(TryStrToInt(narrow, value) == wantNarrow.has_value());
    if (wantNarrow)
        FUZZ_CHECK(value == *wantNarrow);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::Bytes(data, size);
    CheckFileNumbers(bytes);
    CheckTypedNumber(bytes);
    return 0;
}
