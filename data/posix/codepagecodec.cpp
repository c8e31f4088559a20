// The code page conversions with the C library's iconv.

#include "codepagecodec.h"

#include <iconv.h>
#include <langinfo.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <stdexcept>

namespace {

// The byte order is named outright, because with plain "UTF-16" iconv may write a byte order mark
// of its own.
const char* const Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// iconv_open reports failure as -1, not as null.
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

// An iconv converter, closed when it goes.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (handle_ != NoConverter)
            iconv_close(handle_);
    }
    // A copy would close the same handle a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    explicit operator bool() const { return handle_ != NoConverter; }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

} // namespace

struct CodePageCodec::Converters {
    explicit Converters(const std::string& codePage)
        : toUtf16(Utf16, codePage.c_str()), fromUtf16(codePage.c_str(), Utf16)
    {
    }
    Converter toUtf16;
    Converter fromUtf16;
};

CodePageCodec::CodePageCodec(const std::string& codePage)
    : name_(codePage), converters_(std::make_unique<Converters>(codePage))
{
    // When this throws, the members already built are still destroyed, so a converter that did
    // open is closed.
    if (!converters_->toUtf16 || !converters_->fromUtf16)
        throw std::invalid_argument("unknown code page " + codePage);
}

// Defined here because deleting Converters needs its complete type.
CodePageCodec::~CodePageCodec() = default;

std::string LocaleCodePage()
{
    // Takes the user's locale from the environment; until then the C library is in the "C" locale
    // and would name that one's code set. The change holds for the whole process.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset ? codeset : "";
}

void CodePageCodec::decode(std::u16string& out, std::string_view bytes)
{
    // The converter is reused, so a shift state left by an earlier text is cleared first.
    iconv(converters_->toUtf16.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t done = out.size();
    // No code page gives more UTF-16 units than it has bytes, bar a few spare for a pair.
    out.resize(done + bytes.size() + 2);
    while (inLeft > 0) {
        // Worked out anew each round, since a resize may have moved the buffer.
        char* dst = reinterpret_cast<char*>(out.data() + done);
        std::size_t outLeft = (out.size() - done) * sizeof(char16_t);
        const std::size_t result = iconv(converters_->toUtf16.get(), &in, &inLeft, &dst, &outLeft);
        // Even a failed call has converted what came before the stop and moved in and inLeft past
        // it, so that output is kept.
        done = out.size() - outLeft / sizeof(char16_t);
        if (result != Failed)
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 4);
        } else if (errno == EILSEQ) {
            // One bad byte gives one U+FFFD and decoding resumes at the byte after it: in UTF-8,
            // 41 FF 42 becomes A, U+FFFD, B.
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

void CodePageCodec::encode(std::string& out, std::u16string_view text)
{
    iconv(converters_->fromUtf16.get(), nullptr, nullptr, nullptr, nullptr);
    const char16_t* next = text.data();
    const char16_t* const end = text.data() + text.size();
    std::size_t done = out.size();
    out.resize(done + text.size() * 2 + 8);
    while (next < end) {
        char* in = const_cast<char*>(reinterpret_cast<const char*>(next));
        std::size_t inLeft = static_cast<std::size_t>(end - next) * sizeof(char16_t);
        char* dst = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t result =
            iconv(converters_->fromUtf16.get(), &in, &inLeft, &dst, &outLeft);
        done = out.size() - outLeft;
        // After a failure next stands at the character that stopped iconv; after a success it
        // equals end and the loop finishes.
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
        // A surrogate pair is one character and gets a single '?': D83D DE00 is skipped whole. A
        // lone surrogate is skipped as one unit, so the loop moves on either way.
        if (next + 1 < end && isHighSurrogate(next[0]) && isLowSurrogate(next[1]))
            next += 2;
        else
            ++next;
    }
    // A code page with shift states may need a closing sequence.
    while (true) {
        char* dst = out.data() + done;
        std::size_t outLeft = out.size() - done;
        // Null input asks iconv for the bytes that return to the initial shift state; if they do
        // not fit, the buffer grows and the call is repeated.
        const std::size_t result =
            iconv(converters_->fromUtf16.get(), nullptr, nullptr, &dst, &outLeft);
        done = out.size() - outLeft;
        if (result == Failed && errno == E2BIG)
            out.resize(out.size() * 2 + 8);
        else
            break;
    }
    out.resize(done);
}
