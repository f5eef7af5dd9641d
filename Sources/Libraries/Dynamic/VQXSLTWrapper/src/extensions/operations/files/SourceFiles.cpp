// Source files other than the one being converted: includes, copybooks,
// units, the project's table DDL script. GetFileContent finds them by the
// rules of the source language and reads them in the configured encoding;
// GetRealFileName gives a file's listed name, GetDatFile a data file of the
// rule set.
//
// The names come from converted sources: what is read must lie below the
// folders of the conversion (input, absolute input, INPUT_FOLDER, the table
// DDL folder, the folder above the input for the languages that read
// there) or the parser's include folders, the same bound the parser's
// pre-formatter keeps for includes.
#include "extensions/Extensions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/files/SourceFiles.h"
#include "extensions/operations/text/ConversionSides.h"
#include "files/Path.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/StylesheetLoader.h"
#include "texthelpers/TextFileHelpers.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

namespace fs = std::filesystem;
using Text = Vqe::U8CString;

bool SameNoCase(const std::string& a, const std::string& b) { return Vqe::AsciiUpper(a) == Vqe::AsciiUpper(b); }

using files::Exists;
using files::Full;

// The sources whose includes lie in the input folder itself (with an empty
// absolute input folder); the others read one folder above it.
bool ReadsInputFolderItself(int64_t source, int64_t sourceSub, int64_t target)
{
    switch (source) {
    case VQDB_DB_DB2: case VQDB_DB_ORA: case VQDB_DB_MSSQL: case VQDB_DB_INFORMIX: case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB: case VQDB_DB_GREENPLUM: case VQDB_DB_NEOVIEW: case VQDB_DB_PERL: case VQDB_DB_KSH:
    case VQDB_DB_NETEZZA: case VQDB_DB_VPOSTGRES: case VQDB_DB_CPP: case VQDB_DB_OracleUtilCL: case VQDB_DB_COBOL:
    case VQDB_DB_IBM_RPG: case VQDB_DB_ABAP4: case VQDB_DB_JCL: case VQDB_DB_IBM_CL: case VQDB_DB_OBJECTIVEC:
    case VQDB_DB_IPHONE: case VQDB_DB_TELON_COBOL:
        return true;
    case VQDB_DB_SYBASE:
        return sourceSub == 1;
    case VQDB_DB_4GL_PROGRESS:
        return target == VQDB_DB_PHP || target == VQDB_DB_MSSQL;
    case VQDB_DB_PBScripts:
        return target == VQDB_DB_JAVA || target == VQDB_DB_CS;
    default:
        return false;
    }
}

bool ReadsAboveInput(int64_t source, int64_t sourceSub, int64_t target)
{
    switch (source) {
    case VQDB_DB_4GL_INFORMIX: case VQDB_DB_4GL_SEA: case VQDB_DB_PASCAL: case VQDB_DB_PLI: case VQDB_DB_C:
    case VQDB_DB_CRYSTAL: case VQDB_DB_PROGRESS_REPORTS: case VQDB_DB_PASCAL_FRM: case VQDB_DB_VB:
    case VQDB_DB_VBFORCRYSTAL:
        return false;
    default:
        return !ReadsInputFolderItself(source, sourceSub, target);
    }
}

struct Lookup {
    TransformContext& context;
    std::string F, A, inputFolder, parentSource, tablesDdl;
    int64_t source = -1, sourceSub = -1, target = -1;

    explicit Lookup(TransformContext& c) : context(c)
    {
        F = c.m_strInputFolder.str();
        A = c.m_strAbsoluteInputFolder.str();
        inputFolder = text::SourceOption(c, "INPUT_FOLDER").str();
        parentSource = text::SourceOption(c, "PARENT_SOURCE").str();
        tablesDdl = text::SourceOption(c, "TablesDDL").str();
        source = text::SourceSide(c).type;
        sourceSub = text::SourceSide(c).subType;
        target = text::TargetSide(c).type;
    }

    std::vector<std::string> ReadRoots() const
    {
        std::vector<std::string> roots = {F, A, inputFolder};
        if (!tablesDdl.empty()) {
            std::string t = tablesDdl;
            if (!t.empty() && t.back() == '"')
                t.pop_back();
            if (!fs::path(t).is_absolute() && !F.empty())
                t = F + "/" + t;
            std::error_code ec;
            roots.push_back(fs::is_directory(t, ec) ? t : fs::path(t).parent_path().string());
        }
        if (!F.empty() && A.empty() && ReadsAboveInput(source, sourceSub, target))
            roots.push_back(fs::path(F).parent_path().string());
        const std::string includes = text::SourceOption(context, "PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES").str();
        for (size_t start = 0; start <= includes.size();) {
            const size_t end = std::min(includes.find(';', start), includes.size());
            if (end > start)
                roots.push_back(includes.substr(start, end - start));
            start = end + 1;
        }
        return roots;
    }
};

