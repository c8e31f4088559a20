#include "questionnairefolder.h"

#include "interruptedsave.h"

void QuestionnaireFolder::finishInterruptedSave() const
{
    // A save puts its marker beside the files it replaces, and either file may be a link into
    // another folder.
    FinishInterruptedSaveOf(listFile());
    FinishInterruptedSaveOf(textsFile());
}
