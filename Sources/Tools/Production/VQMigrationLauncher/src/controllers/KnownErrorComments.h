// Advice for the errors and warnings known to occur on MySQL-compatible
// targets, chosen by a key text found inside the recorded message.
#pragma once

#include <vector>

namespace Vqa {

struct KnownErrorComment {
    const char* key;
    const char* comment;
    const char* link;  // empty for rows without a help page
};

// The 17 rows in their fixed order: the first row whose key occurs wins.
const std::vector<KnownErrorComment>& KnownErrorComments();

// The target names (exact bytes) for which the advice applies.
extern const char* const kMySqlFamily[4];

} // namespace Vqa
