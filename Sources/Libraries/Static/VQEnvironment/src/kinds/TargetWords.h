// The words that name a target database: each spelling the converter's
// /TARGET (and /SOURCE), the wizard and the import launcher's /D take for
// one, read by all of them from this one table. Words compare without
// regard to the case of their ASCII letters.
#pragma once

#include <span>
#include <string_view>

namespace Vqe {

struct TargetWord {
    const char* word;
    // The converter's word for it: a canonical word of its kind tables or
    // a name its DBMS catalogue knows. Null: the word itself, as the user
    // wrote it.
    const char* kind;
    // The name the import launcher reads the target's clients by (its log,
    // its report and its rule sets go by it). Null: the launcher runs the
    // import script without reading its clients' output.
    const char* launcher;
};

std::span<const TargetWord> TargetWords();

// The row of `word` (any case), or null.
const TargetWord* FindTargetWord(std::string_view word);

} // namespace Vqe
