#include "iconvcodec.h"

#include <bit>
#include <cerrno>
#include <stdexcept>

namespace {

const char* const Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t Failed = static_cast<std::size_t>(-1);

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

IconvCodec::IconvCodec(const std::string& codePage)
    : name_(codePage), toUtf16_(iconv_open(Utf16, codePage.c_str())),
      fromUtf16_(iconv_open(codePage.c_str(), Utf16))
{
    if (toUtf16_ == NoConverter || fromUtf16_ == NoConverter) {
        if (toUtf16_ != NoConverter)
            iconv_close(toUtf16_);
        if (fromUtf16_ != NoConverter)
            iconv_close(fromUtf16_);
        throw std::invalid_argument("unknown code page " + codePage);
    }
}

IconvCodec::~IconvCodec()
{
    iconv_close(toUtf16_);
    iconv_close(fromUtf16_);
}

bool IconvCodec::available(const std::string& codePage)
{
    const iconv_t to = iconv_open(Utf16, codePage.c_str());
    if (to == NoConverter)
        return false;
    iconv_close(to);
    const iconv_t from = iconv_open(codePage.c_str(), Utf16);
    if (from == NoConverter)
        return false;
    iconv_close(from);
    // Numbers, separators and line ends are written and read as ASCII bytes, so a code page
    // must hold ASCII as ASCII (every code page of a locale does; UTF-16 or EBCDIC do not).
    IconvCodec codec(codePage);
    for (char16_t c = 1; c < 0x80; ++c) {
        std::string bytes;
        codec.encode(bytes, std::u16string_view(&c, 1));
        if (bytes != std::string(1, static_cast<char>(c)))
            return false;
    }
    return true;
}

void IconvCodec::decode(std::u16string& out, std::string_view bytes)
{
    iconv(toUtf16_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t done = out.size();
    // No code page gives more UTF-16 units than it has bytes, bar a few spare for a pair.
    out.resize(done + bytes.size() + 2);
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(out.data() + done);
        std::size_t outLeft = (out.size() - done) * sizeof(char16_t);
        const std::size_t result = iconv(toUtf16_, &in, &inLeft, &dst, &outLeft);
        done = out.size() - outLeft / sizeof(char16_t);
        if (result != Failed)
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 4);
        } else if (errno == EILSEQ) {
            out[done++] = 0xFFFD;
            ++in;
            --inLeft;
            if (done == out.size())
                out.resize(out.size() * 2 + 4);
        } else { // EINVAL: a sequence cut off by the end of the text
            out[done++] = 0xFFFD;
            break;
        }
    }
    out.resize(done);
}

void IconvCodec::encode(std::string& out, std::u16string_view text)
{
    iconv(fromUtf16_, nullptr, nullptr, nullptr, nullptr);
    const char16_t* next = text.data();
    const char16_t* const end = text.data() + text.size();
    std::size_t done = out.size();
    out.resize(done + text.size() * 2 + 8);
    while (next < end) {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(next));
        std::size_t inLeft = static_cast<std::size_t>(end - next) * sizeof(char16_t);
        char* dst = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t result = iconv(fromUtf16_, &in, &inLeft, &dst, &outLeft);
        done = out.size() - outLeft;
        next = reinterpret_cast<const char16_t*>(in);
        if (result != Failed)
            continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        // EILSEQ: a character this code page cannot hold, or a lone surrogate; EINVAL: a high
        // surrogate at the very end.
        if (done == out.size())
            out.resize(out.size() * 2 + 8);
        out[done++] = '?';
        if (next + 1 < end && isHighSurrogate(next[0]) && isLowSurrogate(next[1]))
            next += 2;
        else
            ++next;
    }
    // A code page with shift states may need a closing sequence.
    while (true) {
        char* dst = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t result = iconv(fromUtf16_, nullptr, nullptr, &dst, &outLeft);
        done = out.size() - outLeft;
        if (result == Failed && errno == E2BIG)
            out.resize(out.size() * 2 + 8);
        else
            break;
    }
    out.resize(done);
}
