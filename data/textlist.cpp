#include "questionnaire.h"

#include "interruptedsave.h"
#include "ioerror.h"
#include "savefile.h"
#include "savemarker.h"
#include "savesystem.h"
#include "textreader.h"
#include "textwriter.h"

#include <algorithm>
#include <stdexcept>

void ReadTex(TextReader& in, tex& t, int questionCount)
{
    t.text = in.readWholeLine();
    // Codes may run over several lines; with no questions the list keeps what it held.
    // Entry j exists before its code is read, so a failing code leaves j + 1 entries.
    if (questionCount > 0) {
        t.answers.reserve(static_cast<std::size_t>(questionCount));
        if (t.answers.size() > 1)
            t.answers.erase(t.answers.begin() + 1, t.answers.end());
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::max(questionCount, 0)); ++j) {
        if (j == t.answers.size())
            t.answers.push_back(0);
        t.answers[j] = in.readNumber();
    }
    in.skipLine();
}

void ReadTextList(textList& list, int questionCount, const std::filesystem::path& file)
{
    FinishInterruptedSaveOf(file);
    const std::unique_ptr<TextReader> in = OpenForLoading(file);
    const std::uint8_t count = ReadCount(*in);
    ChangeEntries(list, [count](std::vector<tex>& texts) { texts.resize(count); });
    for (tex& t : list.texts)
        ReadTex(*in, t, questionCount);
    RefuseReadingWhileSaving(file);
}

namespace {

// Where another computer's save can go unseen by the holds of this one (a share whose client
// keeps its locks and its opens to itself, or serves a file from what it cached), a whole save
// can fall between the readings of the two files; it then shows as another content of either
// file when both are read again.
void ConfirmReadWhole(const std::filesystem::path& listFile, TextReader& listIn,
                      const std::filesystem::path& textsFile, TextReader& textsIn)
{
    const std::filesystem::path folder = FolderOf(SavedFileOf(listFile));
    if (savesystem::LocksSeenByOtherHosts(folder))
        return;
    // Let go first: a client may serve a new opening of a file that is still open from what the
    // open one read.
    listIn.close();
    textsIn.close();
    const auto readAgain = [](const std::filesystem::path& file) {
        try {
            return TextReader(file).digest();
        } catch (const IoError& error) {
            // Gone or held for a moment: a save is under way.
            if (error.code() == IoError::FileNotFound)
                throw IoError(IoError::SharingViolation);
            throw;
        }
    };
    if (readAgain(listFile) != listIn.digest() || readAgain(textsFile) != textsIn.digest())
        throw IoError(IoError::SharingViolation);
}

} // namespace

void ReadQuestionnaire(questList& quests, textList& texts, const std::filesystem::path& listFile,
                       const std::filesystem::path& textsFile)
{
    FinishInterruptedSaveOf(listFile);
    FinishInterruptedSaveOf(textsFile);
    const std::unique_ptr<TextReader> listIn = OpenForLoading(listFile);
    const std::unique_ptr<TextReader> textsIn = OpenForLoading(textsFile);
    // Both read and still open: a save that had put one file in place and not yet the other
    // shows here, before a text's codes are counted by another save's questions.
    RefuseReadingWhileSaving(listFile);
    RefuseReadingWhileSaving(textsFile);
    try {
        const std::uint8_t questionCount = ReadCount(*listIn);
        ChangeEntries(quests, [questionCount](std::vector<quest>& questions) {
            questions.resize(questionCount);
        });
        for (quest& q : quests.questions)
            ReadQuest(*listIn, q);
        const std::uint8_t textCount = ReadCount(*textsIn);
        ChangeEntries(texts, [textCount](std::vector<tex>& list) { list.resize(textCount); });
        for (tex& t : texts.texts)
            ReadTex(*textsIn, t, quests.n);
    } catch (const IoError&) {
        // Texts of another save can fail to read against these questions: that is a save at
        // work, not a fault of the files.
        ConfirmReadWhole(listFile, *listIn, textsFile, *textsIn);
        throw;
    }
    ConfirmReadWhole(listFile, *listIn, textsFile, *textsIn);
}

void WriteTextList(const textList& list, TextWriter& out)
{
    CheckTextListWritable(list);
    out.writeNumber(static_cast<std::int32_t>(list.texts.size()));
    out.endLine();
    for (const tex& t : list.texts) {
        out.write(t.text);
        out.endLine();
        for (const std::int32_t code : t.answers) {
            out.writeNumber(code);
            out.writeChar(u' ');
        }
        out.endLine();
    }
}

void WriteTextList(const textList& list, const std::filesystem::path& file)
{
    SaveFile save(file);
    WriteTextList(list, save.out());
    save.commit();
}
