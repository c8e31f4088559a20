#include "textreader.h"

#include "integerparse.h"
#include "ioerror.h"
#include "textcodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace {

constexpr char CtrlZ = 26;
constexpr std::size_t MaxNumberLength = 32;

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

TextReader::TextReader(const std::filesystem::path& file)
{
    savesystem::Handle opened = savesystem::OpenForReading(file);
    bytes_ = savesystem::ReadAll(opened);
    wholeSize_ = bytes_.size();
    if (const auto end = bytes_.view().find(CtrlZ); end != std::string_view::npos)
        bytes_.resize(end);
    file_ = std::move(opened);
}

TextReader::~TextReader() = default;

void TextReader::close()
{
    file_.reset();
}

ContentDigest TextReader::digest() const
{
    // Cutting at a Ctrl-Z only shortened the size: the bytes after it are still in the buffer.
    return DigestOf({bytes_.data(), wholeSize_});
}

bool TextReader::atEnd() const
{
    return pos_ >= bytes_.size();
}

std::int32_t TextReader::readNumber()
{
    const char* const data = bytes_.data();
    const char* const end = data + bytes_.size();
    const char* p = data + pos_;
    while (p < end && isBlank(*p))
        ++p;
    if (p == end) {
        pos_ = bytes_.size();
        return 0;
    }
    const char* const start = p;
    // Most tokens are codes of a few decimal digits with or without a minus: those are read
    // eight bytes at a time, without a branch on their length.
    const bool negative = *p == '-';
    p += negative || *p == '+';
    if (std::endian::native == std::endian::little && end - p >= 9) {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        // A byte below '0' borrows from the next, but no digit stands after the first non-digit.
        const std::uint64_t shifted = chunk - 0x3030303030303030ull;
        const std::uint64_t nonDigit =
            (shifted | (shifted + 0x7676767676767676ull)) & 0x8080808080808080ull;
        const int digits = nonDigit ? std::countr_zero(nonDigit) / 8 : 8;
        if (digits > 0 && digits < 8 && isBlank(p[digits])) {
            std::uint64_t v = chunk << (8 * (8 - digits)); // leading zeros in front
            v = ((v & 0x0F000F000F000F00ull) >> 8) + (v & 0x000F000F000F000Full) * 10;
            v = ((v & 0x00FF000000FF0000ull) >> 16) + (v & 0x000000FF000000FFull) * 100;
            v = ((v & 0x0000FFFF00000000ull) >> 32) + (v & 0x000000000000FFFFull) * 10000;
            pos_ = static_cast<std::size_t>(p + digits - data);
            const auto magnitude = static_cast<std::int32_t>(v);
            return negative ? -magnitude : magnitude;
        }
    }
    p = start;
    while (p < end && !isBlank(*p) && static_cast<std::size_t>(p - start) < MaxNumberLength)
        ++p;
    pos_ = static_cast<std::size_t>(p - data);
    const auto parsed = ParseInteger(start, p);
    if (!parsed)
        throw IoError(IoError::InvalidNumericInput);
    return *parsed;
}

namespace {

// The bytes of the line at pos, its line end excluded and its CRs dropped: a CR before the LF
// belongs to the line end, and a lone CR is dropped as well.
std::string_view lineAt(std::string_view bytes, std::size_t& pos, std::string& withoutCr)
{
    const char* begin = bytes.data() + pos;
    const std::size_t left = bytes.size() - pos;
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', left));
    const std::size_t length = lf ? static_cast<std::size_t>(lf - begin) : left;
    pos += length;
    std::string_view line(begin, length);
    if (lf && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.find('\r') == std::string_view::npos)
        return line;
    withoutCr.clear();
    std::copy_if(line.begin(), line.end(), std::back_inserter(withoutCr),
                 [](char c) { return c != '\r'; });
    return withoutCr;
}

} // namespace

std::u16string TextReader::readLine()
{
    std::u16string line;
    AppendDecodedText(line, lineAt(bytes_.view(), pos_, withoutCr_));
    return line;
}

std::string_view TextReader::readWholeLineBytes()
{
    const std::string_view line = lineAt(bytes_.view(), pos_, withoutCr_);
    skipLine();
    return line;
}

void TextReader::skipLine()
{
    const std::size_t lf = bytes_.view().find('\n', pos_);
    pos_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
}

std::u16string TextReader::readWholeLine()
{
    std::u16string line = readLine();
    skipLine();
    return line;
}
