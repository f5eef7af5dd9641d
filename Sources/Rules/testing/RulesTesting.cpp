/*
 * Runs one text through the converter and gathers everything a test may check into a single
 * Converted. Convert and ConvertFile both go through Run, which differs for them only in the call
 * that does the conversion. Statements and ReadText stand apart from the converter and work on
 * plain strings and files.
 */
#include "testing/RulesTesting.h"

#include <fstream>
#include <sstream>

#include "support/ConverterTesting.h"

namespace morvane::rules::testing {

namespace {

Converted Run(std::int64_t sourceType, std::int64_t targetType, const std::string& text, std::int64_t sourceSubType,
              std::int64_t targetSubType, const std::vector<std::pair<std::string, std::string>>& options, bool file)
{
    auto source = converter::testing::Database(sourceType);
    source->version.dbmsSubType = sourceSubType;
    for (const auto& [name, value] : options)
        converter::testing::SetText(source, name.c_str(), value);
    converter::testing::ConverterRun run(targetType, source);
    // The target belongs to the run, so its sub type can be set only after the run is built, and
    // it must be set before the conversion starts.
    run.target->version.dbmsSubType = targetSubType;
    Converted out;
    // A failed set-up returns its own code with the traces; the text, the error and the tree stay
    // empty.
    if (run.setUpResult != 0) {
        out.result = run.setUpResult;
        out.traces = run.log->trace;
        return out;
    }
    out.result = file ? run.ConvertFile(text, true) : run.Convert(text, true);
    out.text = run.Target();
    // The error first: asking for the tree records its own answer.
    const auto error = converter::testing::LastError(*run.converter);
    out.error = error.description;
    for (const auto& [token, count] : error.tokens)
        out.unexpectedTokens.push_back(token);
    Vqe::U8CString tree;
    run.converter->get_SourceXML(tree);
    out.sourceTree = tree.str();
    out.traces = run.log->trace;
    return out;
}

} // namespace

Converted Convert(std::int64_t sourceType, std::int64_t targetType, const std::string& text,
                  std::int64_t sourceSubType, std::int64_t targetSubType,
                  const std::vector<std::pair<std::string, std::string>>& options)
{
    return Run(sourceType, targetType, text, sourceSubType, targetSubType, options, false);
}

Converted ConvertFile(std::int64_t sourceType, std::int64_t targetType, const std::string& text)
{
    return Run(sourceType, targetType, text, -1, -1, {}, true);
}

std::vector<std::string> Statements(const std::string& script)
{
    std::vector<std::string> out;
    std::string current;
    char quote = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        current += c;
        if (quote) {
            if (c == '\\' && quote == '\'' && i + 1 < script.size()) {
                // Kept as written; the dialect decides what it means.
                current += script[++i];
            } else if (c == quote) {
                // A doubled quote closes here and opens again at the next character, so 'a'';b' is
                // not split at its semicolon.
                quote = 0;
            }
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            const std::size_t end = script.find('\n', i);
            const std::size_t stop = end == std::string::npos ? script.size() : end;
            current += script.substr(i + 1, stop - i - 1);
            // Stops one short so that the loop's increment lands on the newline. In "a--b;\nc;"
            // the comment starts at 1 and the newline is at 5: "-b;" is appended, i becomes 4, and
            // the whole text stays one statement.
            i = stop - 1;
        } else if (c == ';') {
            out.push_back(current);
            current.clear();
        }
    }
    // A last statement without a delimiter is kept; a remainder of white space alone is dropped.
    if (current.find_first_not_of(" \t\r\n") != std::string::npos)
        out.push_back(current);
    return out;
}

std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace morvane::rules::testing
