// The checks of a scanner's tables that read every entry, and the search of
// its moves along def, as the tables' check runs them once for each grammar
// a process scans with (lexer/VQGrammarLexer.cpp).
#pragma once

#include <cstddef>

namespace vqparser {

// The tables as read, each with its count of entries.
struct ScannerTables {
    const int* accept;
    std::size_t nAccept;
    const int* base;
    std::size_t nBase;
    const int* def;
    const int* chk;
    const int* nxt;
    std::size_t nNxt;
    const int* nul;
    std::size_t nNul;
    const int* acclist;
    std::size_t nAcc;
    std::size_t nEol;
    // The flags of an acclist entry beside its rule number.
    int ruleFlags;
};

struct ScannerIndexFault {
    // What does not fit, or nullptr.
    const char* fault = nullptr;
    // Whether the search of the moves passed (move then holds them).
    bool movesFound = false;
};

// Every index the matching loop can form must stay inside the tables: base
// and def of every state, then the search of every move along def, then
// nxt and chk, accept, NUL_trans and acclist; the first that does not fit
// is named. The sizes of the tables must already fit each other (def and
// base, nxt and chk of one size). Where move is given (nBase * 256 entries,
// all 0) it receives the move of every state on every byte, state 0's row
// left empty.
ScannerIndexFault CheckScannerIndexes(const ScannerTables& t, int* move);

} // namespace vqparser
