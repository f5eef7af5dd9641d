// Report entries of the rules, the parser's token maps of a text, the
// tab pages of binary form files and the facts of the run a stylesheet
// belongs to.
#include "extensions/Extensions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "context/TransformContext.h"
#include "extensions/operations/files/FileAccess.h"
#include "files/Path.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

// Control names and captions are read through a work buffer of this size,
// terminating NUL included; longer ones are no entries of a form file.
constexpr std::size_t kWorkBuffer = 30;
constexpr double kNoTabPage = 100;

// The form file: its file name in the input folder, whatever folder the
// rules named.
bool ReadFormFile(TransformContext& context, const Vqe::U8CString& formFile, std::string& bytes)
{
    const Vqe::U8CString name = Vqe::Path::GetFileName(formFile);
    if (name.IsEmpty())
        return false;
    return files::ReadBytes(Vqe::Path::GetFullPath(name, context.m_strInputFolder).str(), bytes);
}

} // namespace

Vqe::U8CString Extensions::CollectUserReport(const Vqe::U8CString& first, const Vqe::U8CString& second,
                                             const Vqe::U8CString& text, const Vqe::U8CString& pattern)
{
    const std::string path = m_context.m_strConvertingFilePath.str();
    const std::size_t dot = path.rfind('.');
    const std::string suffix = dot == std::string::npos ? std::string() : "_" + path.substr(dot + 1);
    const Vqe::U8CString key(first.str() + "." + second.str() + suffix);
    m_context.m_userReport[key][pattern] = text;
    return "OK";
}

Vqe::U8CString Extensions::DeleteReportFile(const Vqe::U8CString& path)
{
    // The rules name report files of this run; nothing outside the output
    // and run folders is theirs to delete.
    if (!files::IsBelowRoots(path.str(), files::WriteRoots(m_context))) {
        CLogWrapper::WriteTraceF("\nTranslator> DeleteReportFile: \"%s\" is outside the output and run folders; it stays",
                                 path.c_str());
        return Vqe::U8CString();
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(path.c_str());
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::getColorMap(const Vqe::U8CString& text, const Vqe::U8CString& dbms)
{
    Vqe::U8CString map;
    VQDBGetLexerMap(text, dbms, "-cl", map);
    return map;
}

Vqe::U8CString Extensions::getBlockMap(const Vqe::U8CString& text, const Vqe::U8CString& dbms)
{
    Vqe::U8CString map;
    VQDBGetLexerMap(text, dbms, "-cb", map);
    return map;
}

double Extensions::GetNumberTabPage(const Vqe::U8CString& control, const Vqe::U8CString& formFile)
{
    const std::string name = control.str();
    if (name.empty() || name.size() >= kWorkBuffer)
        return kNoTabPage;
    std::string bytes;
    if (!ReadFormFile(m_context, formFile, bytes))
        return kNoTabPage;
    const char search = static_cast<unsigned char>(name[0]) < 0x80 ? name[0] : '`';
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes[at] != search) {
            ++at;
            continue;
        }
        if (bytes.compare(at, name.size(), name) == 0) {
            // The number lies two bytes before the name; a name at the very
            // start of the file has none.
            if (at < 2)
                return kNoTabPage;
            return static_cast<unsigned char>(bytes[at - 2]) & 0x7F;
        }
        at += name.size();
    }
    return kNoTabPage;
}

Vqe::U8CString Extensions::GetNameTabPage(const Vqe::U8CString& formFile, const Vqe::U8CString& offset, double index)
{
    if (!(index >= 1))
        return Vqe::U8CString();
    std::string bytes;
    if (!ReadFormFile(m_context, formFile, bytes))
        return Vqe::U8CString();
    const long long start = std::strtoll(offset.c_str(), nullptr, 16) + 6;
    if (start < 0 || static_cast<unsigned long long>(start) > bytes.size())
        return Vqe::U8CString();
    std::size_t at = static_cast<std::size_t>(start);
    std::string caption;
    for (double step = 0; step < std::floor(index); ++step) {
        const std::size_t nul = bytes.find('\0', at);
        // An entry cut by the end of the file, an empty one or one that does
        // not fit the work buffer is no caption.
        if (nul == std::string::npos || nul == at || nul - at >= kWorkBuffer)
            return Vqe::U8CString();
        caption = bytes.substr(at, nul - at - 1);
        const std::size_t amp = caption.find('&');
        if (amp != std::string::npos)
            caption.erase(amp, 1);
        at = nul + 1;
    }
    return Vqe::U8CString(caption);
}

Vqe::U8CString Extensions::GetOutputFolder() { return m_context.m_strOutputFolder; }
Vqe::U8CString Extensions::GetExecuteFolder() { return m_context.m_strExecuteFolder; }
double Extensions::GetStatMode() { return m_context.m_bStatistics ? 1 : 0; }
Vqe::U8CString Extensions::GetBuildVersion() { return m_context.m_strBuildVersion; }
double Extensions::GetConvertingObjectId() { return m_context.m_nObjectId; }

} // namespace xsltwrap
