// Object bodies for the rules: from the source model, from the live source
// by schema and name whatever the object's type, and from a source file
// below the conversion's input folder.
#include <string>

#include "bodies/ObjectBody.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "engine/FileGuard.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "files/Directory.h"
#include "files/Path.h"
#include "runtime/errors/MorvaneError.h"

namespace xsltwrap {

namespace {

// Puts the session's database name back however the search ends.
class DatabaseNameScope {
public:
    DatabaseNameScope(IVQDBDatabaseSession& session, const Vqe::U8CString& wanted) : m_session(session)
    {
        m_previous = database::ReadText<std::size_t>(
            [&](char* b, std::size_t n, std::size_t* l) { return session.get_DatabaseName(b, n, l); });
        if (!wanted.IsEmpty() && wanted.CollateNoCase(m_previous) != 0) {
            m_session.set_DatabaseName(wanted.c_str());
            m_changed = true;
        }
    }
    ~DatabaseNameScope()
    {
        if (m_changed)
            m_session.set_DatabaseName(m_previous.c_str());
    }
    DatabaseNameScope(const DatabaseNameScope&) = delete;
    DatabaseNameScope& operator=(const DatabaseNameScope&) = delete;

private:
    IVQDBDatabaseSession& m_session;
    Vqe::U8CString m_previous;
    bool m_changed = false;
};

// The file-name part as a pattern of the folder listing: every character
// that is special in a regular expression stands for itself, except ".",
// which keeps matching any character as it always has.
std::string FileNamePattern(const std::string& name)
{
    std::string out;
    for (char c : name) {
        if (std::string("\\^$|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

Vqe::U8CString Extensions::GetObjectBody(const Vqe::U8CString& type, const Vqe::U8CString& schema,
                                         const Vqe::U8CString& name)
{
    return VQDBGetObjectBody(type, schema, name, database::Source(m_context));
}

Vqe::U8CString Extensions::GetObjectBodyFromDB(const Vqe::U8CString& databaseName, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& name)
{
    auto session = database::SessionOf(m_context);
    if (!session) {
        CLogWrapper::WriteTraceF("GetObjectBodyFromDB: database session is null.\n");
        return Vqe::U8CString();
    }
    DatabaseNameScope scope(*session, databaseName);
    CXMLDatabaseInfoBuilder builder;
    builder.SetDatabaseSession(session);
    for (int type = 0; type <= 16; ++type) {
        Vqe::U8CString text;
        builder.GetObjects(type, text, true, schema.c_str(), name.c_str());
        if (!text.IsEmpty())
            return VQDBGetObjectBody(VQDBIdentifierTypeToString(static_cast<std::uint64_t>(type)), schema, name, session);
    }
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::GetSourceObjectBody(const Vqe::U8CString& pathIn)
{
    CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody for %s\n", pathIn.c_str());
    Vqe::U8CString result;
    const Vqe::U8CString& absolute = m_context.m_strAbsoluteInputFolder;
    if (absolute.IsEmpty() && m_context.m_strInputFolder.IsEmpty()) {
        CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody result:\n%s", result.c_str());
        return result;
    }
    const Vqe::U8CString base = absolute.IsEmpty() ? m_context.m_strInputFolder : absolute;
    std::string relative = pathIn.str();
    relative.erase(0, relative.find_first_not_of('/') == std::string::npos ? relative.size()
                                                                           : relative.find_first_not_of('/'));
    const Vqe::U8CString path(relative.c_str());
    const Vqe::U8CString full = Vqe::Path::GetFullPath(path, base);
    auto& bodies = m_context.m_sourceBodies;
    if (auto found = bodies.find(full); found != bodies.end()) {
        CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody result:\n%s", found->second.c_str());
        return found->second;
    }
    const std::string notFound = "#warning " + relative + " file wasn't found during conversion process!";
    std::vector<Vqe::U8CString> files;
    // Only below the input folders: a name that climbs out finds nothing.
    if (IsReadableByRules(full.str(), m_context)) {
        const std::string fileName = Vqe::Path::GetFileName(path).str();
        std::string mask = Vqe::Path::GetDirectory(full).str() + "/" + FileNamePattern(Vqe::Path::GetFileName(full).str());
        if (fileName.find('.') == std::string::npos)
            mask += ".*";
        try {
            files = Vqe::Directory::GetFiles(Vqe::U8CString(mask.c_str()));
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            files.clear();
        }
    }
    if (files.empty()) {
        result = Vqe::U8CString(notFound.c_str());
        bodies[full] = result;
        CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody file %s file wasn't found.\n", relative.c_str());
        return result;
    }
    bool textFound = false;
    for (const Vqe::U8CString& file : files) {
        Vqe::U8CString text;
        if (!IsReadableByRules(file.str(), m_context) || !ReadTextFile(file, text, true)) {
            CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody file %s ignored (binary).\n", file.c_str());
            continue;
        }
        CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody text file %s was found.\n", file.c_str());
        if (textFound) {
            result = Vqe::U8CString(("#warning More than one " + relative +
                                     " file was found during conversion process. Please, check the sources!")
                                        .c_str());
            break;
        }
        textFound = true;
        result = text;
    }
    if (!textFound)
        result = Vqe::U8CString(notFound.c_str());
    bodies[full] = result;
    CLogWrapper::WriteTraceF("\nTranslator>GetSourceObjectBody result:\n%s", result.c_str());
    return result;
}

} // namespace xsltwrap
