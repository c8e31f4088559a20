/*
 * Converts text to a 32-bit integer by skipping leading spaces and handing the rest to
 * ParseInteger; StrToInt turns a false from TryStrToInt into a ConvertError quoting the text.
 */
#include "strtoint.h"

#include "integerparse.h"
#include "utf8.h"

namespace {

std::string NotAnInteger(const std::u16string& text)
{
    // Appended piece by piece: g++ 12 at -O3 warns wrongly about "..." + std::string.
    std::string message = "\"";
    message += ToUtf8(text);
    message += "\" не является целым числом";
    return message;
}

} // namespace

ConvertError::ConvertError(const std::u16string& text) : std::runtime_error(NotAnInteger(text)) {}

bool TryStrToInt(const std::u16string& s, std::int32_t& value)
{
    const char16_t* p = s.data();
    const char16_t* const end = p + s.size();
    // Only U+0020 is skipped, and an all-blank string gives ParseInteger an empty range.
    while (p < end && *p == u' ')
        ++p;
    const auto parsed = ParseInteger(p, end);
    if (!parsed)
        return false;
    // Assigned only on success: a failed call leaves the caller's value unchanged.
    value = *parsed;
    return true;
}

std::int32_t StrToInt(const std::u16string& s)
{
    std::int32_t value = 0;
    if (!TryStrToInt(s, value))
        throw ConvertError(s);
    return value;
}
