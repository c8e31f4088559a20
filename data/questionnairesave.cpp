#include "questionnaire.h"

#include "savefile.h"

#include <stdexcept>
#include <utility>

QuestionnaireSave::QuestionnaireSave(PairSteps steps) : steps_(std::move(steps)) {}
QuestionnaireSave::~QuestionnaireSave() = default;

void QuestionnaireSave::openList(const std::filesystem::path& file)
{
    list_ = std::make_unique<SaveFile>(file);
}

void QuestionnaireSave::openTexts(const std::filesystem::path& file)
{
    // One lock for both files when they lie in one folder.
    texts_ = list_ ? std::make_unique<SaveFile>(file, *list_) : std::make_unique<SaveFile>(file);
}

void QuestionnaireSave::commit(const questList& quests, const textList& texts)
{
    if (!list_ || !texts_)
        throw std::logic_error("QuestionnaireSave::commit before openList and openTexts");
    // Whatever happens, the save is over: the files are let go and temporary files removed.
    const std::unique_ptr<SaveFile> list = std::move(list_);
    const std::unique_ptr<SaveFile> textsFile = std::move(texts_);
    // A pair that would not read back is refused before either file is written.
    CheckQuestionnaireWritable(quests, texts);
    WriteQuestList(quests, list->out());
    WriteTextList(texts, textsFile->out());
    SaveFile::commitTogether(*list, *textsFile, steps_);
}
