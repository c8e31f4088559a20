#pragma once

// The conventions of every text file of the program (List.txt, textsFile.txt, about.txt):
// opened by bare name in the current directory, in the locale's character set, lines ended
// by CR LF when written and by LF (with or without CR) when read, Ctrl-Z ending the file.
// A reader holds a shared lock while it is open and a writer an exclusive one, so that two
// copies of the program never read a half-written file; a conflict is error 32.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// An input/output error. what() is the message of its code: 2 "File not found",
// 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid numeric input",
// any other "I/O error <code>" (32 for a sharing conflict, 112 for a full disk).
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const { return code_; }
    static std::string messageFor(int code);
    static IoError fromErrno(int error); // maps an errno value to the codes above

private:
    int code_;
};

// The character set of the text files, taken from the locale once at start-up.
// Until SetCodePageFromLocale runs, and for a C/POSIX locale, it is UTF-8.
void SetCodePageFromLocale();
void SetCodePage(const std::string& name); // an iconv name such as "UTF-8" or "CP1251"
const std::string& CodePage();
// Bytes that are not valid in the code page read as U+FFFD; a character that it cannot
// hold is written as "?".
std::u16string DecodeText(std::string_view bytes);
std::string EncodeText(std::u16string_view text);

// A text file opened for reading: the file is read whole and locked while the reader lives.
class TextReader {
public:
    explicit TextReader(const std::filesystem::path& file);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Skips characters up to code 32, then reads a token of at most 32 characters.
    // End of file gives 0; a token that is not a number throws IoError(106).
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
    void close(); // releases the file early; the destructor does it otherwise

private:
    std::string bytes_;
    std::size_t pos_ = 0;
    int fd_ = -1;
    std::string withoutCr_; // a line that held a lone CR
};

// The text of a file being written: CR LF after every line, no byte-order mark.
// The writer of a SaveFile passes its text on to the temporary file in blocks as it grows, so
// that a step may fail with the IoError of a full disk; bytes() then holds what is not passed
// on yet. A writer of its own keeps all of its text in bytes().
class TextWriter {
public:
    void write(std::u16string_view text);
    void writeNumber(std::int32_t value);
    void writeChar(char16_t c);
    void endLine();
    const std::string& bytes() const { return bytes_; }

private:
    friend class SaveFile;
    void passOnIfFull();
    void passOn(); // all of bytes() to the file

    std::string bytes_;
    int file_ = -1;
};

// The replacement of one file. Opening locks the target and checks that it can be replaced
// (a read-only file or a directory of that name gives 5, a missing folder 3, another copy of
// the program holding it open 32), and creates a temporary file beside it for out(); commit
// flushes that file to disk and renames it over the target. Until commit the target is
// untouched; a failed or abandoned replacement leaves no temporary file behind.
class SaveFile {
public:
    explicit SaveFile(const std::filesystem::path& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    TextWriter& out() { return out_; }
    const std::filesystem::path& target() const { return target_; }
    void commit();

    // Writes both temporary files first and puts both in place only then. A save killed
    // between the two renames is finished by the next reading or saving in that folder.
    static void commitTogether(SaveFile& first, SaveFile& second);

private:
    void finishTemporary();  // written out, flushed to disk and closed
    void discard() noexcept; // removes the temporary file and lets the target go
    void unlock() noexcept;

    std::filesystem::path target_;
    std::filesystem::path destination_; // the target with a symbolic link followed
    std::filesystem::path temporary_;   // empty once renamed or removed
    TextWriter out_;
    int lockFd_ = -1;
    int temporaryFd_ = -1;
};

// Finishes a save of two files that was interrupted between its renames, if one was.
// Readers and savers call it themselves; it is public for tests and tools.
void FinishInterruptedSave(const std::filesystem::path& folder = ".");
