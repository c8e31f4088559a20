#pragma once

// The conversions of the text files' code page, appending to a buffer the caller keeps, so
// that reading and writing a file does not build a string per line twice.

#include <string>
#include <string_view>

void AppendDecodedText(std::u16string& out, std::string_view bytes);
void AppendEncodedText(std::string& out, std::u16string_view text);

// True when the code page is UTF-8, which the program converts by its own code (utf8.h).
bool CodePageIsUtf8();
