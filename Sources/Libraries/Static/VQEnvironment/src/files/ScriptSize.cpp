/*
 * Counts the script's non-blank lines and derives a size from their trimmed bytes.
 */
#include "files/ScriptSize.h"

#include <string>

namespace Vqe {

std::pair<uint64_t, uint64_t> GetScriptQuantityLines(const U8CString& script) {
    uint64_t codeLines = 0;
    uint64_t codeBytes = 0;
    int position = 0;
    for (;;) {
        U8CString line = script.Tokenize("\n", position);
        if (position < 0)
            break;
        line.Replace("\t", " ");
        line.Replace("\r", " ");
        line.Trim();
        if (!line.IsEmpty()) {
            ++codeLines;
            codeBytes += line.GetLengthBytes();
        }
    }
    // Full multiples also get the plus one: 32 bytes measure 1, 33 measure 2 and 66 measure 3.
    uint64_t measured = codeBytes == 0 ? 0 : codeBytes / 33 + 1;
    return {measured, codeLines};
}

} // namespace Vqe
