#pragma once

// The windows keep their records and generated controls in module-level variables that live as
// long as the process; tests that start the windows again and again put them back as they are at
// the program's start. The text files are read as UTF-8, the fixtures' character set.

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
    QuestData = {};
    TextData = {};
    QuestRows.clear();
    RecommendImage = nullptr;
    BackImage = nullptr;
    ScaleX = 1;
    ScaleY = 1;
    SavedText.clear();
    Age = 0;
    Sex = 0;
    IllnessDay = 0;

    EditQuests = {};
    EditTexts = {};
    EditedQuestion = 0;
    CondRows.clear();
    ConfirmButton = nullptr;

    SetCodePage("UTF-8");
}
