#pragma once

// A text file of the program as it is written: in the code page, CR LF after every line, no
// byte-order mark.

#include "savesystem.h"

#include <cstdint>
#include <string>
#include <string_view>

// The writer of a SaveFile passes its text on to the temporary file in blocks as it grows, so
// that a step may fail with the IoError of a full disk; bytes() then holds what is not passed
// on yet. A writer of its own keeps all of its text in bytes().
class TextWriter {
public:
    void write(std::u16string_view text);
    void writeNumber(std::int32_t value);
    void writeChar(char16_t c);
    void endLine();
    // Bytes already in the code page, as another writer made them.
    void writeEncoded(std::string_view bytes);
    const std::string& bytes() const { return bytes_; }

private:
    friend class SaveFile;
    void passOnIfFull();
    void passOn(); // all of bytes() to the file

    std::string bytes_;
    const savesystem::Handle* file_ = nullptr; // the temporary file of a SaveFile
};
