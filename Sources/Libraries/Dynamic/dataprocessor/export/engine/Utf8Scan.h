// Whether a value's bytes are UTF-8 text, read piece by piece: a character
// cut between two pieces goes on in the next. A value that is not cannot go
// into a text column of the targets, whose loaders refuse it (PostgreSQL
// fails the whole COPY) or change it (MariaDB), so its row is kept apart.
#pragma once

#include <cstddef>
#include <cstdint>

class Utf8Scan {
public:
    void Feed(const char* bytes, std::size_t n)
    {
        for (std::size_t i = 0; i < n && m_valid; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0)
                m_nul = true;
            if (m_need == 0) {
                if (b < 0x80)
                    continue;
                // The lead byte: 2, 3 or 4 bytes, the second of which is
                // narrowed so that no overlong form, surrogate or code point
                // past U+10FFFF passes.
                if (b >= 0xC2 && b <= 0xDF) {
                    m_need = 1, m_low = 0x80, m_high = 0xBF;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_need = 2;
                    m_low = b == 0xE0 ? 0xA0 : 0x80;
                    m_high = b == 0xED ? 0x9F : 0xBF;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_need = 3;
                    m_low = b == 0xF0 ? 0x90 : 0x80;
                    m_high = b == 0xF4 ? 0x8F : 0xBF;
                } else {
                    m_valid = false;
                }
                continue;
            }
            if (b < m_low || b > m_high) {
                m_valid = false;
                continue;
            }
            m_low = 0x80, m_high = 0xBF;
            --m_need;
        }
    }
    // The whole value, once its last piece was fed.
    bool Valid() const { return m_valid && m_need == 0; }
    bool HasNul() const { return m_nul; }

private:
    bool m_valid = true;
    bool m_nul = false;
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
};
