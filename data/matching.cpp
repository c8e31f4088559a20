/*
 * Decides whether a text's condition codes fit the chosen answers: when there are "Или" codes at
 * least one must be met, and every "И" code must be.
 */
#include "questionnaire.h"

#include <algorithm>

bool TextMatches(const TArrInt& conditions, const TArrInt& chosen, int n)
{
    const std::size_t count =
        std::min({static_cast<std::size_t>(std::max(n, 0)), conditions.size(), chosen.size()});
    bool hasOr = false;
    bool orMet = false;
    for (std::size_t j = 0; j < count; ++j) {
        const std::int32_t code = conditions[j];
        if (code <= -2) {
            hasOr = true;
            // Code -2 stands for answer 0, code -5 for answer 3.
            orMet = orMet || chosen[j] == -(code + 2);
        }
    }
    if (hasOr && !orMet)
        return false;
    for (std::size_t j = 0; j < count; ++j) {
        const std::int32_t code = conditions[j];
        if (code >= 0 && chosen[j] != code)
            return false;
    }
    return true;
}
