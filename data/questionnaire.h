#pragma once

// The questionnaire's data, free of any window:
//   List.txt      -> ReadQuestList -> questList (questions and their answers)
//   textsFile.txt -> ReadTextList  -> textList  (texts with one condition code per question)
//   chosen answers + a text's codes -> TextMatches -> shown or not
// and back again: questList + textList -> QuestionnaireSave -> both files, replaced together.
// Every file step that fails throws IoError (ioerror.h).

#include "questionnairechanged.h"
#include "savesteps.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SaveFile;
class TextReader;
class TextWriter;

using TArrString = std::vector<std::u16string>;
using TArrInt = std::vector<std::int32_t>;

struct quest {
    std::u16string text;
    TArrString answers;
    bool operator==(const quest&) const = default;
};

// n is one byte, so a list holds at most 255 questions; it always equals questions.size().
struct questList {
    std::uint8_t n = 0;
    std::vector<quest> questions;
    bool operator==(const questList&) const = default;
};

struct tex {
    std::u16string text;
    TArrInt answers; // one condition code per question, in question order
    bool operator==(const tex&) const = default;
};

struct textList {
    std::uint8_t n = 0;
    std::vector<tex> texts;
    bool operator==(const textList&) const = default;
};

inline constexpr std::size_t MaxEntries = 255; // the one-byte counts of both files

inline std::vector<quest>& EntriesOf(questList& list)
{
    return list.questions;
}
inline std::vector<tex>& EntriesOf(textList& list)
{
    return list.texts;
}

// The one way to change a list's entries: n is set from them afterwards, also when the change
// throws half-way, so that n equals the number of entries whatever happens.
//   ChangeEntries(list, [](std::vector<quest>& questions) { questions.push_back(q); });
template <typename List, typename Change> void ChangeEntries(List& list, Change&& change)
{
    struct Recount {
        List& list;
        ~Recount() { list.n = static_cast<std::uint8_t>(EntriesOf(list).size()); }
    } recount{list};
    change(EntriesOf(list));
}

// Cuts s at every separator; always one part more than there are separators.
// A string with more than 254 separators would give more answers than a question may hold,
// so it throws std::length_error.
TArrString SplitString(const std::u16string& s, char16_t separator);

// Both readers fill the list in place. A count that is not a number leaves the list as it was;
// a failure after the count leaves the new count and what was read so far (n == size() always).
void ReadQuestList(questList& list, const std::filesystem::path& file = "List.txt");
void ReadTextList(textList& list, int questionCount,
                  const std::filesystem::path& file = "textsFile.txt");
// Both files read as one questionnaire, textsFile.txt with as many codes per text as List.txt
// has questions. List.txt stays open until textsFile.txt has been read, and a file that another
// copy of the program holds open is not replaced meanwhile (a server refuses it on a share); on a
// share, whose client may not pass the hold on, both are read again afterwards and must be the
// same bytes. So the two come from one save, or the reading is refused with 32.
void ReadQuestionnaire(questList& quests, textList& texts,
                       const std::filesystem::path& listFile = "List.txt",
                       const std::filesystem::path& textsFile = "textsFile.txt");

// The steps of the readers, for windows that build their content while they read.
// ReadCount reads a count line (its low 8 bits). ReadQuest reads a question's two lines.
// ReadTex reads a text line and questionCount codes (growing the code list entry by entry),
// then skips the rest of the line of the last code.
std::uint8_t ReadCount(TextReader& in);
void ReadQuest(TextReader& in, quest& q);
void ReadTex(TextReader& in, tex& t, int questionCount);

// What the writers refuse, before anything is written, because it would not read back the same:
// more than 255 entries, a line end or the end-of-file character 26 inside a value, a ";" inside
// an answer. Characters the code page cannot hold are not refused: they read back as "?".
void CheckQuestListWritable(const questList& list);
void CheckTextListWritable(const textList& list);
// The two files together: textsFile.txt is read with one code per question, so every text must
// hold exactly that many. Every 32-bit code reads back, also one naming no answer (a condition
// that can no longer be met).
void CheckQuestionnaireWritable(const questList& quests, const textList& texts);
// A value with a line end or the character 26 in it would end up on two lines or end the file.
bool IsOneLine(std::u16string_view value);
inline constexpr const char* NotOneLine =
    "строка не может содержать перевод строки или символ с кодом 26";

// Each writer replaces its file as a whole: the old file stays untouched unless the new one
// was written completely.
void WriteQuestList(const questList& list, const std::filesystem::path& file = "List.txt");
void WriteTextList(const textList& list, const std::filesystem::path& file = "textsFile.txt");

// The byte formats, written into a TextWriter.
void WriteQuestList(const questList& list, TextWriter& out);
void WriteTextList(const textList& list, TextWriter& out);

// The editor's save: both files are replaced together or not at all.
//   QuestionnaireSave save;
//   save.expect(loaded);        // optional: what the folder should still hold
//   save.openList();            // IoError when List.txt cannot be replaced: nothing changes
//   ... clean the questions ...
//   save.openTexts();           // IoError when textsFile.txt cannot be replaced
//   ... clean the texts ...
//   written = save.commit(quests, texts); // writes both, then puts both in place
// Destroying a save that was not committed removes its temporary files and changes nothing.
// Tests that stop or stall a save at one of its steps hand it PairSteps.
class QuestionnaireSave {
public:
    explicit QuestionnaireSave(PairSteps steps = {});
    ~QuestionnaireSave();
    QuestionnaireSave(const QuestionnaireSave&) = delete;
    QuestionnaireSave& operator=(const QuestionnaireSave&) = delete;

    void openList(const std::filesystem::path& file = "List.txt");
    void openTexts(const std::filesystem::path& file = "textsFile.txt");
    // With an expectation, commit compares both files in the folder with it after both
    // temporary files are written and just before anything is put in place (as late as the
    // save can look, with both files held against other copies of the program on this
    // computer); when either differs it throws QuestionnaireChanged and writes nothing.
    void expect(const PairContent& known) { expected_ = known; }
    // The content of both files as written.
    PairContent commit(const questList& quests, const textList& texts);

private:
    std::unique_ptr<SaveFile> list_;
    std::unique_ptr<SaveFile> texts_;
    PairSteps steps_;
    std::optional<PairContent> expected_;
};

// Condition codes: -1 "Не важно", a >= 0 "И" with answer a, -a-2 "Или" with answer a.
enum class ConditionMode : int { DontCare = 0, And = 1, Or = 2 };
struct Condition {
    ConditionMode mode = ConditionMode::DontCare;
    int answer = -1; // -1 for DontCare
    bool operator==(const Condition&) const = default;
};
std::int32_t EncodeCondition(ConditionMode mode, int answer); // answer -1 gives -1
Condition DecodeCondition(std::int32_t code);

// All "И" conditions met and, if the text has any "Или" condition, at least one of those.
// Only positions 0 .. n-1 take part; a position missing from either list takes no part.
bool TextMatches(const TArrInt& conditions, const TArrInt& chosen, int n);
