#include "textwriter.h"

#include "textcodec.h"

#include <charconv>

namespace {

// Large enough for few system calls, small enough to stay in the cache.
constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

void TextWriter::write(std::u16string_view text)
{
    AppendEncodedText(bytes_, text);
    passOnIfFull();
}

void TextWriter::writeNumber(std::int32_t value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    bytes_.append(digits, result.ptr);
    passOnIfFull();
}

void TextWriter::writeChar(char16_t c)
{
    // Every code page holds ASCII as ASCII.
    if (c < 0x80)
        bytes_.push_back(static_cast<char>(c));
    else
        AppendEncodedText(bytes_, std::u16string_view(&c, 1));
    passOnIfFull();
}

void TextWriter::endLine()
{
    bytes_ += "\r\n";
    passOnIfFull();
}

void TextWriter::writeEncoded(std::string_view bytes)
{
    bytes_.append(bytes);
    passOnIfFull();
}

void TextWriter::passOnIfFull()
{
    if (file_ && bytes_.size() >= BlockSize)
        passOn();
}

void TextWriter::passOn()
{
    savesystem::WriteAll(*file_, bytes_);
    bytes_.clear();
}
