// Files the rules write beside the target tree: text files built up piece
// by piece in front of a closing separator, XML files that take nodes at an
// XPath, binary files from hexadecimal text; and the small path functions
// the rules use on file names.
//
// File names come from the rules and, through them, from converted
// sources: every file goes below the output folder (or the BO-DS folder of
// the ini file) and nowhere else, and is written whole, so a failed write
// leaves the old file as it was.
#include "extensions/Extensions.h"
#include "strings/HexDigit.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "encoding/VQDBTextConversion.h"
#include "engine/FileGuard.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/text/ConversionSides.h"
#include "files/Path.h"
#include "ini/OptionIniReader.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/MarkerWords.h"
#include "xml/XmlDocument.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

namespace fs = std::filesystem;
using Text = Vqe::U8CString;

// The XML handles free nothing: each parsed document is owned here.
using OwnedDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

OwnedDocument Own(const Vqe::XmlDocument& document) { return OwnedDocument(document.getDoc(), &xmlFreeDoc); }

std::string OutputFolder(const TransformContext& context)
{
    return context.m_strOutputFolderAtStart.IsEmpty() ? context.m_strOutputFolder.str()
                                                      : context.m_strOutputFolderAtStart.str();
}

std::string BoDsFolder(const TransformContext& context)
{
    if (context.m_strIniFilePath.IsEmpty())
        return std::string();
    return OptionIniReader::GetIniValue(context.m_strIniFilePath, "COMMON", "OUTPUT_FOLDER_BO_DS").str();
}

std::vector<std::string> OutputRoots(const TransformContext& context)
{
    std::vector<std::string> roots = {context.m_strOutputFolder.str(), context.m_strOutputFolderAtStart.str()};
    const std::string boDs = BoDsFolder(context);
    if (!boDs.empty())
        roots.push_back((fs::path(boDs) / "BO-DS").string());
    return roots;
}

// Where a file name of the rules may go; refused names are traced and give
// false.
bool Allowed(const std::string& function, const std::string& path, const std::vector<std::string>& roots)
{
    if (!files::IsBelowRoots(path, roots)) {
        CLogWrapper::WriteTraceF("\nTranslator> %s: \"%s\" is outside the output folder; nothing is written",
                                 function.c_str(), path.c_str());
        return false;
    }
    return true;
}

bool MakeFolderOf(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    return !ec;
}

// The opening of each writer of the rules: a target outside the output
// roots is refused (traced, false); else its folder is made and a file to
// be made new is traced. roots: the roots the final write is held to.
bool PreparedTarget(const char* function, const std::string& target, bool create, const TransformContext& context,
                    std::vector<std::string>& roots)
{
    roots = OutputRoots(context);
    if (!Allowed(function, target, roots))
        return false;
    MakeFolderOf(target);
    if (create)
        CLogWrapper::WriteTraceF("\nCreating file (%s)...", target.c_str());
    return true;
}

bool SymbolRewriteDue(TransformContext& context)
{
    if (text::SourceSide(context).type != VQDB_DB_4GL_PROGRESS || text::TargetSide(context).type != VQDB_DB_JAVA)
        return false;
    return files::IsOn(text::SourceOption(context, "HANDLE_REPLACE_SYMBOLS").str());
}

