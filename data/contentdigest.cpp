#include "contentdigest.h"

#include <bit>
#include <cstring>

namespace {

// Two lanes of 64 bits, each a multiply-and-rotate over eight bytes at a time, mixed with the
// length at the end: fast enough to digest a list of 255 × 255 answers (2.4 MB) in about a
// millisecond, with 128 bits against chance collisions.
constexpr std::uint64_t LowPrime = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t HighPrime = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t mix(std::uint64_t lane, std::uint64_t word, std::uint64_t prime)
{
    lane ^= word * prime;
    return std::rotl(lane, 31) * LowPrime;
}

std::uint64_t finish(std::uint64_t lane)
{
    lane ^= lane >> 33;
    lane *= 0xFF51AFD7ED558CCDULL;
    lane ^= lane >> 33;
    lane *= 0xC4CEB9FE1A85EC53ULL;
    return lane ^ (lane >> 33);
}

} // namespace

ContentDigest DigestOf(std::string_view bytes)
{
    std::uint64_t low = 0x243F6A8885A308D3ULL;
    std::uint64_t high = 0x13198A2E03707344ULL;
    std::size_t pos = 0;
    for (; pos + 8 <= bytes.size(); pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + pos, 8);
        low = mix(low, word, HighPrime);
        high = mix(high, std::rotl(word, 17), LowPrime) + low;
    }
    std::uint64_t tail = 0;
    if (pos < bytes.size())
        std::memcpy(&tail, bytes.data() + pos, bytes.size() - pos);
    const std::uint64_t size = bytes.size();
    low = mix(low, tail ^ size, HighPrime);
    high = mix(high, std::rotl(tail, 17) + size, LowPrime) + low;
    return {finish(low), finish(high ^ low)};
}
