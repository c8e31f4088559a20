#include "splitstring.h"

#include "textcodec.h"
#include "utf8.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

const char* const TooManyParts = "Строка делится больше чем на 255 частей";

// s.find(c, from), four units at a time: the answers of a question are short, and a line of
// them is read at every showing of the questionnaire.
std::size_t findUnit(std::u16string_view s, char16_t c, std::size_t from)
{
    constexpr std::uint64_t Ones = 0x0001000100010001ull;
    const std::uint64_t pattern = Ones * c;
    const char16_t* p = s.data() + from;
    const char16_t* const end = s.data() + s.size();
    for (; end - p >= 4; p += 4) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // A unit equal to c is a lane of zero here, and only a lane of zero borrows.
        const std::uint64_t x = word ^ pattern;
        if (((x - Ones) & ~x & 0x8000800080008000ull) != 0)
            break;
    }
    for (; p < end; ++p) {
        if (*p == c)
            return static_cast<std::size_t>(p - s.data());
    }
    return std::u16string_view::npos;
}

} // namespace

void SplitStringInto(TArrString& parts, std::u16string_view s, char16_t separator)
{
    std::size_t cuts[MaxEntries];
    std::size_t count = 0;
    for (std::size_t i = findUnit(s, separator, 0); i != std::u16string_view::npos;
         i = findUnit(s, separator, i + 1)) {
        if (count == MaxEntries - 1)
            throw std::length_error(TooManyParts);
        cuts[count++] = i;
    }
    parts.resize(count + 1);
    std::size_t start = 0;
    for (std::size_t part = 0; part <= count; ++part) {
        const std::size_t stop = part < count ? cuts[part] : s.size();
        parts[part].assign(s.data() + start, stop - start);
        start = stop + 1;
    }
}

void SplitBytesInto(TArrString& parts, std::string_view bytes, char separator)
{
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(separator));
    if (!CodePageIsUtf8()) {
        std::u16string line;
        AppendDecodedText(line, bytes);
        SplitStringInto(parts, line, unit);
        return;
    }
    // The line converted whole, straight into a buffer that nothing fills with zeros first (as
    // a string's resize would), then cut: one conversion a line, not one an answer.
    const auto text = std::make_unique_for_overwrite<char16_t[]>(bytes.size());
    SplitStringInto(parts, std::u16string_view(text.get(), DecodeUtf8(text.get(), bytes)), unit);
}

TArrString SplitString(const std::u16string& s, char16_t separator)
{
    TArrString parts;
    SplitStringInto(parts, s, separator);
    return parts;
}
