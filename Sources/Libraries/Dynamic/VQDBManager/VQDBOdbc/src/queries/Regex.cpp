#include "queries/Regex.h"

#include <pcre.h>

#include <stdexcept>

Regex::Regex(const Vqe::U8CString& pattern, int options)
{
    Init(pattern, options);
}

Regex::~Regex()
{
    Release();
}

void Regex::Release()
{
    if (m_code) {
        pcre_free(m_code);
        m_code = nullptr;
    }
}

void Regex::Init(const Vqe::U8CString& pattern, int options)
{
    Release();
    m_pattern = pattern;
    const char* error = nullptr;
    int errorOffset = 0;
    m_code = pcre_compile(pattern.c_str(), options, &error, &errorOffset, nullptr);
    m_offsets.fill(-2);
}

bool Regex::Match(const Vqe::U8CString& subject)
{
    m_subject = subject;
    m_position = 0;
    return Search();
}

bool Regex::GetNext()
{
    return Search();
}

bool Regex::Search()
{
    m_offsets.fill(-2);
    const std::string& text = m_subject.str();
    if (!m_code || m_position < 0 || static_cast<std::size_t>(m_position) > text.size())
        return false;
    const int rc = pcre_exec(m_code, nullptr, text.data(), static_cast<int>(text.size()), m_position, 0,
                             m_offsets.data(), kOffsets);
    if (rc < 0)
        return false;
    int next = m_offsets[1];
    if (m_offsets[1] == m_offsets[0]) {
        // An empty match would be found again at the same place: step over
        // one whole UTF-8 character so that a GetNext() loop ends.
        next = m_offsets[1] + 1;
        while (static_cast<std::size_t>(next) < text.size() &&
               (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
    }
    m_position = next;
    return true;
}

Vqe::U8CString Regex::GetGroupString(int n) const
{
    const int start = Offset(2 * n);
    const int end = Offset(2 * n + 1);
    if (n < 0 || start == -2 || end == -2)
        throw std::runtime_error("Wrong group.");
    if (start == -1 || end == -1)
        return {};
    return Vqe::U8CString(m_subject.c_str() + start, static_cast<std::size_t>(end - start));
}

int Regex::GetGroupStartPos(int n) const
{
    return n < 0 ? -2 : Offset(2 * n);
}

int Regex::GetGroupEndPos(int n) const
{
    return n < 0 ? -2 : Offset(2 * n + 1);
}
