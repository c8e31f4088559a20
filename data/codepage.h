#pragma once

// The character set of every text file of the program (List.txt, textsFile.txt, about.txt),
// taken from the locale once at start-up. Until SetCodePageFromLocale runs, and for a C/POSIX
// locale, it is UTF-8.

#include <string>
#include <string_view>

void SetCodePageFromLocale();
void SetCodePage(const std::string& name); // a name such as "UTF-8" or "CP1251"
const std::string& CodePage();
// Bytes that are not valid in the code page read as U+FFFD; a character that it cannot
// hold is written as "?".
std::u16string DecodeText(std::string_view bytes);
std::string EncodeText(std::u16string_view text);
