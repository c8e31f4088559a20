#include "questionnaire.h"

#include "ioerror.h"
#include "savefile.h"
#include "textreader.h"
#include "textwriter.h"

#include <stdexcept>
#include <utility>

QuestionnaireChanged::QuestionnaireChanged()
    : std::runtime_error("Опросник изменён на другом компьютере")
{
}

FileContent ContentOf(const std::filesystem::path& file)
{
    try {
        return TextReader(file).digest();
    } catch (const IoError& error) {
        if (error.code() == IoError::FileNotFound)
            return std::nullopt;
        throw;
    }
}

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

PairContent QuestionnaireSave::commit(const questList& quests, const textList& texts)
{
    if (!list_ || !texts_)
        throw std::logic_error("QuestionnaireSave::commit before openList and openTexts");
    // Whatever happens, the save is over: the files are let go and temporary files removed.
    const std::unique_ptr<SaveFile> list = std::move(list_);
    const std::unique_ptr<SaveFile> textsFile = std::move(texts_);
    // A pair that would not read back is refused before either file is written.
    CheckQuestionnaireWritable(quests, texts);
    // Written in memory first, so that what was written is known by its digest.
    TextWriter listBytes;
    TextWriter textsBytes;
    WriteQuestList(quests, listBytes);
    WriteTextList(texts, textsBytes);
    list->out().writeEncoded(listBytes.bytes());
    textsFile->out().writeEncoded(textsBytes.bytes());
    const PairContent written{DigestOf(listBytes.bytes()), DigestOf(textsBytes.bytes())};

    // Throwing from a step makes commitTogether remove both temporary files and write nothing.
    const PairSteps steps = [this, &list, &textsFile](PairStep reached) {
        if (steps_)
            steps_(reached);
        if (reached == PairStep::BothWritten && expected_ &&
            !(Unchanged(expected_->list, list->replacedContent()) &&
              Unchanged(expected_->texts, textsFile->replacedContent())))
            throw QuestionnaireChanged();
    };
    SaveFile::commitTogether(*list, *textsFile, steps);
    return written;
}
