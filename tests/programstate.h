#pragma once

// The block editor keeps its records and generated controls in module-level variables that live as
// long as the process (the questionnaire window holds its own, and each new window starts afresh);
// tests that start the windows again and again put them back as they are at the program's start.
// The text files are read as UTF-8, the fixtures' character set.

#include "Unit1.h"
#include "Unit2.h"
#include "codepage.h"
#include "guitesttools.h"
#include "kit/filepath.h"
#include "questionnairefolder.h"

// The test's folder as the windows are handed it (guitesttools.h).
inline QuestionnaireFolder TestQuestionnaireFolder()
{
    return QuestionnaireFolder(FilePath(TestFolderPath()));
}

inline void ResetProgramState()
{
    EditQuests = {};
    EditTexts = {};
    EditedQuestion = 0;
    CondRows.clear();
    ConfirmButton = nullptr;

    SetCodePage("UTF-8");
}
