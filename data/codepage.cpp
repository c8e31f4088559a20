#include "codepage.h"

#include "iconvcodec.h"
#include "textcodec.h"
#include "utf8.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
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

bool isUtf8Name(const std::string& name)
{
    const std::string u = upper(name);
    return u == "UTF-8" || u == "UTF8";
}

// One pair of converters per thread, opened again only when the code page changes.
IconvCodec& codec()
{
    thread_local std::unique_ptr<IconvCodec> cached;
    const std::string& name = setting().name;
    if (!cached || cached->name() != name)
        cached = std::make_unique<IconvCodec>(name);
    return *cached;
}

} // namespace

void SetCodePage(const std::string& name)
{
    if (isUtf8Name(name)) {
        setting() = {"UTF-8", true};
        return;
    }
    if (!IconvCodec::available(name))
        throw std::invalid_argument("unknown code page " + name);
    setting() = {name, false};
}

void SetCodePageFromLocale()
{
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    const std::string name = codeset ? codeset : "";
    // A C or POSIX locale names plain ASCII; its files are taken as UTF-8, which ASCII is part of.
    if (name.empty() || name == "ANSI_X3.4-1968" || upper(name) == "ASCII" ||
        !IconvCodec::available(name)) {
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
