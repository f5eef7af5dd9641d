// The bytes of a SQLite text value that its query selected as the byte 0xFF
// and the hexadecimal of its bytes (SqliteTextItem: a value that holds a NUL
// byte, which the driver would end there, or begins with 0xFF), turned back
// in place, piece by piece as they are read.
#pragma once

#include <cstddef>

class SqliteHexText {
public:
    // Whether the value whose first piece this is was so selected.
    static bool Marked(const char* first, std::size_t length)
    {
        return length > 0 && static_cast<unsigned char>(first[0]) == 0xFF;
    }
    // Turns the piece's digits into their bytes at its start (the first
    // piece's 0xFF left out, a digit that ends a piece kept for the next)
    // and gives how many bytes they are.
    std::size_t Decode(char* piece, std::size_t length)
    {
        std::size_t out = 0;
        for (std::size_t i = m_started ? 0 : 1; i < length; ++i) {
            const char ch = piece[i];
            const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (digit < 0)
                continue;
            if (m_half < 0) {
                m_half = digit;
            } else {
                piece[out++] = static_cast<char>(m_half * 16 + digit);
                m_half = -1;
            }
        }
        m_started = true;
        return out;
    }

private:
    bool m_started = false;
    int m_half = -1;
};
