#include "questionnaire.h"

std::int32_t EncodeCondition(ConditionMode mode, int answer)
{
    // No answer chosen in the editor's row means the question does not matter.
    if (mode == ConditionMode::DontCare || answer < 0)
        return -1;
    if (mode == ConditionMode::And)
        return answer;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(answer) - 2);
}

Condition DecodeCondition(std::int32_t code)
{
    if (code == -1)
        return {ConditionMode::DontCare, -1};
    if (code >= 0)
        return {ConditionMode::And, code};
    return {ConditionMode::Or, -(code + 2)};
}
