// The hand-written readers of a file of SQL on any bytes: the client's
// DELIMITER lines and named commands, versioned comments, the sql_mode's
// strings, strings of bytes that are not UTF-8, PostgreSQL's session
// settings and the notes of transaction blocks. None may crash or read past
// its text, and each keeps what it promises its callers: the reading passes
// keep every line break (the statements keep their lines), the versioned
// comments keep the text's length but where a quote nothing closes is
// closed at the script's end (the quote and a "$" before its last line
// break), a literal backslash's offset is one of a backslash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ddl/writers/postgresql/TransactionBlocks.h"
#include "reading/scripts/ByteStrings.h"
#include "reading/scripts/Delimiters.h"
#include "reading/scripts/LocalSettings.h"
#include "reading/scripts/SqlMode.h"
#include "reading/scripts/VersionComments.h"

namespace {

std::size_t Breaks(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

// Whether `versioned` is `script` with a quote nothing closes closed at the
// end: two bytes longer, the quote and a "$" standing before the script's
// last line break (or at its end), the line break after them.
bool ClosedAtTheEnd(const std::string& script, const std::string& versioned)
{
    if (versioned.size() != script.size() + 2)
        return false;
    std::size_t at = script.size();
    if (at > 0 && script[at - 1] == '\n')
        --at;
    if (at > 0 && script[at - 1] == '\r')
        --at;
    for (std::size_t place = at; place <= script.size(); ++place) {
        const char quote = versioned[place];
        if ((quote == '\'' || quote == '"' || quote == '`') && versioned[place + 1] == '$' &&
            versioned.compare(place + 2, std::string::npos, script, place, std::string::npos) == 0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::size_t breaks = Breaks(script);

    const std::string delimited = reading::ReadableDelimiters(script);
    if (Breaks(delimited) != breaks)
        std::abort();
    for (const bool mariaDb : {false, true})
        for (const bool intoMySqlFamily : {false, true}) {
            const std::string versioned = reading::VersionCommentsOfTheSource(script, mariaDb, intoMySqlFamily);
            if ((versioned.size() != script.size() && !ClosedAtTheEnd(script, versioned)) || Breaks(versioned) != breaks)
                std::abort();
        }
    for (const bool runs : {false, true}) {
        std::vector<std::size_t> backslashes;
        const std::string moded = reading::StringsOfTheirSqlMode(script, runs, &backslashes);
        if (Breaks(moded) != breaks)
            std::abort();
        for (const std::size_t at : backslashes)
            if (at >= moded.size() || moded[at] != '\\')
                std::abort();
    }
    const reading::HexByteStrings hex = reading::ByteStringsAsHex(script);
    if (hex.foreignAt != std::string::npos && hex.foreignAt >= script.size())
        std::abort();
    const std::string settled = reading::StringsOfTheirLocalSettings(script);
    if (Breaks(settled) != breaks)
        std::abort();

    DDL::NoteTransactionBlocks(script, "fuzz.sql");
    return 0;
}
