// The file operations the extension functions share: the run folder, unique
// file names in it, whole-file writing with the generated-file comment, the
// source and target items of the object being converted, text-file reading,
// and the parsing of XML text into a node.
//
// Every file goes through the path guard of the engine: intermediate files
// live only in the run folder, which the context removes when the run ends.
#include "extensions/Extensions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "encoding/SystemEncoding.h"
#include "engine/FileGuard.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/fileslog/NamesKeeper.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

Vqe::XmlNode Extensions::nodeset(const Vqe::U8CString& text)
{
    Vqe::XmlNode node = m_context.ParseXML(text);
    return node.isNull() ? m_context.GetErrorNode() : node;
}

Vqe::U8CString Extensions::CreateDirInResultFolder()
{
    Vqe::U8CString folder = m_context.RunFolder();
    if (folder.IsEmpty())
        CLogWrapper::WriteTraceF("\nTranslator> can't create temp path");
    return folder;
}

Vqe::U8CString Extensions::GenerateUniqueFileName(const Vqe::U8CString& folder, const Vqe::U8CString& extension)
{
    std::string base = folder.str();
    if (base.empty() || base.back() != '/')
        base += '/';
    // Only where the rules may write: a folder elsewhere gets no file. ""
    // rather than a bare extension, which callers would take for a path
    // relative to the current folder.
    if (!IsWritableByRules(base + "TMP", m_context)) {
        CLogWrapper::WriteTraceF("\nTranslator> no unique file can be made in %s", base.c_str());
        return Vqe::U8CString();
    }
    std::string pattern = base + "TMPXXXXXX" + extension.str();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemps(name.data(), static_cast<int>(extension.str().size()), O_CLOEXEC);
    if (fd < 0) {
        CLogWrapper::WriteTraceF("\nTranslator> no unique file can be made in %s", base.c_str());
        return Vqe::U8CString();
    }
    ::close(fd);
    return Vqe::U8CString(name.data());
}

bool Extensions::WriteToFile(const Vqe::U8CString& path, const Vqe::U8CString& text)
{
    const Vqe::U8CString header = GenerateVersionTimestampComment(Vqe::Path::GetFileName(path),
                                                                  Vqe::Path::GetExtension(path, true));
    std::string whole = header.str();
    whole += text.str();
    // The new text replaces the old file in one rename, so a reader never
    // sees it half written, and a failed write leaves the old one alone.
    if (!WriteWholeFile(path.str(), whole, m_context))
        return false;
    SaveTargetItem(path);
    return true;
}

void Extensions::SaveSourceItem(const Vqe::U8CString& path)
{
    if (m_context.m_pNamesKeeper)
        m_context.m_pNamesKeeper->SaveSource(path);
}

void Extensions::SaveTargetItem(const Vqe::U8CString& path)
{
    if (!m_context.m_pNamesKeeper)
        return;
    const auto& source = m_context.GetDatabaseInfos().source;
    if (!source)
        return;
    std::shared_ptr<IVQDBObjectInfo> object;
    if (source->get_ObjectId(m_context.m_nObjectId, object) < 0 || !object)
        return;
    m_context.m_pNamesKeeper->SaveObject(object, path);
}

bool ReadTextFile(const Vqe::U8CString& path, Vqe::U8CString& text, bool convert)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string bytes;
    char buffer[65536];
    bool whole = true;
    size_t n = 0;
    while (whole && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        const void* zero = std::memchr(buffer, '\0', n);
        if (zero) {
            n = static_cast<size_t>(static_cast<const char*>(zero) - buffer);
            whole = false;
        }
        bytes.append(buffer, n);
    }
    std::fclose(file);
    text = Vqe::U8CString(convert ? Vqe::SystemToUTF8(bytes).c_str() : bytes.c_str());
    return whole;
}

} // namespace xsltwrap
