// What the log analyzer's rules, actions and line store pass between them:
// a chunk of output lines and the action function that rules run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "strings/VQEstring.h"

namespace Vqa {

// Lines of the import script's output, each ending with one line feed, or
// the capture entries of a rule that applied.
using VQStringList = std::vector<Vqe::VQEstring>;

// The lines one after the other, as one text (each keeps its line feed).
inline std::string Joined(const VQStringList& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line.str();
    return text;
}

// An action or a check function: the context is the rule whose actions run,
// `lines` the chunk the rule was tried on, `output` the rule's output list.
// May be empty; an empty action is skipped and an empty check never applies.
using VQAnalyzeActionFunc = std::function<std::int32_t(void* context, const VQStringList& lines, VQStringList& output)>;

} // namespace Vqa
