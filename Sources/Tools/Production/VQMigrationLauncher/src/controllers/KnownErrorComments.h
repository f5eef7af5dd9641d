// Advice for the errors and warnings known to occur on MySQL-compatible
// targets, chosen by a key text found inside the recorded message.
#pragma once

#include <string>
#include <vector>

namespace Vqa {

struct KnownErrorComment {
    const char* key;
    const char* comment;
    const char* link;  // a page of the shipped docs ("docs/x.md#anchor"), empty for none
};

// The 17 rows in their fixed order: the first row whose key occurs wins.
const std::vector<KnownErrorComment>& KnownErrorComments();

// The file address of a page of the documentation shipped beside the
// launcher (share/doc/morvane next to its bin folder); empty for none.
std::string HelpPageAddress(const char* page);

// The target names (exact bytes) for which the advice applies.
extern const char* const kMySqlFamily[4];

} // namespace Vqa
