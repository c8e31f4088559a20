#pragma once

// Conversion between UTF-16 and a code page other than UTF-8, by the system's own converters:
// the C library's iconv (posix/codepagecodec.cpp) or the code pages of Windows
// (windows/codepagecodec.cpp).

#include <memory>
#include <string>
#include <string_view>

class CodePageCodec {
public:
    // Throws std::invalid_argument for a code page the system does not know.
    explicit CodePageCodec(const std::string& codePage);
    ~CodePageCodec();
    CodePageCodec(const CodePageCodec&) = delete;
    CodePageCodec& operator=(const CodePageCodec&) = delete;

    const std::string& name() const { return name_; }

    // Invalid bytes read as U+FFFD (on Windows, a byte that a code page of single bytes leaves
    // free reads as the character the system gives it, 0x98 of CP1251 as U+0098); a character
    // the code page cannot hold is written as "?" (on Windows, one per UTF-16 unit).
    void decode(std::u16string& out, std::string_view bytes);
    void encode(std::string& out, std::u16string_view text);

private:
    struct Converters;
    std::string name_;
    std::unique_ptr<Converters> converters_;
};

// The character set of the user's locale as the system names it ("UTF-8" for UTF-8, and an
// ASCII name for a C or POSIX locale); empty when it names none.
std::string LocaleCodePage();