// A pair read as a number: blanks skipped, digits until the first other
// character, 0 without a digit.
unsigned char PairByte(const std::string& pair)
{
    size_t i = 0;
    while (i < pair.size() && std::isspace(static_cast<unsigned char>(pair[i])))
        ++i;
    unsigned value = 0;
    for (; i < pair.size() && Vqe::HexDigitValue(pair[i]) >= 0; ++i)
        value = value * 16 + static_cast<unsigned>(Vqe::HexDigitValue(pair[i]));
    return static_cast<unsigned char>(value);
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

Vqe::U8CString Extensions::WriteText2File(const Vqe::U8CString& text, const Vqe::U8CString& fileNameIn,
                                          const Vqe::U8CString& separator, const Vqe::U8CString& mode)
{
    std::string fileName = fileNameIn.str();
    for (char& c : fileName)
        if (c == '\\')
            c = '/';
    const bool create = mode.str() == "1";
    std::string target = OutputFolder(m_context) + "/" + fileName;
    const std::string boDs = BoDsFolder(m_context);
    if (!boDs.empty()) {
        // At the first folder part "BO-DS", whatever its case.
        size_t start = 0;
        while (start < fileName.size()) {
            const size_t end = std::min(fileName.find('/', start), fileName.size());
            if (end > start) {
                if (Vqe::AsciiUpper(fileName.substr(start, end - start)) == "BO-DS") {
                    target = boDs + "/BO-DS/" + (end < fileName.size() ? fileName.substr(end + 1) : std::string());
                    break;
                }
            }
            start = end + 1;
        }
    }
    std::vector<std::string> roots;
    if (!PreparedTarget("WriteText2File", target, create, m_context, roots))
        return Text();
    std::string content = text.str();
    std::string existing;
    if (!create && fs::is_regular_file(target) && files::ReadBytes(target, existing) && !existing.empty())
        content = files::DropLastCharacters(existing, files::CharacterCount(separator.str())) + text.str() +
                  separator.str();
    if (SymbolRewriteDue(m_context))
        VQDB::HandleMorvaneReplaceSymbols(content);
    if (create)
        content = GenerateVersionTimestampComment(Text(fileName.c_str()), Vqe::Path::GetExtension(Text(fileName.c_str()), true))
                      .str() +
                  content;
    if (!files::WriteBelow(target, content, roots)) {
        if (create)
            CLogWrapper::WriteTraceF("FAILED\n");
        return Text();
    }
    if (create)
        CLogWrapper::WriteTraceF("OK\n");
    SaveTargetItem(Text(target.c_str()));
    return Text();
}

Vqe::U8CString Extensions::WriteXmlFile(const Vqe::U8CString& xml, const Vqe::U8CString& fileName,
                                        const Vqe::U8CString& xpath, const Vqe::U8CString& mode)
{
    const bool create = mode.str() == "1";
    const std::string target = OutputFolder(m_context) + "/" + fileName.str();
    std::vector<std::string> roots;
    if (!PreparedTarget("WriteXmlFile", target, create, m_context, roots))
        return Text();
    std::string content = xml.str();
    if (fs::is_regular_file(target)) {
        if (create) {
            RemoveGuardedFile(target, m_context);
        } else {
            Vqe::XmlDocument existing = Vqe::XmlDocument::createDocument(Vqe::u8string(target));
            const OwnedDocument ownedExisting = Own(existing);
            if (existing.isNull()) {
                // The file may hold what earlier objects wrote: it stays.
                CLogWrapper::WriteTraceF("\nTranslator> WriteXmlFile: \"%s\" does not parse; it is left as it is",
                                         target.c_str());
                return Text();
            }
            Vqe::XmlDocument added = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(content));
            const OwnedDocument ownedAdded = Own(added);
            if (!added.isNull()) {
                Vqe::XmlNode at = Vqe::XmlNode(reinterpret_cast<xmlNodePtr>(existing.getDoc()))
                                      .selectNode(Vqe::u8string(xpath.str()));
                if (!at.isNull())
                    for (xmlNodePtr child = added.getDoc()->children; child; child = child->next)
                        if (child->type != XML_DTD_NODE)
                            xmlAddChild(at.getNode(), xmlDocCopyNode(child, existing.getDoc(), 1));
            }
            content = Vqe::XmlDocument::save(existing, false, true).c_str();
        }
    }
    if (SymbolRewriteDue(m_context))
        VQDB::HandleMorvaneReplaceSymbols(content);
    if (create)
        content = GenerateVersionTimestampComment(fileName, Vqe::Path::GetExtension(fileName, true)).str() + content;
    // The plain XML writer: Latin-1 text made UTF-8, then parsed, and
    // written only when it parses.
    if (!VQDB::IsValidUTF8(content))
        content = files::Latin1ToUtf8(content);
    Vqe::XmlDocument document = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(content));
    const OwnedDocument ownedDocument = Own(document);
    if (document.isNull())
        return Text();
    if (files::WriteBelow(target, Vqe::XmlDocument::save(document, true, false).c_str(), roots))
        SaveTargetItem(Text(target.c_str()));
    return Text();
}

