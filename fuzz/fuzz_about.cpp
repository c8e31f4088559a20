// about.txt as any bytes, read as the About window reads it: six whole lines. Each line is what
// the file rules give, and its conversion is stable: converting it back to bytes and reading
// those again gives the same text, and a line without a replacement character comes back as the
// very bytes it was read from.

#include "codepage.h"
#include "fuzzfile.h"
#include "reference.h"
#include "textreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetCodePage("UTF-8");
    const std::string_view bytes = fuzz::Bytes(data, size);
    const auto file = fuzz::PutFile("about.txt", bytes);

    fuzz::RefReader expected(bytes);
    TextReader in(file);
    for (int line = 0; line < 6; ++line) {
        const std::string lineBytes = expected.readLine();
        expected.skipLine();
        const std::u16string text = in.readWholeLine();
        FUZZ_CHECK(text == DecodeText(lineBytes));

        const std::string back = EncodeText(text);
        FUZZ_CHECK(DecodeText(back) == text);
        if (text.find(u'\uFFFD') == std::u16string::npos)
            FUZZ_CHECK(back == lineBytes);
    }
    FUZZ_CHECK(in.atEnd() == expected.atEnd());
    in.close();
    return 0;
}
