// The checks of a scanner's tables that read every entry. They run each time
// a process makes its first scanner of a grammar: for the PostgreSQL grammar
// some four million searches along def and a million entries of nxt and
// chk. This file is compiled optimised in a debug build too (the parser's
// CMakeLists.txt), the sanitizers' checks still in it: a debug build's call
// for every index and every test of the fault text made these loops a tenth
// of a start of the converter under the sanitizers.
#include "lexer/ScannerTables.h"

#include <vector>

namespace vqparser {

namespace {

// Follows def from every state s (1 to states - 1) on every byte c until chk
// names the state it stands in and takes that state's nxt entry.
const char* SearchMoves(const ScannerTables& t, int* move)
{
    const std::size_t states = t.nBase;
    // Where there is a move table, every state on the def chain of a state
    // s for a byte c, up to the state whose chk row holds c, moves where s
    // moves for c: once a state's move for c is in the table, a later
    // search that reaches it stops there. A chain that meets such a state
    // ends (its own search ended), so a circle is still met only by a search
    // that runs past every state, and the table and the fault found first
    // are those of a search of every chain to its end.
    std::vector<std::size_t> passed(move ? states + 1 : 0);
    std::size_t* const chain = passed.data();
    for (std::size_t s = 1; s < states; ++s)
        for (unsigned c = 0; c < 256; ++c) {
            if (move && move[s * 256 + c] != 0)
                continue;
            std::size_t length = 0;
            std::size_t at = s;
            int to = 0;
            for (std::size_t steps = 0;; ++steps) {
                if (t.chk[static_cast<std::size_t>(t.base[at]) + c] == static_cast<int>(at)) {
                    to = t.nxt[static_cast<std::size_t>(t.base[at]) + c];
                    break;
                }
                if (move && move[at * 256 + c] != 0) {
                    to = move[at * 256 + c];
                    break;
                }
                if (steps >= states)
                    return "def leads round in a circle";
                if (move)
                    chain[length++] = at;
                at = static_cast<std::size_t>(t.def[at]);
            }
            if (to == 0)
                return "a move leads to state 0";
            if (move) {
                move[s * 256 + c] = to;
                // State 0's row stays empty: no search starts there.
                for (std::size_t i = 0; i < length; ++i)
                    if (chain[i] != 0)
                        move[chain[i] * 256 + c] = to;
            }
        }
    return nullptr;
}

} // namespace

ScannerIndexFault CheckScannerIndexes(const ScannerTables& t, int* move)
{
    ScannerIndexFault result;
    const std::size_t nBase = t.nBase;
    for (std::size_t s = 0; s < nBase; ++s) {
        if (t.base[s] < 0 || static_cast<std::size_t>(t.base[s]) + 256 > t.nNxt)
            return {"base points outside nxt", false};
        if (t.def[s] < 0 || static_cast<std::size_t>(t.def[s]) >= nBase)
            return {"def names a state outside base", false};
    }
    // A move follows def from state to state until chk names the state it
    // stands in; tables where that search comes back to where it was for
    // some byte would search for ever in the matching loop. State 0 is no
    // state (start states are odd, flex numbers from 1) and its row is
    // empty: no move may lead there.
    if (const char* fault = SearchMoves(t, move))
        return {fault, false};
    result.movesFound = true;
    for (std::size_t i = 0; i < t.nNxt; ++i) {
        if (t.nxt[i] < 0 || static_cast<std::size_t>(t.nxt[i]) >= nBase || t.chk[i] < 0 ||
            static_cast<std::size_t>(t.chk[i]) >= nBase)
            result.fault = "nxt or chk names a state outside base";
        // The rule search reads accept at a state and at the one after it:
        // every state a move can reach needs both entries. (Base holds the
        // template states as well, which no move reaches.)
        else if (static_cast<std::size_t>(t.nxt[i]) + 1 >= t.nAccept)
            result.fault = "nxt names a state outside accept";
        if (result.fault)
            return result;
    }
    for (std::size_t s = 0; s < t.nAccept; ++s)
        if (t.accept[s] < 0 || static_cast<std::size_t>(t.accept[s]) > t.nAcc) {
            result.fault = "accept points outside acclist";
            return result;
        }
    for (std::size_t i = 0; i < t.nNul; ++i)
        if (t.nul[i] < 0 || static_cast<std::size_t>(t.nul[i]) >= nBase ||
            static_cast<std::size_t>(t.nul[i]) + 1 >= t.nAccept) {
            result.fault = "NUL_trans names a state outside base or accept";
            return result;
        }
    for (std::size_t i = 1; i < t.nAcc; ++i) {
        const int rule = t.acclist[i] & ~t.ruleFlags;
        // The end-of-buffer rule (numbered nEol) is accepted too.
        if (rule < 0 || static_cast<std::size_t>(rule) > t.nEol) {
            result.fault = "acclist names a rule outside rule_can_match_eol";
            return result;
        }
    }
    return result;
}

} // namespace vqparser
