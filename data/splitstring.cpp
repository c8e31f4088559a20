#include "splitstring.h"

#include "textcodec.h"

#include <cstring>
#include <stdexcept>

namespace {

const char* const TooManyParts = "Строка делится больше чем на 255 частей";

} // namespace

void SplitStringInto(TArrString& parts, std::u16string_view s, char16_t separator)
{
    std::size_t cuts[MaxEntries];
    std::size_t count = 0;
    for (std::size_t i = s.find(separator); i != std::u16string_view::npos;
         i = s.find(separator, i + 1)) {
        if (count == MaxEntries - 1)
            throw std::length_error(TooManyParts);
        cuts[count++] = i;
    }
    parts.resize(count + 1);
    std::size_t start = 0;
    for (std::size_t part = 0; part < count; ++part) {
        parts[part].assign(s.substr(start, cuts[part] - start));
        start = cuts[part] + 1;
    }
    parts[count].assign(s.substr(start));
}

void SplitBytesInto(TArrString& parts, std::string_view bytes, char separator)
{
    const char* cuts[MaxEntries];
    std::size_t count = 0;
    const char* const end = bytes.data() + bytes.size();
    for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(
                                            p, separator, static_cast<std::size_t>(end - p))));
         ++p) {
        if (count == MaxEntries - 1)
            throw std::length_error(TooManyParts);
        cuts[count++] = p;
    }
    parts.resize(count + 1);
    const char* start = bytes.data();
    for (std::size_t part = 0; part <= count; ++part) {
        const char* stop = part < count ? cuts[part] : end;
        parts[part].clear();
        AppendDecodedText(parts[part],
                          std::string_view(start, static_cast<std::size_t>(stop - start)));
        start = stop + 1;
    }
}

TArrString SplitString(const std::u16string& s, char16_t separator)
{
    TArrString parts;
    SplitStringInto(parts, s, separator);
    return parts;
}
