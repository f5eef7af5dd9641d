// Regex: a small regular-expression class over PCRE for the access plug-in.
//
// The query builder parses the condition values of the query-set files with
// it, and the cache-query language evaluates LIKE with it. Offsets are byte
// offsets into the UTF-8 subject.
//
// How to call it:
//   Regex re("(\\w+)\\s'(.+)'$");
//   if (re.Match(text)) { Vqe::U8CString op = re.GetGroupString(1); ... }
//   while (re.GetNext()) { ... }   // further matches in the same subject
// A pattern that does not compile matches nothing.
#pragma once

#include "strings/U8CString.h"

#include <array>

typedef struct real_pcre pcre;

class Regex {
public:
    explicit Regex(const Vqe::U8CString& pattern, int options = 0);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Compiles a new pattern in place of the old one.
    void Init(const Vqe::U8CString& pattern, int options = 0);

    // Searches the subject (kept as a copy) from its start.
    bool Match(const Vqe::U8CString& subject);
    // Searches the kept subject again from the end of the last match.
    bool GetNext();

    // Group n of the last match (0: the whole match). Throws
    // std::runtime_error "Wrong group." for a group the match did not fill;
    // a group that took no part gives the empty text.
    Vqe::U8CString GetGroupString(int n) const;
    int GetGroupStartPos(int n) const;
    int GetGroupEndPos(int n) const;

private:
    static constexpr int kOffsets = 4096;

    bool Search();
    void Release();
    // pcre_exec keeps the last third of the vector as its workspace: only
    // the first two thirds hold group offsets.
    static constexpr int kGroupSlots = kOffsets / 3 * 2;
    int Offset(int slot) const { return slot >= 0 && slot < kGroupSlots ? m_offsets[slot] : -2; }

    pcre* m_code = nullptr;
    Vqe::U8CString m_pattern;
    Vqe::U8CString m_subject;
    int m_position = 0;
    std::array<int, kOffsets> m_offsets{};
};
