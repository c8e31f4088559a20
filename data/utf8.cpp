#include "utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char16_t Replacement = 0xFFFD;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Per 16-bit lane of eight bytes read little-endian, whether it is not a two-byte letter: a lead
// 110xxxxx other than the overlong C0 and C1, then a continuation 10xxxxxx. A lane that is not
// has a bit set within it, so the first such lane is countr_zero / 16 (4 when there is none).
std::uint64_t nonPairLanes(std::uint64_t word)
{
    const std::uint64_t shape = (word & 0xC0E0C0E0C0E0C0E0ull) ^ 0x80C080C080C080C0ull;
    // 0x1E added to a lead's bits 0x1E carries into bit 0x20 unless they were all clear (C0, C1).
    const std::uint64_t leadAboveC1 =
        ((word & 0x001E001E001E001Eull) + 0x001E001E001E001Eull) & 0x0020002000200020ull;
    return shape | (leadAboveC1 ^ 0x0020002000200020ull);
}

} // namespace

std::size_t DecodeUtf8(char16_t* const start, std::string_view bytes)
{
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = p + bytes.size();
    char16_t* dst = start;
    while (p < end) {
        // Russian text is runs of two-byte letters and runs of ASCII (blanks, digits,
        // punctuation): each turn takes the run at the front of the next eight bytes, up to eight
        // ASCII bytes or four letters, without a loop over its length. All eight units are
        // written and only those of the run kept, which fits: no byte before gave more than one
        // unit, and eight bytes are left. Only the order of the bytes in a word ties this to
        // little-endian machines.
        if constexpr (std::endian::native == std::endian::little) {
            while (end - p >= 8) {
                const std::uint64_t word = load8(p);
                const int ascii = std::countr_zero(word & HighBits) / 8;
                if (ascii > 0) {
                    for (int i = 0; i < 8; ++i)
                        dst[i] = p[i];
                    dst += ascii;
                    p += ascii;
                    continue;
                }
                const int pairs = std::countr_zero(nonPairLanes(word)) / 16;
                if (pairs == 0)
                    break;
                // A lane's 5 bits of the lead and 6 of the continuation make one unit.
                const std::uint64_t units =
                    ((word & 0x001F001F001F001Full) << 6) | ((word >> 8) & 0x003F003F003F003Full);
                std::memcpy(dst, &units, 8);
                dst += pairs;
                p += 2 * pairs;
            }
            if (p == end)
                break;
        }
        // Fewer than eight bytes left, or a sequence other than ASCII and a two-byte letter.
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
    return static_cast<std::size_t>(dst - start);
}

void AppendUtf8Decoded(std::u16string& out, std::string_view bytes)
{
    const std::size_t old = out.size();
    out.resize(old + bytes.size());
    out.resize(old + DecodeUtf8(out.data() + old, bytes));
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
