// C and C++ sources go through the macro preprocessor; a failure it can
// place (line and character) becomes the parser's last error.
#include <cstdlib>

#include "preformat/ScriptFormatter.h"
#include "Preprocessor.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

namespace vqparser::preformat {

void ScriptFormatter::FormatCPP()
{
    static const Vqe::Rules::PcreRegex placed(R"([\s\S]+:\s+(\d+)\s+:\s+(.*):.*character code=(\d+).*)");

    std::string output, errors;
    const bool ok = m_ctx.preprocessor->Run(m_query, m_ctx.filePath, output, errors);
    if (!errors.empty())
        CLogWrapper::WriteTrace(errors);
    if (ok) {
        set_Query(output);
        return;
    }
    Vqe::Rules::PcreMatch m;
    if (!placed.Search(errors, 0, m))
        return;
    std::string message = std::string(m.group(errors, 1)) + " ";
    if (m.group(errors, 2).find("char error") != std::string_view::npos) {
        const unsigned long code = std::strtoul(std::string(m.group(errors, 3)).c_str(), nullptr, 10);
        message += "'";
        message += static_cast<char>(code & 0xFF);
        message += "' ";
    }
    message += errors;
    m_ctx.error = message;
    set_Query(output);
}

} // namespace vqparser::preformat
