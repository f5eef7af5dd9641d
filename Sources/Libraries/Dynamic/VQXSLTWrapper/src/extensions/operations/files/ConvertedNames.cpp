// Names of the files a conversion of application code writes: the base
// name of the converted file, its source extension, its folder below the
// input root or its package path, chosen by a keyword and the direction.
#include "extensions/Extensions.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/text/ConversionSides.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

using Text = Vqe::U8CString;

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string AfterLast(const std::string& s, char c)
{
    const size_t at = s.rfind(c);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

// The last n characters (code points) of the text.
std::string LastCharacters(const std::string& s, size_t n)
{
    const size_t total = files::CharacterCount(s);
    if (n >= total)
        return s;
    return s.substr(files::DropLastCharacters(s, n).size());
}

} // namespace

Vqe::U8CString Extensions::GetConvertingFileName(const Vqe::U8CString& argument)
{
    CLogWrapper::WriteTraceF("\nGetConvertingFileName> source: %s", argument.c_str());
    const std::string arg = argument.str();
    const std::string Q = m_context.m_strCurrentQueryName.IsEmpty() ? m_context.m_strQueryName.str()
                                                                    : m_context.m_strCurrentQueryName.str();
    const std::string P = m_context.m_strConvertingFilePath.str();
    const std::string F = m_context.m_strInputFolder.str();
    const std::string A = m_context.m_strAbsoluteInputFolder.str();
    const int64_t source = text::SourceSide(m_context).type;
    const int64_t target = text::TargetSide(m_context).type;
    std::shared_ptr<IVQDBObjectInfo> object;
    if (const auto& info = m_context.GetDatabaseInfos().source) {
        const long id = std::strtol(m_context.m_strTrId.c_str(), nullptr, 10);
        if (info->get_ObjectId(static_cast<int>(id), object) < 0)
            object.reset();
    }
    auto objectOption = [&](const char* name, const char* fallback) {
        Text value(fallback);
        if (object)
            CVQDBOptionWrapper::GetParam(object, name, value);
        return value.str();
    };
    // The source file's extension, by the steps the two keywords share;
    // "" where they give up.
    auto sourceExtension = [&]() -> std::string {
        const std::string known = objectOption("OBJECT_SRC_EXTENSION", "");
        if (!known.empty())
            return known;
        if (!P.empty())
            return P.find('.') == std::string::npos ? std::string() : AfterLast(P, '.');
        const std::string name = object ? object->get_ObjectName().str() : std::string();
        if (name.find('.') != std::string::npos)
            return AfterLast(name, '.');
        if (name.find('_') != std::string::npos)
            return AfterLast(name, '_');
        return std::string();
    };

    std::string result = arg;
    if (arg.empty()) {
        result = target == VQDB_DB_HIRDB ? AfterLast("/" + P, '/') : Q;
        const bool package = source == VQDB_DB_PASCAL && EndsWith(P, ".dpk") && !EndsWith(result, "dpk");
        if (!package) {
            if (source == VQDB_DB_PASCAL && EndsWith(result, "_pas"))
                result.erase(result.size() - 4);
            else if (target != VQDB_DB_VERTICA_ANALYTIC_DATABASE && target != VQDB_DB_ASPNET)
                result = Vqe::PathRemoveExtension(Text(result.c_str())).str();
        }
        if (source == VQDB_DB_4GL_PROGRESS && EndsWith(result, "_p"))
            result.erase(result.size() - 2);
    } else if (arg == "PROGRESS_4GL") {
        result = Q;
    } else if (arg == "DIRECTORY_PROGRESS_4GL") {
        const std::string mark = Vqe::AsciiLower(A) + (objectOption("USE_DSN", "0") == "1" ? "" : "/");
        if (A.empty() || Vqe::AsciiLower(F).find(mark) == std::string::npos) {
            result = AfterLast(F, '/');
        } else {
            const size_t total = files::CharacterCount(F), root = files::CharacterCount(A);
            result = total > root + 1 ? LastCharacters(F, total - root - 1) : std::string();
        }
        if (source == VQDB_DB_4GL_PROGRESS && target == VQDB_DB_JAVA) {
            if (!text::SourceOption(m_context, "PROJECT_PACKAGE").IsEmpty() && Vqe::AsciiLower(F) == Vqe::AsciiLower(A)) {
                result.clear();
            } else {
                std::string collected;
                for (size_t start = 0; start <= result.size();) {
                    const size_t end = std::min(result.find('/', start), result.size());
                    if (end > start) {
                        const std::string part = result.substr(start, end - start);
                        const size_t at = F.find(part);
                        if (at != std::string::npos) {
                            // The folder as the file system spells it, case
                            // ignored.
                            const std::filesystem::path prefix(F.substr(0, at + part.size()));
                            std::error_code ec;
                            for (std::filesystem::directory_iterator it(prefix.parent_path(), ec), done;
                                 !ec && it != done; it.increment(ec)) {
                                if (it->is_directory(ec) &&
                                    Vqe::AsciiLower(it->path().filename().string()) == Vqe::AsciiLower(prefix.filename().string())) {
                                    collected += it->path().filename().string() + "/";
                                    break;
                                }
                            }
                        }
                    }
                    start = end + 1;
                }
                if (!collected.empty())
                    result = collected.substr(0, collected.size() - 1);
            }
        }
    } else if (arg == "EXTENTION_PROGRESS_4GL") {
        const size_t count = files::CharacterCount(Q);
        const std::string lastTwo = LastCharacters(Q, 2);
        if (count >= 2 && (lastTwo[0] == '.' || lastTwo[0] == '_')) {
            result = LastCharacters(Q, 1);
        } else {
            result = sourceExtension();
            if (result.empty())
                result = "p";
        }
    } else if (arg == "EXTENTION_TERADATA_BTEQ") {
        result = LastCharacters(Q, 3);
    } else if (arg == "EXTENSION_ALL") {
        result = sourceExtension();
        if (result.empty())
            result = "EXTENSION_ALL";
    } else if (arg == "PATH_VB_NET") {
        result = F + "/";
    } else if (arg == "PATH_PROGRESS_4GL") {
        result = "/Dorvex/" + F;
    } else {
        result = Vqe::Path::GetFileName(argument).str();
        if (!(target == VQDB_DB_VERTICA_ANALYTIC_DATABASE && result.find('.') != std::string::npos))
            result = Vqe::PathRemoveExtension(Text(result.c_str())).str();
    }
    if (result.empty())
        CLogWrapper::WriteTraceF("\nGetConvertingFileName> target: Empty Result");
    else
        CLogWrapper::WriteTraceF("\nGetConvertingFileName> target: %s", result.c_str());
    return Text(result.c_str());
}

} // namespace xsltwrap