// The table DDL script read raw: every file of a folder or pattern, or
// the one file. False when nothing was listed.
bool ReadTablesListing(Extensions& ext, const Lookup& lookup, std::string& result)
{
    std::string t = lookup.tablesDdl;
    bool readListed = false;
    const size_t slash = t.rfind('/');
    if (slash != std::string::npos && t.find('.', slash) == std::string::npos) {
        if (!t.empty() && t.back() == '"')
            t.pop_back();
        t += "/*t*";
        readListed = true;
    } else if (t.size() > (slash == std::string::npos ? 0 : slash + 1) &&
               t[slash == std::string::npos ? 0 : slash + 1] == '*') {
        if (t.size() >= 3 && t.compare(t.size() - 3, 3, "*.*") == 0)
            t.replace(t.size() - 3, 3, "*t*");
        readListed = true;
    }
    const std::vector<Text> listed = files::ListMask(t);
    if (listed.empty()) {
        std::printf("Invalid file handle. Error is %lu.\n", static_cast<unsigned long>(errno));
        return false;
    }
    const std::vector<std::string> roots = lookup.ReadRoots();
    for (const Text& file : listed) {
        const std::string path = readListed ? file.str() : t;
        if (!files::IsBelowRoots(path, roots)) {
            CLogWrapper::WriteTraceF("\nGetFileContent> \"%s\" is outside the conversion's folders; it is not read",
                                     path.c_str());
            continue;
        }
        std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "r"), &std::fclose);
        if (!in)
            continue;
        char buffer[65535];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
            result.append(buffer, strnlen(buffer, n));
        ext.SaveSourceItem(Text(path.c_str()));
    }
    return true;
}

} // namespace

Vqe::U8CString FindFile(const Vqe::U8CString& name, const Vqe::U8CString& folder, bool recursive, bool stopAtFirst)
{
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder.str()), ec);
    // A folder that cannot be listed holds nothing to find.
    if (ec)
        return Text();
    Text result;
    std::vector<fs::path> folders;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code typeError;
        const std::string entry = it->path().filename().string();
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
            if (recursive && entry != "." && entry != "..")
                folders.push_back(it->path());
        } else if (it->is_regular_file(typeError) && entry == name.str()) {
            result = Text(it->path().generic_string().c_str());
            if (stopAtFirst)
                return result;
        }
    }
    if (!result.IsEmpty())
        return result;
    for (const fs::path& sub : folders) {
        Text found = FindFile(name, Text(sub.string().c_str()), recursive, stopAtFirst);
        if (!found.IsEmpty())
            return found;
    }
    return Text();
}

