#pragma once

// UTF-8 in both directions, by hand: it is the code page of nearly every system the program
// runs on, and the error messages are UTF-8 whatever the code page is.

#include <cstddef>
#include <string>
#include <string_view>

// Appends the UTF-16 form of bytes; each maximal invalid subsequence becomes one U+FFFD.
void AppendUtf8Decoded(std::u16string& out, std::string_view bytes);
// The same written to dst, which has room for bytes.size() units (no byte gives more than one:
// a pair comes from four bytes); returns the number of units written. For a buffer the caller
// keeps, which need not be filled with zeros first as a string's resize does.
std::size_t DecodeUtf8(char16_t* dst, std::string_view bytes);
// Appends the UTF-8 form of text; a lone surrogate becomes "?".
void AppendUtf8Encoded(std::string& out, std::u16string_view text);

std::string ToUtf8(std::u16string_view text);
