// The pre-formatting dispatch: which formatter a DBMS type gets and when.
#include "preformat/ScriptFormatter.h"

#include <exception>

#include "dbms/DBMSTypes.h"
#include "plugin/ParserSettings.h"
#include "preformat/TextColumns.h"
#include "Preprocessor.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/BetweenTokens.h"

namespace vqparser::preformat {

// The fallback serves both for missing settings and for an option that GetText does not find.
std::string FormatContext::Text(const std::string& name, const std::string& fallback) const
{
    std::string value;
    if (settings && settings->GetText(name, value))
        return value;
    return fallback;
}

// "a\n\nb\n" gives "a" and "b": blank lines and the final line breaks are lost here, so a
// formatter that must restore the latter counts them with TrailingNewlines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            lines.emplace_back(text, pos, end - pos);
        pos = end + 1;
    }
    return lines;
}

size_t TrailingNewlines(const std::string& text)
{
    size_t n = 0;
    // The size test comes first, so that a text of nothing but line breaks ends the loop at its
    // full length.
    while (n < text.size() && text[text.size() - 1 - n] == '\n')
        ++n;
    return n;
}

// Without a dot the whole path is returned; "/src/PAGE.ASP" gives "ASP", in the case it was
// written.
static std::string Extension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

int PreformatQuery(int dbmsType, std::string& query, FormatContext& ctx)
{
    // A zero-width space between tokens separates them; in a literal, a
    // quoted name or a comment it is the object's own character.
    query = VQDB::ReplaceBetweenTokens(query, {{"\xE2\x80\x8B", " "}}, VQDB::TokenRulesFor(dbmsType));

    // Holds references to the query and the context, so a formatter's set_Query changes the
    // caller's text at once.
    ScriptFormatter formatter(ctx, query);
    try {
        switch (dbmsType) {
        case VQDB_DB_CPP:
        case VQDB_DB_C:
            if (ctx.preprocessor && ctx.preprocessor->IsEnabled())
                formatter.FormatCPP();
            break;
        case VQDB_DB_4GL_PROGRESS:
            if (EqualsNoCase(ctx.Text("INCLUDE_FILES", "FALSE"), "YES"))
                formatter.Format4GL_PROGRESS();
            break;
        case VQDB_DB_ASP: {
            const std::string ext = Extension(ctx.filePath);
            if (EqualsNoCase(ext, "asp") || EqualsNoCase(ext, "inc"))
                formatter.FormatASP();
            break;
        }
        case VQDB_DB_PASCAL:
            if (EqualsNoCase(ctx.Text("UNIK_DEFINE", "No"), "Yes"))
                formatter.FormatPASCAL();
            break;
        case VQDB_DB_COBOL:
        case VQDB_DB_TELON_COBOL:
            // A value other than NO starts the formatter, even an unknown one; FormatCOBOL then
            // reports it as an error.
            if (!EqualsNoCase(ctx.Text("COBOLFORMAT", "NO"), "NO"))
                formatter.FormatCOBOL();
            break;
        case VQDB_DB_IBM_RPG:
            // Runs without a condition: the formatter reads IBMRPG_VERSION itself and fails when
            // it cannot tell the layout.
            formatter.FormatIBM_RPG();
            break;
        case VQDB_DB_JCL: {
            const std::string on = ctx.Text("JCLANSIFORMAT", "FALSE");
            // Compared exactly, unlike the options above: "yes" leaves the text as it is.
            if (on == "1" || on == "YES")
                formatter.FormatJCL();
            break;
        }
        case VQDB_DB_IBM_CL:
            formatter.FormatIBM_CL();
            break;
        case VQDB_DB_FOXPRO_PROGRAMS:
            formatter.FormatFoxProPrograms();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // A matcher out of its limits or a failing read must not pass for a
        // formatted text, nor escape the parse run.
        ctx.error = std::string("Pre-formatting failed: ") + e.what();
        CLogWrapper::WriteLogF("\nError(parser): %s\n", ctx.error.c_str());
        query.clear();
    }

    // A non-empty text counts as success whatever ctx.error holds, so a formatter that wants to
    // fail the run must empty the query as well as set the error.
    if (!query.empty()) {
        CLogWrapper::WriteTraceF("\nFormatted query:\n%s\n", query.c_str());
        return 0;
    }
    CLogWrapper::WriteTrace("\nFormatted query is empty.\n");
    // The run keeps at most 1,023 characters of the description.
    if (ctx.error.size() > 1023)
        ctx.error.resize(1023);
    return ctx.error.empty() ? 100 : -1;
}

} // namespace vqparser::preformat
