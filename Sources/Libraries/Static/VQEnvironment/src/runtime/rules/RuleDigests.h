// The digests of an installed rule set: the build writes, beside the stage
// map, the SHA-256 digest of every file of the set in the form sha256sum
// writes and checks ("<64 hex digits>  <path below the rules folder>" a
// line), and a run compares the files it uses with them before it starts.
// A byte changed where the text stays valid (inside a comment or a string)
// is noticed there, where reading a stylesheet would not notice it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Vqe::Rules {

// The lowercase hexadecimal SHA-256 digest of bytes.
std::string Sha256Hex(std::string_view bytes);

// The digest list's name below the rules folder: ".dat/rules.sha256" beside
// the stage map, "crs.sha256" in archive mode.
std::string DigestListName(bool archiveMode);

struct DigestList {
    // The path below the rules folder to its digest.
    std::map<std::string, std::string> digests;
    // Why the list cannot be used (it names its line), or "".
    std::string fault;
};

// Reads a digest list's text; a line that is no digest and path is a fault.
DigestList ReadDigestList(std::string_view text);

// The fault of one file against the list, "" when its bytes give the
// digest the list holds for relative. shown names the file in messages.
std::string DigestFault(const DigestList& list, const std::string& relative, const std::string& shown,
                        std::string_view bytes);

} // namespace Vqe::Rules
