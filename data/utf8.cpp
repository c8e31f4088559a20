#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t Replacement = 0xFFFD;

} // namespace

void AppendUtf8Decoded(std::u16string& out, std::string_view bytes)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    // No byte gives more than one UTF-16 unit: a pair comes from four bytes.
    const std::size_t old = out.size();
    out.resize(old + bytes.size());
    char16_t* const start = out.data() + old;
    char16_t* dst = start;
    while (p < end) {
        // ASCII and two-byte letters such as Cyrillic, mixed, with no branch to mispredict at
        // every change between the two.
        while (end - p >= 2) {
            const unsigned b0 = p[0], b1 = p[1];
            const bool ascii = b0 < 0x80;
            const bool pair = b0 >= 0xC2 && b0 <= 0xDF && (b1 & 0xC0) == 0x80;
            if (!(ascii || pair))
                break;
            *dst++ = static_cast<char16_t>(pair ? ((b0 & 0x1F) << 6) | (b1 & 0x3F) : b0);
            p += 1 + pair;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            *dst++ = lead;
            ++p;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        // The second byte's range is narrower after some leads: that rules out overlong
        // forms, surrogates and values above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            *dst++ = Replacement;
            ++p;
            continue;
        }
        const unsigned char* q = p + 1;
        bool valid = true;
        for (int i = 1; i < length; ++i, ++q) {
            const unsigned char lo = i == 1 ? low : 0x80;
            const unsigned char hi = i == 1 ? high : 0xBF;
            if (q >= end || *q < lo || *q > hi) {
                valid = false;
                break;
            }
            code = (code << 6) | (*q & 0x3F);
        }
        // One U+FFFD for the longest start of a sequence that could have been valid.
        if (!valid) {
            *dst++ = Replacement;
            p = q;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *dst++ = static_cast<char16_t>(code);
        }
        p = q;
    }
    out.resize(old + static_cast<std::size_t>(dst - start));
}

void AppendUtf8Encoded(std::string& out, std::u16string_view text)
{
    // Sized closely first, since a writer appends many short texts to one long buffer: three
    // bytes for each surrogate is enough for a pair (four) and for a lone one ("?").
    std::size_t length = 0;
    for (const char16_t c : text)
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    const std::size_t old = out.size();
    out.resize(old + length);
    char* const start = out.data() + old;
    char* dst = start;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t c = text[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
        } else if (c < 0x800) {
            dst[0] = static_cast<char>(0xC0 | (c >> 6));
            dst[1] = static_cast<char>(0x80 | (c & 0x3F));
            dst += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                const std::uint32_t code = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                dst[0] = static_cast<char>(0xF0 | (code >> 18));
                dst[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                dst[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                dst[3] = static_cast<char>(0x80 | (code & 0x3F));
                dst += 4;
                ++i;
            } else {
                *dst++ = '?';
            }
        } else {
            dst[0] = static_cast<char>(0xE0 | (c >> 12));
            dst[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            dst[2] = static_cast<char>(0x80 | (c & 0x3F));
            dst += 3;
        }
    }
    out.resize(old + static_cast<std::size_t>(dst - start));
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    AppendUtf8Encoded(out, text);
    return out;
}
