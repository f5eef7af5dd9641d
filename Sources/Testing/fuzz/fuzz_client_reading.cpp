// Scripts built from the pieces a client reads apart (quotes, comments,
// dollar quotes, COPY heads and rows, \copy, \., backslash commands of both
// clients and their clears, DELIMITER lines, versioned comments) through the readers of a
// file of SQL and the last look that reads a converted one as its client
// does. None may crash or read past its text, and each keeps what it
// promises: the last look finds the client command a script ends with
// wherever the script before it leaves the client outside quotes and
// comments, and never one among COPY rows, which are data up to their line
// \. in every format.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ClientPieces.h"
#include "reading/scripts/WrittenScriptCheck.h"
#include "reading/scripts/Delimiters.h"
#include "reading/scripts/VersionComments.h"

namespace {

// The pieces, chosen by the input's bytes one at a time.
using fuzzpieces::kClientPieceCount;
using fuzzpieces::kClientPieces;

// Rows of a COPY: each line of `rows` that is no closing line, kept, and a
// closing line after them.
std::string CopyOf(const std::string& rows)
{
    std::string out = "COPY t (a) FROM stdin;\n";
    std::size_t at = 0;
    while (at < rows.size()) {
        std::size_t end = rows.find('\n', at);
        if (end == std::string::npos)
            end = rows.size();
        std::string line = rows.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line != "\\.")
            out += rows.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out + "\\.\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    std::string script;
    for (std::size_t i = 0; i < size; ++i)
        script += kClientPieces[data[i] % kClientPieceCount];
    const std::string raw(reinterpret_cast<const char*>(data), size);

    for (const std::string& text : {script, raw}) {
        reading::ReadableDelimiters(text);
        reading::VersionCommentsOfTheSource(text, true, true);
        for (const DDL::QuotingFamily family : {DDL::QuotingFamily::PostgreSql, DDL::QuotingFamily::MySql}) {
            const auto fault = DDL::CheckScriptClientCommands(text, family);
            // The command it names stands in the text (blanks may part it
            // from its backslash).
            if (fault && fault->name.size() > 1 && fault->name[0] == '\\' &&
                text.find(fault->name.substr(1)) == std::string::npos) {
                std::fprintf(stderr, "named %s: %s\n", fault->name.c_str(), fault->cause.c_str());
                std::abort();
            }
        }
    }
    // COPY rows are data, whatever they hold.
    if (DDL::CheckScriptClientCommands(CopyOf(script), DDL::QuotingFamily::PostgreSql))
        std::abort();
    // After a statement that leaves psql outside quotes and comments, a
    // line \! is found.
    if (!DDL::CheckScriptClientCommands("SELECT 1;\n\\! x\n", DDL::QuotingFamily::PostgreSql) ||
        !DDL::CheckScriptClientCommands(CopyOf(script) + "\\! x\n", DDL::QuotingFamily::PostgreSql))
        std::abort();
    return 0;
}
