#include "codepage.h"

#include "codepagecodec.h"
#include "textcodec.h"
#include "utf8.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

struct CodePageSetting {
    std::string name = "UTF-8";
    bool utf8 = true;
};

CodePageSetting& setting()
{
    static CodePageSetting current;
    return current;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return s;
}

// "ANSI_X3.4-1968" is the C library's name for ASCII.
bool isAsciiName(const std::string& name)
{
    return name == "ANSI_X3.4-1968" || upper(name) == "ASCII";
}

bool isUtf8Name(const std::string& name)
{
    const std::string u = upper(name);
    return u == "UTF-8" || u == "UTF8";
}

// One pair of converters per thread, opened again only when the code page changes.
CodePageCodec& codec()
{
    thread_local std::unique_ptr<CodePageCodec> cached;
    const std::string& name = setting().name;
    if (!cached || cached->name() != name)
        cached = std::make_unique<CodePageCodec>(name);
    return *cached;
}

// Numbers, separators and line ends are written and read as ASCII bytes, so a code page must
// hold ASCII as ASCII (every code page of a locale does; UTF-16 or EBCDIC do not).
bool usable(const std::string& codePage)
{
    try {
        CodePageCodec codec(codePage);
        for (char16_t c = 1; c < 0x80; ++c) {
            std::string bytes;
            codec.encode(bytes, std::u16string_view(&c, 1));
            std::u16string back;
            codec.decode(back, bytes);
            if (bytes != std::string(1, static_cast<char>(c)) || back != std::u16string(1, c))
                return false;
        }
        return true;
    } catch (const std::invalid_argument&) {
        return false; // a code page the system does not know
    }
}

} // namespace

void SetCodePage(const std::string& name)
{
    if (isUtf8Name(name)) {
        setting() = {"UTF-8", true};
        return;
    }
    if (!usable(name))
        throw std::invalid_argument("unknown code page " + name);
    setting() = {name, false};
}

void SetCodePageFromLocale()
{
    const std::string name = LocaleCodePage();
    // A C or POSIX locale names plain ASCII; its files are taken as UTF-8, which ASCII is part of.
    if (name.empty() || isAsciiName(name) || !usable(name)) {
        SetCodePage("UTF-8");
        return;
    }
    SetCodePage(name);
}

const std::string& CodePage()
{
    return setting().name;
}

bool CodePageIsUtf8()
{
    return setting().utf8;
}

void AppendDecodedText(std::u16string& out, std::string_view bytes)
{
    if (setting().utf8)
        AppendUtf8Decoded(out, bytes);
    else
        codec().decode(out, bytes);
}

void AppendEncodedText(std::string& out, std::u16string_view text)
{
    if (setting().utf8)
        AppendUtf8Encoded(out, text);
    else
        codec().encode(out, text);
}

std::u16string DecodeText(std::string_view bytes)
{
    std::u16string out;
    AppendDecodedText(out, bytes);
    return out;
}

std::string EncodeText(std::u16string_view text)
{
    std::string out;
    AppendEncodedText(out, text);
    return out;
}
