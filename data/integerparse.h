#pragma once

// The integer syntax shared by numbers read from a text file and numbers typed by the user:
// an optional sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X"; nothing else, and a value in the signed 32-bit range. A hexadecimal value counts as
// the unsigned number it spells, so "$FFFFFFFF" is out of range rather than -1.

#include <cstdint>
#include <optional>

template <class Char> std::optional<std::int32_t> ParseInteger(const Char* p, const Char* end)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    unsigned base = 10;
    if (p < end && (*p == '$' || *p == 'x' || *p == 'X')) {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return std::nullopt;
    // Leading zeros may make the text long, never the value: stop as soon as it passes 2^31.
    constexpr std::uint64_t Limit = 0x80000000ull;
    std::uint64_t magnitude = 0;
    for (; p < end; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > Limit)
            return std::nullopt;
    }
    if (negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    if (magnitude == Limit)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}
