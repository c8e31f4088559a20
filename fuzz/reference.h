#pragma once

// Plain, slow models of the text-file rules, written from the rules and not from the readers, so
// that a fuzz target can hold the real reader against them:
//   a file ends at its first Ctrl-Z; a line ends at LF and every CR in it is dropped;
//   a number skips every byte up to code 32, then takes at most 32 bytes up to the next such
//   byte; it is an optional sign and decimal digits, or hexadecimal ones after "$", "x", "X",
//   "0x" or "0X", with a value in the signed 32-bit range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

template <class Char> std::optional<std::int32_t> RefParseInteger(std::basic_string_view<Char> s)
{
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X')) {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return std::nullopt;
    std::string digits;
    for (const Char c : s) {
        const auto u = static_cast<std::uint32_t>(c);
        const bool decimal = u >= '0' && u <= '9';
        const bool hex = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
        digits += static_cast<char>(u);
    }
    // Leading zeros carry no value; more than ten significant digits is out of range anyway.
    const std::size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? std::string() : digits.substr(first);
    if (digits.size() > 10)
        return std::nullopt;
    const long long magnitude = digits.empty() ? 0 : std::stoll(digits, nullptr, base);
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Leading blanks, then the integer and nothing else.
inline std::optional<std::int32_t> RefStrToInt(std::u16string_view s)
{
    while (!s.empty() && s[0] == u' ')
        s.remove_prefix(1);
    return RefParseInteger(s);
}

struct RefBadNumber {};

class RefReader {
public:
    explicit RefReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\x1a'))) {}

    // Throws RefBadNumber where the reader throws error 106.
    std::int32_t readNumber()
    {
        while (pos_ < bytes_.size() && blank(bytes_[pos_]))
            ++pos_;
        if (pos_ == bytes_.size())
            return 0;
        std::string_view token;
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && !blank(bytes_[pos_]) && pos_ - start < 32)
            ++pos_;
        token = bytes_.substr(start, pos_ - start);
        const auto value = RefParseInteger(token);
        if (!value)
            throw RefBadNumber{};
        return *value;
    }

    // The line's bytes with every CR dropped; the LF stays unread.
    std::string readLine()
    {
        std::string line;
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n') {
            if (bytes_[pos_] != '\r')
                line += bytes_[pos_];
            ++pos_;
        }
        return line;
    }

    void skipLine()
    {
        while (pos_ < bytes_.size() && bytes_[pos_] != '\n')
            ++pos_;
        if (pos_ < bytes_.size())
            ++pos_;
    }

    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    static bool blank(char c) { return static_cast<unsigned char>(c) <= 32; }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

} // namespace fuzz
