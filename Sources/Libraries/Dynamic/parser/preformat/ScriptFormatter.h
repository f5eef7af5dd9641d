// Source pre-formatting: before the scanner sees a source text, the text of
// nine source languages is rewritten into the layout their grammar files
// expect (fixed-format COBOL made free, Progress and ASP includes expanded,
// Pascal directives evaluated, continuation lines joined, ...).
//
// The formatters see the parse run only through FormatContext, so that they
// can be run and tested without a loaded grammar.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ParserSettings;
class Preprocessor;

namespace vqparser::preformat {

// What a formatter reads of the parse run, and what it leaves for the run
// to write back (options of the converting object and of the database
// info, the error that becomes the parser's last error).
struct FormatContext {
    const ParserSettings* settings = nullptr; // options of the database info
    std::string filePath;                     // converting object's "FilePath"
    std::string objectId;                     // converting object's "ObjectID"
    bool hasConvertingObject = false;
    // Folders besides the source's own folder tree where include files may
    // be read from.
    std::vector<std::string> includeFolders;
    Preprocessor* preprocessor = nullptr;

    std::vector<std::pair<std::string, std::string>> objectOptions;
    std::vector<std::pair<std::string, std::string>> infoOptions;
    std::string error;

    std::string Text(const std::string& name, const std::string& fallback) const;
};

// One formatter run over one query text; nothing survives the run.
class ScriptFormatter {
public:
    ScriptFormatter(FormatContext& context, std::string& query) : m_ctx(context), m_query(query) {}

    void FormatCPP();
    void Format4GL_PROGRESS();
    void FormatASP();
    void FormatPASCAL();
    void FormatCOBOL();
    void FormatIBM_RPG();
    void FormatJCL();
    void FormatIBM_CL();
    void FormatFoxProPrograms();

    static void ProcessMultiLineDirective(std::string& text, bool first);
    static void RemoveDuplicatedDelimiters(std::string& text);

    enum class IBMRpgSection { Control, File, Definition, Calculation, Input, Output, Procedure, Extension, LineCounter, Other };

private:
    void set_Query(std::string text) { m_query = std::move(text); }
    std::string ExpandProgressIncludes(const std::string& text, std::vector<std::string>& chain, bool& failed);

    FormatContext& m_ctx;
    std::string& m_query;
};

// The pre-formatting of a parse run: replaces zero-width spaces, runs the
// formatter of the DBMS type when its condition holds, and answers 0 for a
// non-empty result, 100 for an empty one, -1 for an empty one with an error
// in context.error (or in lastError, the description the run already holds).
int PreformatQuery(int dbmsType, std::string& query, FormatContext& context);

// Lines as the line-oriented formatters walk them: the pieces between "\n",
// empty pieces left out.
std::vector<std::string> SplitLines(const std::string& text);
// Number of "\n" at the very end of the text.
size_t TrailingNewlines(const std::string& text);

} // namespace vqparser::preformat
