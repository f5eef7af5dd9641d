/*
 * Turns option texts into settings for the macro pass and takes source texts through the
 * embedded-SQL and macro passes. Init goes only as far as the switch option allows: unless that
 * reads 0, the remaining options stay unread. Run does not look at the switch and leaves that to
 * the caller through IsEnabled. Init adds to the preset lists without clearing them, so a second
 * call keeps the earlier entries.
 */
#include "Preprocessor.h"

#include <cstdio>
#include <fstream>
#include <list>

#include "DatabaseInfoOptions.h"
#include "esql/ESQLPreprocessor.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"

namespace {

// Every semicolon ends a piece; pieces are kept as written, empty ones too
// ("A;" gives "A" and an empty piece).
std::list<std::string> splitOption(const std::string& value)
{
    std::list<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = value.find(';', start);
        if (semicolon == std::string::npos) {
            pieces.push_back(value.substr(start));
            return pieces;
        }
        pieces.push_back(value.substr(start, semicolon - start));
        start = semicolon + 1;
    }
}

}  // namespace

Preprocessor::Preprocessor() : undefinesTokens(std::make_shared<UndefinedTokens>()) {}

Preprocessor::~Preprocessor() = default;

void Preprocessor::Init(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    // Checked here because the wrapper made below is never null, so the other Init could not
    // notice an empty info.
    if (!info)
        return;
    Init(std::make_shared<const DatabaseInfoOptions>(std::move(info)));
}

void Preprocessor::Init(std::shared_ptr<const PreprocessorOptionSource> options)
{
    if (!options)
        return;
    dbInfo = options;

    // A missing option leaves -1, which counts as switched off.
    int32_t mode = -1;
    dbInfo->GetIntOption("PREPROCESSOR", mode);
    if (mode != 0)
        return;
    dbInfo->GetIntOption("PREPROCESSOR_FUNCTION", function);
    enabled = true;

    std::string value;
    dbInfo->GetTextOption("API_SOURCE_DB", value);
    if (Vqe::U8CString(value).CollateNoCase("ESQLC") == 0)
        esqlEnabled = true;

    // A failed read leaves the text as it was; without clearing, a missing DSN would put "ESQLC"
    // among the include paths.
    value.clear();
    dbInfo->GetTextOption("DSN", value);
    if (!value.empty())
        presets.includePaths.push_back(value);

    value.clear();
    dbInfo->GetTextOption("PREPROCESSOR_DEFINITIONS", value);
    if (!value.empty()) {
        for (const std::string& piece : splitOption(value))
            presets.defines.push_back(piece);
    }

    value.clear();
    dbInfo->GetTextOption("PREPROCESSOR_UNDEFINES", value);
    if (!value.empty()) {
        std::string names;
        std::ifstream file(value, std::ios::in | std::ios::binary);
        if (file.is_open()) {
            // Lines are joined as they are: a name may not span two lines.
            std::string line;
            while (std::getline(file, line, '\n'))
                names += line;
        } else {
            if (trace)
                trace("\nPreprocessor: can't open file " + value + ".");
            else
                CLogWrapper::WriteTraceF("\nPreprocessor: can't open file %s.", value.c_str());
            // The option may list the names itself: "X;Y" opens no file and yields X and Y.
            names = value;
        }
        for (const std::string& piece : splitOption(names))
            presets.undefined.insert(piece);
    }

    value.clear();
    dbInfo->GetTextOption("PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES", value);
    if (!value.empty()) {
        for (const std::string& piece : splitOption(value))
            presets.includePaths.push_back(piece);
    }
}

bool Preprocessor::Run(std::string text, std::string fileName, std::string& result, std::string& errors)
{
    if (esqlEnabled) {
        ESQLPreprocessor esql;
        std::string rewritten;
        // False means no dollar sign or a failed pattern; the macro pass then gets the text
        // unrewritten.
        if (esql.CheckESQL(text, rewritten))
            text = std::move(rewritten);
    }
    MacroPreprocessorChecker::Command command;
    command.function = function;
    return MacroPreprocessorChecker::Checker::PreprocessFile(fileName, text, result, command, presets, errors,
                                                              undefinesTokens);
}
