#pragma once

// The string-to-integer conversion of the fields the user types into: optional leading
// blanks, an optional sign, decimal digits or hexadecimal ones after "$", "x", "X", "0x" or
// "0X", nothing after them, and a value in the signed 32-bit range.

#include <cstdint>
#include <stdexcept>
#include <string>

class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::u16string& text);
};
std::int32_t StrToInt(const std::u16string& s);
bool TryStrToInt(const std::u16string& s, std::int32_t& value);
