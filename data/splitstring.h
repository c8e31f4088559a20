#pragma once

// SplitString into a list that already exists, reusing its strings: a question list is read
// again every time the questionnaire is shown.

#include "questionnaire.h"

#include <string_view>

void SplitStringInto(TArrString& parts, std::u16string_view s, char16_t separator);

// The same for a line still in the code page, cut at an ASCII separator after its conversion.
void SplitBytesInto(TArrString& parts, std::string_view bytes, char separator);
