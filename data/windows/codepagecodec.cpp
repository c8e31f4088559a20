// The code page conversions with the code pages of Windows. A code page is named "CP" and its
// number ("CP1251"), "windows-1251" or the bare number.

#include "codepagecodec.h"

#include <windows.h>

#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>

namespace {

constexpr UINT Utf8CodePage = 65001;

std::optional<UINT> numberOf(std::string_view name)
{
    for (std::string_view prefix : {"CP", "cp", "windows-", "WINDOWS-"}) {
        if (name.starts_with(prefix)) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    UINT number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size() || !IsValidCodePage(number))
        return std::nullopt;
    return number;
}

int sizeOf(std::size_t length)
{
    if (length > INT_MAX)
        throw std::length_error("text too long for a conversion");
    return static_cast<int>(length);
}

} // namespace

struct CodePageCodec::Converters {
    UINT codePage = 0;
};

CodePageCodec::CodePageCodec(const std::string& codePage)
    : name_(codePage), converters_(std::make_unique<Converters>())
{
    const auto number = numberOf(codePage);
    if (!number)
        throw std::invalid_argument("unknown code page " + codePage);
    converters_->codePage = *number;
}

CodePageCodec::~CodePageCodec() = default;

std::string LocaleCodePage()
{
    const UINT codePage = GetACP();
    return codePage == Utf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
}

void CodePageCodec::decode(std::u16string& out, std::string_view bytes)
{
    if (bytes.empty())
        return;
    const UINT codePage = converters_->codePage;
    const int length = sizeOf(bytes.size());
    // Without MB_ERR_INVALID_CHARS a byte that stands for no character reads as U+FFFD (or,
    // in a code page of single bytes, as the character Windows assigns it) instead of failing
    // the whole text.
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (units <= 0)
        throw std::runtime_error("conversion from code page " + name_ + " failed");
    const std::size_t done = out.size();
    out.resize(done + static_cast<std::size_t>(units));
    MultiByteToWideChar(codePage, 0, bytes.data(), length,
                        reinterpret_cast<wchar_t*>(out.data() + done), units);
}

void CodePageCodec::encode(std::string& out, std::u16string_view text)
{
    if (text.empty())
        return;
    const UINT codePage = converters_->codePage;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = sizeOf(text.size());
    // No best fit: a character the code page cannot hold becomes "?", never a look-alike ("u"
    // for "ü"). Some code pages (stateful or GB18030) take neither flag nor default character.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    const char* fallback = "?";
    int bytes = WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, fallback, nullptr);
    if (bytes <= 0 &&
        (GetLastError() == ERROR_INVALID_FLAGS || GetLastError() == ERROR_INVALID_PARAMETER)) {
        flags = 0;
        fallback = nullptr;
        bytes = WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, fallback, nullptr);
    }
    if (bytes <= 0)
        throw std::runtime_error("conversion to code page " + name_ + " failed");
    const std::size_t done = out.size();
    out.resize(done + static_cast<std::size_t>(bytes));
    WideCharToMultiByte(codePage, flags, wide, length, out.data() + done, bytes, fallback, nullptr);
}
