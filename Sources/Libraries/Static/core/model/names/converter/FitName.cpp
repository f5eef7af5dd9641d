/*
 * Shortens a name that exceeds a length limit and marks it with a digest of the full text. FitName
 * measures the name in bytes or UTF-8 characters, finds the last whole character that leaves room
 * for the tail, and appends digits from Md5Hex. Md5Hex pads a copy of its input and feeds it block
 * by block to Md5Block, which carries the running state from one 64-byte block to the next.
 * Nothing is kept between calls, so equal arguments give equal names.
 */
#include "names/converter/FitName.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace names {

namespace {

// Needs n from 1 to 31, since a shift by 32 is undefined; the table kShift passes 4 to 23.
std::uint32_t RotateLeft(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// RFC 1321.
void Md5Block(std::array<std::uint32_t, 4>& state, const unsigned char* block)
{
    static constexpr std::uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr unsigned kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    std::uint32_t m[16];
    // Words are assembled low byte first, so the result doesn't depend on the host's byte order or
    // on the block's alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<std::uint32_t>(block[i * 4]) | static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d is saved because it becomes a only after b has been computed from the old a.
        const std::uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: the two bytes D0 96 count as one
    // character.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::string Md5Hex(std::string_view bytes)
{
    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::string padded(bytes);
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    padded += static_cast<char>(0x80);
    // Leaves exactly 8 bytes for the bit length. An empty input pads to one block; 56 bytes become
    // 57 with the marker, run on to 120 and end as two blocks.
    while (padded.size() % 64 != 56)
        padded += '\0';
    for (int i = 0; i < 8; ++i)
        padded += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (std::size_t at = 0; at < padded.size(); at += 64)
        Md5Block(state, reinterpret_cast<const unsigned char*>(padded.data() + at));
    std::string out;
    char hex[3];
    for (std::uint32_t word : state)
        for (int i = 0; i < 4; ++i) {
            // Each word is written low byte first: 0x67452301 would print as "01234567".
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>((word >> (8 * i)) & 0xFF));
            out += hex;
        }
    return out;
}

std::string FitName(const std::string& name, std::size_t limit, LengthUnit unit)
{
    constexpr std::size_t kTail = 9; // "_" and 8 digits
    if (limit <= kTail)
        return name;
    const bool bytes = unit == LengthUnit::Bytes;
    if ((bytes ? name.size() : CharacterCount(name)) <= limit)
        return name;
    const std::size_t room = limit - kTail;
    std::size_t end = 0;
    std::size_t units = 0;
    while (end < name.size()) {
        std::size_t next = end + 1;
        while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80)
            ++next;
        // With limit 63 the room is 54 bytes: "x" and 26 two-byte characters take 53, the next
        // would reach 55, so the cut falls at 53.
        if ((bytes ? next : units + 1) > room)
            break;
        ++units;
        end = next;
    }
    return name.substr(0, end) + "_" + Md5Hex(name).substr(0, 8);
}

} // namespace names
