/*
 * Turns the question list into text and back: a count line, then per question its text and a line
 * of answers joined by ';'.
 */
#include "questionnaire.h"

#include "interruptedsave.h"
#include "savefile.h"
#include "splitstring.h"
#include "textreader.h"
#include "textwriter.h"

#include <stdexcept>

std::uint8_t ReadCount(TextReader& in)
{
    // The count is one byte: 300 reads as 44, -1 as 255.
    const auto count =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(in.readNumber()) & 0xFF);
    in.skipLine();
    return count;
}

void ReadQuest(TextReader& in, quest& q)
{
    q.text = in.readWholeLine();
    SplitBytesInto(q.answers, in.readWholeLineBytes(), ';');
}

void ReadQuestList(questList& list, const std::filesystem::path& file)
{
    // Comes before the open because finishing a save can rename a new file over this one.
    FinishInterruptedSaveOf(file);
    const std::unique_ptr<TextReader> in = OpenForLoading(file);
    const std::uint8_t count = ReadCount(*in);
    ChangeEntries(list, [count](std::vector<quest>& questions) { questions.resize(count); });
    for (quest& q : list.questions)
        ReadQuest(*in, q);
    // Looked at after the last read, as another computer's save may have begun meanwhile; a throw
    // here leaves list already filled.
    RefuseReadingWhileSaving(file);
}

void WriteQuestList(const questList& list, TextWriter& out)
{
    // 256 questions, for example, would read back as a count of 0.
    CheckQuestListWritable(list);
    out.writeNumber(static_cast<std::int32_t>(list.questions.size()));
    out.endLine();
    for (const quest& q : list.questions) {
        out.write(q.text);
        out.endLine();
        for (std::size_t i = 0; i < q.answers.size(); ++i) {
            if (i > 0)
                out.writeChar(u';');
            out.write(q.answers[i]);
        }
        out.endLine();
    }
}

void WriteQuestList(const questList& list, const std::filesystem::path& file)
{
    SaveFile save(file);
    WriteQuestList(list, save.out());
    // If anything above throws, save's destructor removes the temporary file and the old one
    // stays.
    save.commit();
}