Vqe::U8CString Extensions::WriteXml2File(Vqe::XmlNodeSet nodes, const Vqe::U8CString& fileName,
                                         const Vqe::U8CString& xpath, const Vqe::U8CString& mode)
{
    WriteXmlFile(Xml2String(nodes), fileName, xpath, mode);
    return Text();
}

Vqe::U8CString Extensions::WriteHexStrToFile(const Vqe::U8CString& hex, const Vqe::U8CString& fileName,
                                             const Vqe::U8CString& separator, const Vqe::U8CString& mode)
{
    const bool create = mode.str() == "1";
    const bool bare = mode.str() == "2";
    const std::string target = OutputFolder(m_context) + "/" + fileName.str();
    std::vector<std::string> roots;
    if (!PreparedTarget("WriteHexStrToFile", target, create, m_context, roots))
        return Text();
    // The old content stays on disk until the new file is complete.
    std::string bytes;
    if (!create && !bare && fs::is_regular_file(target))
        files::ReadBytes(target, bytes);
    std::string digits = Trimmed(hex.str());
    if (bare)
        digits = digits.size() > 8 ? digits.substr(8) : std::string();
    const bool addSeparator = !bytes.empty();
    if (addSeparator)
        bytes.resize(bytes.size() > separator.str().size() ? bytes.size() - separator.str().size() : 0);
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(PairByte(digits.substr(i, 2)));
    if (addSeparator)
        bytes += separator.str();
    if (create) {
        const Text header = GenerateVersionTimestampComment(fileName, Vqe::Path::GetExtension(fileName, true));
        bytes = header.str() + bytes;
    }
    errno = 0;
    if (!files::WriteBelow(target, bytes, roots)) {
        if (create)
            CLogWrapper::WriteTraceF("FAILED %lu.\n", static_cast<unsigned long>(errno));
        return Text();
    }
    if (create)
        CLogWrapper::WriteTraceF("OK\n");
    SaveTargetItem(Text(target.c_str()));
    return Text();
}

Vqe::U8CString Extensions::GetPathFromStr(const Vqe::U8CString& path)
{
    const std::string p = path.str();
    const size_t at = p.rfind('\\');
    return at == std::string::npos ? Text() : Text(p.substr(0, at + 1).c_str());
}

Vqe::U8CString Extensions::GetFileFromStr(const Vqe::U8CString& path)
{
    std::string p = path.str();
    for (char& c : p)
        if (c == '/')
            c = '\\';
    const size_t slash = p.rfind('\\');
    if (slash != std::string::npos)
        p = p.substr(slash + 1);
    const size_t dot = p.rfind('.');
    if (dot != std::string::npos)
        p = p.substr(0, dot);
    return Text(p.c_str());
}

Vqe::U8CString Extensions::GetFileExtension(const Vqe::U8CString& fileName)
{
    const std::string p = fileName.str();
    const size_t dot = p.rfind('.');
    return dot == std::string::npos ? fileName : Text(p.substr(dot + 1).c_str());
}

Vqe::U8CString Extensions::GetAbsPathStr(const Vqe::U8CString& path)
{
    try {
        return Vqe::Path::GetFullPath(path, Text());
    } catch (const std::exception&) {
        return Text();
    }
}

double Extensions::RemoveFile(const Vqe::U8CString& path)
{
    std::vector<std::string> roots = OutputRoots(m_context);
    roots.push_back(m_context.m_strRunFolder.str());
    if (!files::IsBelowRoots(path.str(), roots)) {
        CLogWrapper::WriteTraceF("\nTranslator> RemoveFile: \"%s\" is outside the output and run folders; it stays",
                                 path.c_str());
        return 0;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path.str(), ec)))
        return 0;
    return ::unlink(path.c_str()) == 0 ? 1 : 0;
}

bool Extensions::IsFileExists(const Vqe::U8CString& folder, const Vqe::U8CString& fileName)
{
    try {
        const Text input = m_context.m_strInputFolder;
        const Text base = folder.IsEmpty() ? Vqe::Path::GetFullPath(input, Text()) : Vqe::Path::GetFullPath(folder, input);
        const fs::path full(Vqe::Path::GetFullPath(fileName, base).str());
        return !files::ListFiles(full.parent_path().string(), full.filename().string()).empty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace xsltwrap
