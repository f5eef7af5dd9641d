// SHA-256 (FIPS 180-4) of whole files and the reading of a digest list.
#include "runtime/rules/RuleDigests.h"

#include <cstdint>
#include <cstring>

namespace Vqe::Rules {

namespace {

// Plain arrays and locals: a debug build calls a function for every index
// of a std::array, and a converter start under the sanitizers hashes its
// rule files (some 400 KB) with this code, which VQEnvironment's
// CMakeLists.txt compiles optimised in a debug build too.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value. The callers
// pass constants from 2 to 25.
[[gnu::always_inline]] constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Folds one block into state, reading exactly 64 bytes from block. The caller sees to the length
// and to the order of the blocks, since each one starts from the state the last one left.
void Block(std::uint32_t* state, const unsigned char* block)
{
    std::uint32_t w[64];
    // Words are read big-endian whatever the machine's byte order: 61 62 63 80 becomes 0x61626380.
    // The casts come before the shifts because a byte would otherwise be promoted to int, where a
    // shift by 24 can reach the sign bit.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    // Each new word is built from words 2, 7, 15 and 16 places back, so the loop has to run
    // upwards. The sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5], g = state[6],
                  h = state[7];
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: going from h down to a, each variable takes its neighbour's value
        // before that neighbour is overwritten. e must use d before d becomes c.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added to the old state, not stored over it, and this chains the blocks
    // together.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// Upper-case digits are refused because Sha256Hex writes lower case and DigestFault compares the
// two strings as they are.
bool HexDigest(std::string_view text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounds down to full blocks: 130 bytes give whole = 128 and leave 2 for the tail.
    size_t whole = bytes.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64)
        Block(state, data + at);
    // The last bytes, the 1 bit, zeros and the length in bits fill one or two blocks.
    unsigned char tail[128] = {};
    const size_t rest = bytes.size() - whole;
    // An empty view may have a null data pointer, which memcpy must not be given even for a length
    // of 0.
    if (rest)
        std::memcpy(tail, data + whole, rest);
    // rest is at most 63, so this byte fits in the first block of the tail.
    tail[rest] = 0x80;
    // The marker byte and the 8 length bytes need 9 bytes after the rest. With rest = 55 that
    // makes 64 and one block is enough; with rest = 56 it makes 65 and a second block is needed.
    const size_t tailSize = rest < 56 ? 64 : 128;
    // Widened before the multiplication, so that the count of bits does not overflow where size_t
    // has 32 bits.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // The length is stored big-endian at the very end: for 3 bytes of input the last byte is 0x18
    // (24 bits) and the seven before it are 0.
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t at = 0; at < tailSize; at += 64)
        Block(state, tail + at);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // The highest four bits come first, so the word 0x6a09e667 is written as "6a09e667".
    for (const std::uint32_t word : state)
        for (int shift = 28; shift >= 0; shift -= 4)
            hex += kHex[(word >> shift) & 0xF];
    return hex;
}

std::string DigestListName(bool archiveMode) { return archiveMode ? "crs.sha256" : ".dat/rules.sha256"; }

// Gives either digests or a fault, never both. A text without entries is a fault too, so an empty
// list cannot pass for a good one.
DigestList ReadDigestList(std::string_view text)
{
    DigestList list;
    size_t number = 0;
    while (!text.empty()) {
        // Empty lines are skipped but counted, so the number in a fault matches what an editor
        // shows.
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line break. npos + 1 would wrap to 0 and hand back the same
        // text for ever, so this case empties text instead.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        // sha256sum's text form: the digest, a space, a space or "*" (binary
        // mode, the same bytes on this system), the path.
        const std::string_view digest = line.substr(0, 64);
        // The length test comes first because it guards line[64] and line[65]. 67 is 64 digits,
        // two separators and at least one character of path. A path listed twice is refused, as it
        // would be unclear which digest counts.
        if (line.size() < 67 || !HexDigest(digest) || line[64] != ' ' || (line[65] != ' ' && line[65] != '*') ||
            list.digests.count(std::string(line.substr(66)))) {
            // Entries read before the bad line are dropped, so no caller can work with half a
            // list.
            list.digests.clear();
            list.fault = "line " + std::to_string(number) + " is not a SHA-256 digest and a file name of its own";
            return list;
        }
        list.digests.emplace(std::string(line.substr(66)), std::string(digest));
    }
    if (list.digests.empty())
        list.fault = "it holds no digest";
    return list;
}

// Does not look at list.fault. A list with a fault holds no digests, so every file would be
// reported as missing from it; check the fault first. relative must be spelled exactly as in the
// list.
std::string DigestFault(const DigestList& list, const std::string& relative, const std::string& shown,
                        std::string_view bytes)
{
    const auto found = list.digests.find(relative);
    if (found == list.digests.end())
        return shown + " is not in the rule set's digest list: it was not installed with the rule set";
    if (found->second != Sha256Hex(bytes))
        return shown + " has changed since it was installed: its SHA-256 digest is not the one the rule set's "
                       "digest list gives";
    return {};
}

} // namespace Vqe::Rules
