#pragma once

// A text file of the program (List.txt, textsFile.txt, about.txt) as it is read: opened by the
// path given (the program's files lie in its questionnaire folder, questionnairefolder.h), in the
// code page, lines ended by LF with or without CR, Ctrl-Z ending the file. A reader holds a shared
// lock while it is open, so that a copy of the program saving the file meanwhile is refused
// (error 32) rather than read half-written. A reader only reads: a load of List.txt or
// textsFile.txt finishes an interrupted save of both files first (interruptedsave.h).

#include "contentdigest.h"
#include "filebytes.h"
#include "savesystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A text file opened for reading: the file is read whole and locked while the reader lives.
class TextReader {
public:
    explicit TextReader(const std::filesystem::path& file);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Skips characters up to code 32, then reads a token of at most 32 characters.
    // End of file gives 0; a token that is not a number throws IoError(IoError::InvalidNumericInput).
    std::int32_t readNumber();
    // The rest of the current line, the line end left unread; empty at the end of the file.
    std::u16string readLine();
    // Passes the next LF; nothing at the end of the file.
    void skipLine();
    // readLine followed by skipLine.
    std::u16string readWholeLine();
    // readWholeLine before its conversion: the line's bytes in the code page, CRs dropped.
    // The view holds until the next step of this reader.
    std::string_view readWholeLineBytes();
    bool atEnd() const;
    // The digest of every byte the file held when it was opened, those after a Ctrl-Z too: what
    // tells whether the file is still the one read (contentdigest.h).
    ContentDigest digest() const;
    void close(); // releases the file early; the destructor does it otherwise

private:
    FileBytes bytes_;
    std::size_t wholeSize_ = 0; // the bytes read, those after a Ctrl-Z too
    std::size_t pos_ = 0;
    savesystem::Handle file_;
    std::string withoutCr_; // a line that held a lone CR
};
