// ASP pages: server-side includes are expanded, then every VBScript block is
// cut out of the page, marked by a numbered comment line and kept as an
// option, so the rules can convert script code apart from the page.
#include "preformat/IncludeFiles.h"
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

namespace vqparser::preformat {

namespace {

// Included text is put in as it stands ("$" and "\" mean nothing); its own
// include directives are not followed, so an include cannot loop.
std::string IncludeText(const std::string& name, const FormatContext& ctx)
{
    if (name.empty())
        return {};
    const IncludeFile file = ReadIncludeFile(name, SourceFolders(ctx), false);
    std::string message;
    switch (file.status) {
    case IncludeFile::Status::Read:
        return ReplaceAll(file.text, "\n", "");
    case IncludeFile::Status::Missing:
        message = "File " + (file.path.empty() ? name : file.path) + " does not exist.\n";
        break;
    case IncludeFile::Status::Unreadable:
        message = "Can't open file " + file.path + "\n";
        break;
    case IncludeFile::Status::Refused:
        message = RefusedIncludeMessage(name);
        break;
    }
    CLogWrapper::WriteLogF("\nError(parser): %s\n", message.c_str());
    return {};
}

} // namespace

void ScriptFormatter::FormatASP()
{
    static const Vqe::Rules::PcreRegex include(R"re(<!--\s*#include\s+file\s*=\s*"(.*?)"\s*-->)re");
    static const Vqe::Rules::PcreRegex serverBlock(R"((?i)<%(?!\s*@|\s*=|\s*option explicit)([\s\S]*?)%>[\n\r]*)");
    static const Vqe::Rules::PcreRegex scriptElement(R"((?i)<SCRIPT\s*language\s*=\s*vbscript.*?>([\s\S]*?)<\/SCRIPT>[\n\r]*)");

    std::string text = m_query;
    {
        Vqe::Rules::PcreMatch m;
        std::string out;
        size_t pos = 0;
        bool any = false;
        while (pos <= text.size() && include.Search(text, pos, m)) {
            any = true;
            out.append(text, pos, m.begin(0) - pos);
            out += IncludeText(std::string(m.group(text, 1)), m_ctx);
            pos = m.end(0);
            if (m.end(0) == m.begin(0))
                break;
        }
        if (any) {
            out.append(text, pos, std::string::npos);
            text = std::move(out);
        }
    }

    int counter = 0;
    std::string collection;
    const auto extract = [&](const Vqe::Rules::PcreRegex& pattern) {
        std::string result;
        size_t pos = 0;
        Vqe::Rules::PcreMatch m;
        while (true) {
            if (pos > text.size() || !pattern.Search(text, pos, m)) {
                if (pos < text.size())
                    result.append(text, pos, std::string::npos);
                break;
            }
            result.append(text, pos, m.begin(0) - pos);
            const std::string marker = "'MORVANE_VB_CODEBLOCK_" + std::to_string(counter++);
            const std::string code(m.group(text, 1));
            result += "\n" + marker + "\n";
            collection += marker + "\n";
            result += code;
            collection += code;
            result += marker + "\n";
            collection += marker + "\n";
            pos = m.end(1);
            if (m_ctx.hasConvertingObject)
                m_ctx.objectOptions.emplace_back(marker, code);
        }
        text = std::move(result);
    };
    extract(serverBlock);
    extract(scriptElement);
    set_Query(text);
    m_ctx.infoOptions.emplace_back(m_ctx.objectId + "VBPart", collection);
}

} // namespace vqparser::preformat