Vqe::U8CString Extensions::GetFileContent(const Vqe::U8CString& nameText)
{
    const std::string name = nameText.str();
    CLogWrapper::WriteTraceF("\nGetFileContent> input: %s", name.c_str());
    const Lookup lookup(m_context);
    std::string path = name;
    bool search = false;
    if (!fs::path(name).is_absolute()) {
        bool found = false;
        if (SameNoCase(name, "Tables_ddl.sql") && !lookup.tablesDdl.empty()) {
            std::string raw;
            if (ReadTablesListing(*this, lookup, raw))
                return Text(raw.c_str());
        }
        if (Vqe::AsciiUpper(name).find("TABLES_DDL.SQL") != std::string::npos && !lookup.tablesDdl.empty()) {
            const std::string candidate =
                Exists(lookup.tablesDdl) ? lookup.tablesDdl : lookup.F + "/" + lookup.tablesDdl;
            if (Exists(candidate)) {
                CLogWrapper::WriteTraceF("\nFile found");
                path = candidate;
                found = true;
            }
        }
        if (!lookup.inputFolder.empty() && lookup.source != VQDB_DB_COBOL && SameNoCase(lookup.parentSource, "COBOL") &&
            SameNoCase(path, "Tables_ddl.sql")) {
            const std::string candidate = Full(path, lookup.inputFolder);
            if (Exists(candidate))
                path = candidate;
            else
                search = true;
        } else {
            search = !found;
        }
    }
    if (search) {
        const std::string& F = lookup.F;
        const std::string& A = lookup.A;
        auto firstListed = [&](const std::string& p, std::string& out) {
            const std::vector<Text> listed = files::ListMask(p);
            if (!listed.empty()) {
                CLogWrapper::WriteTraceF("\nTranslator> Find first file %s succeded", p.c_str());
                out = listed.front().str();
                return true;
            }
            CLogWrapper::WriteTraceF("\nTranslator> Find first file %s failed (%d)", p.c_str(), errno);
            return false;
        };
        const std::string fileNamePart = fs::path(name).filename().string();
        if (F.empty()) {
            path = SameNoCase(name, "Tables_ddl.sql") && SameNoCase(lookup.parentSource, "CPP") ? "../" + name : name;
        } else if (lookup.source == VQDB_DB_4GL_INFORMIX) {
            const std::string p = Full(name.substr(std::min(name.find_first_not_of('/'), name.size())), F);
            path = p;
            std::string listed;
            if (firstListed(p, listed)) {
                path = listed;
            } else {
                const std::string q = Full(fileNamePart, F);
                if (!SameNoCase(q, p) && firstListed(q, listed))
                    path = listed;
            }
        } else if (lookup.source == VQDB_DB_4GL_SEA) {
            const std::string p = Full(fileNamePart, F);
            path = p;
            std::string listed;
            if (firstListed(p, listed))
                path = listed;
        } else if (lookup.source == VQDB_DB_PASCAL) {
            path = !A.empty() && !files::ListMask(Full(name, A)).empty() ? Full(name, A) : Full(name, F);
        } else if (lookup.source == VQDB_DB_PLI || lookup.source == VQDB_DB_C) {
            const std::string B = A.empty() ? F : A;
            const std::string found = FindFile(Text(name.c_str()), Text(B.c_str()), true, true).str();
            if (found.empty()) {
                path = Full(name, F);
            } else {
                path = found;
                if (found != Full(name, B) && found.size() > B.size() + name.size() + 2) {
                    // The folder of the find below B: after B and its "/",
                    // without "/" and the name.
                    const std::string folder = found.substr(B.size() + 1, found.size() - B.size() - name.size() - 2);
                    m_context.SetVariable(Text(("FileName_" + name).c_str()), Text(folder.c_str()), "FilePath");
                }
            }
        } else if (lookup.source == VQDB_DB_CRYSTAL || lookup.source == VQDB_DB_PROGRESS_REPORTS ||
                   lookup.source == VQDB_DB_PASCAL_FRM || lookup.source == VQDB_DB_VB ||
                   lookup.source == VQDB_DB_VBFORCRYSTAL) {
            path = Full(name, F);
        } else if (!A.empty()) {
            path = A + "/" + name;
            if (lookup.source == VQDB_DB_CPP && !Exists(path))
                path = Full(name, F);
        } else {
            path = ReadsInputFolderItself(lookup.source, lookup.sourceSub, lookup.target) ? Full(name, F)
                                                                                          : Full("../" + name, F);
        }
    }
    CLogWrapper::WriteTraceF("\nGetFileContent> output: %s", path.c_str());
    if (!files::IsBelowRoots(path, lookup.ReadRoots())) {
        CLogWrapper::WriteTraceF("\nGetFileContent> \"%s\" is outside the conversion's folders; it is not read",
                                 path.c_str());
        return Text();
    }
    if (!Exists(path))
        return Text();
    unsigned int encoding = UINT_MAX;
    const std::string encodingText = text::SourceOption(m_context, "SOURCE_ENCODING").str();
    if (!encodingText.empty())
        encoding = static_cast<unsigned int>(std::strtoul(encodingText.c_str(), nullptr, 10));
    std::string content = ReadFileToString(Text(path.c_str()), encoding).str();
    for (size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at + 1))
        content.erase(at, 1);
    if (content.empty())
        return Text();
    m_context.SetVariable(Text(("PathName_" + name).c_str()), Text(path.c_str()), "FullPathName");
    SaveSourceItem(Text(path.c_str()));
    return Text(content.c_str());
}

Vqe::U8CString Extensions::GetRealFileName(const Vqe::U8CString& nameText)
{
    const std::string name = nameText.str();
    CLogWrapper::WriteTraceF("\nTranslator> GetRealFileName input: %s", name.c_str());
    std::string result;
    const std::string A = m_context.m_strAbsoluteInputFolder.str();
    if (!A.empty()) {
        const fs::path full(Full(name, A));
        const std::string asked = fs::path(name).filename().string();
        // Case is ignored: the listed name is what the rules ask for when
        // the source spells a file name in another case.
        for (const Text& listed : files::ListFiles(full.parent_path().string(), full.filename().string(), true)) {
            const std::string file = fs::path(listed.str()).filename().string();
            if (file != asked) {
                const std::string folder = fs::path(name).parent_path().string();
                result = folder + (folder.empty() ? "" : "/") + file;
                break;
            }
        }
    }
    CLogWrapper::WriteTraceF("\nTranslator> GetRealFileName output: %s", result.c_str());
    return Text(result.c_str());
}

Vqe::U8CString Extensions::GetDatFile(const Vqe::U8CString& name)
{
    Text text;
    if (LoadXMLFromFile(text, Text((".dat/" + name.str()).c_str())) != 0)
        return Text();
    return text;
}

} // namespace xsltwrap
