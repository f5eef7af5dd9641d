// The working files of development mode: names, the XML and SQL dump of a
// tree, and the renaming of a view-model conversion's files after its run.
#include "plugin/VQDBSQLTranslator.h"

#include <libxml/xmlsave.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "runtime/logging/LogWrapper.h"

namespace {

// The text after the last dot of the file name, without the dot: "a.tar.gz" gives "gz". A name
// without a dot, or whose only dot comes first as in ".profile", gives an empty string, which the
// callers take as no extension to add.
std::string ExtensionOf(const Vqe::U8CString& path)
{
    std::string name = std::filesystem::path(path.str()).filename().string();
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// An absent set, an option that cannot be read and an option set to an empty text all come back as
// "", so callers can only compare with the value they look for. Only the absent set is logged
// here.
std::string OptionText(IVQDBOptionSet* set, const char* name)
{
    Vqe::U8CString value;
    if (!set) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", "null");
        return std::string();
    }
    if (!CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, name, value))
        return std::string();
    return value.str();
}

// The query name ends up as a file name below the development folder: a
// name with ".." or a leading "/" must not take the dumps elsewhere.
std::string SafeFilePart(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += c == '/' ? '_' : c;
    // The search starts again from the beginning after each replacement, and the text gets one
    // character shorter each time, so the loop ends with no ".." left. "a/../b" is "a_.._b" here
    // and becomes "a___b".
    size_t at;
    while ((at = out.find("..")) != std::string::npos)
        out.replace(at, 2, "_");
    return out;
}

// The first character is cut as a whole UTF-8 character, which may take several bytes, and the
// rest is appended from its byte length on. An empty token returns early because it has no first
// character.
std::string UpperFirst(const std::string& token)
{
    if (token.empty())
        return token;
    Vqe::U8CString first(std::string(Vqe::U8CString(token).GetUTF8At(0)));
    std::string upper = first.str();
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper + token.substr(first.str().size());
}

} // namespace

Vqe::U8CString CVQDBSQLTranslator::GetDbFileNamePart(const std::shared_ptr<IVQDBDatabaseInfo>& info)
{
    // Catalogue rows hold no version of their own: the numbers are those of
    // the database's record, so that "Oracle 12.1" names a dump.
    const DB_VERSION_INFO record = GetDbInfo(info);
    const DB_INFO& row = GetDbInfo(record);
    std::string part = row.fullName.str();
    // The version is left out only when both numbers are -1; 12 and 1 add " 12.1" to the name.
    if (!(record.majorVersion == -1 && record.minorVersion == -1)) {
        char version[64];
        std::snprintf(version, sizeof version, " %lld.%lld", static_cast<long long>(record.majorVersion),
                      static_cast<long long>(record.minorVersion));
        part += version;
    }
    return part;
}

// Builds the path of a dump without its extension, such as "<folder>/translator/q Oracle 12.1 -
// JAVA #00000 Input". The query name is made fit for a file name first; only development mode
// changes it further.
Vqe::U8CString CVQDBSQLTranslator::GetFileName(std::int64_t stage, const char* suffix) const
{
    Vqe::U8CString source = GetDbFileNamePart(spSourceInfo);
    Vqe::U8CString target = GetDbFileNamePart(spTargetInfo);
    Vqe::U8CString name = SafeFilePart(strQueryName.str());
    if (bDevelopmentMode) {
        // The compared texts include the version, so these names match only records that carry
        // none.
        if (target.CollateNoCase("JAVA") == 0) {
            if (source.CollateNoCase("PROGRESS 4GL") == 0 || source.CollateNoCase("PASCAL") == 0 ||
                source.CollateNoCase("PASCAL FRM") == 0 || source.CollateNoCase("Oracle") == 0) {
                if (OptionText(spSourceInfo.get(), "ENABLE_CAMEL_CASE") == "1")
                    NormalizeJavaFileName(name);
            }
        } else {
            DB_VERSION_INFO s = GetDbInfo(std::static_pointer_cast<IVQDBDatabaseInfo>(spSourceInfo));
            DB_VERSION_INFO t = GetDbInfo(std::static_pointer_cast<IVQDBDatabaseInfo>(spTargetInfo));
            // The extension joins the name here, so that objects of one name from files with
            // different extensions get separate dumps: "main" from "main.srw" becomes "main_srw".
            if (s.dbmsType == VQDB_DB_PBScripts && t.dbmsType != VQDB_DB_JAVA && t.dbmsType != VQDB_DB_PBScripts) {
                std::string extension = ExtensionOf(strConvertingFilePath);
                if (!extension.empty())
                    name += "_" + extension;
            }
        }
    }
    std::string number(32, '\0');
    // snprintf returns the length without the terminator, and resize cuts the buffer to it. Stage
    // 2 with a start number of 3 gives "00005"; the padding keeps the files in stage order when
    // sorted by name.
    number.resize(static_cast<size_t>(std::snprintf(number.data(), number.size(), "%05lld",
                                                    static_cast<long long>(stage + nStartStageNumber))));
    return strDevelopmentFolder.str() + "/translator/" + name.str() + " " + source.str() + " - " + target.str() +
           " #" + number + " " + (suffix ? suffix : "");
}

std::filesystem::path CVQDBSQLTranslator::XmlSourceFilePath() const
{
    // The extension is appended as text: the name may hold a dot of its own, as in "12.1", and
    // replacing the extension there would cut off everything after it.
    return std::filesystem::path(GetFileName(0, "Input").str() + ".xml");
}

std::filesystem::path CVQDBSQLTranslator::XmlTargetFilePath() const
{
    // The start number is added to 99 as well, so the output keeps its distance from the input's
    // 0.
    return std::filesystem::path(GetFileName(99, "Output").str() + ".xml");
}

Vqe::U8CString CVQDBSQLTranslator::get_XmlSourceFileName() { return XmlSourceFilePath().string(); }
Vqe::U8CString CVQDBSQLTranslator::get_XmlTargetFileName() { return XmlTargetFilePath().string(); }

// Writes two files for one tree: the markup as .xml and the text of its nodes as .sql. A null
// document writes nothing and still returns 0.
int CVQDBSQLTranslator::Save(Vqe::XmlDocument doc, const std::filesystem::path& base)
{
    xmlDocPtr d = doc.getDoc();
    if (!d)
        return 0;
    std::string xml;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL)) {
        xmlSaveDoc(save, d);
        // Closing flushes the pending output into the buffer, so it must come before the content
        // is read.
        xmlSaveClose(save);
        xml.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<size_t>(xmlBufferLength(buffer)));
    }
    xmlBufferFree(buffer);
    std::string sql;
    if (xmlNodePtr root = xmlDocGetRootElement(d)) {
        // The content is the text of all nodes below the root joined in document order. It is an
        // allocated copy, to be released with xmlFree.
        xmlChar* content = xmlNodeGetContent(root);
        if (content) {
            sql = reinterpret_cast<const char*>(content);
            xmlFree(content);
        }
    }
    saveFileFromString(base.string() + ".xml", xml);
    saveFileFromString(base.string() + ".sql", sql);
    return 0;
}

bool CVQDBSQLTranslator::saveFileFromString(const std::filesystem::path& path, const Vqe::U8CString& text)
{
    // The path is noted before the write, and only while recording is on; tryRenameTranslatorFiles
    // works from this list.
    if (bRecordWorkingFiles)
        dqWorkingFiles.push_back(path.string());
    // Failures to create the folder or open the file are not reported: the result is true in
    // either case.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(text.c_str(), static_cast<std::streamsize>(text.GetLengthBytes()));
    return true;
}

// Turns the file part into camel case in place, first at underscores, then at hyphens:
// "my_first-name-2x" becomes "myFirst-name-2x" and then "myFirstName_2x".
void CVQDBSQLTranslator::NormalizeJavaFileName(Vqe::U8CString& text) const
{
    std::string whole = text.str();
    size_t slash = whole.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : whole.substr(0, slash);
    std::string file = slash == std::string::npos ? whole : whole.substr(slash + 1);

    // Empty tokens are dropped, so doubled or leading separators vanish and token[0] below always
    // exists.
    auto split = [](const std::string& s, char at) {
        std::vector<std::string> tokens;
        std::string current;
        for (char c : s) {
            if (c == at) {
                if (!current.empty())
                    tokens.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.empty())
            tokens.push_back(current);
        return tokens;
    };
    std::string first;
    bool firstToken = true;
    for (const auto& token : split(file, '_')) {
        first += firstToken ? token : UpperFirst(token);
        firstToken = false;
    }
    std::string second;
    bool wordSeen = false;
    for (const auto& token : split(first, '-')) {
        // A token starting with a digit keeps an underscore before it and does not count as the
        // first word: "1-ab-cd" gives "_1abCd".
        if (std::isdigit(static_cast<unsigned char>(token[0]))) {
            second += "_" + token;
        } else if (!wordSeen) {
            second += token;
            wordSeen = true;
        } else {
            second += UpperFirst(token);
        }
    }
    text = parent.empty() ? second : parent + "/" + second;
}

void CVQDBSQLTranslator::tryRenameTranslatorFiles()
{
    if (dqWorkingFiles.empty() || !bRecordWorkingFiles)
        return;
    // When the object is not found this stays null, OptionText returns "" and the files keep their
    // names.
    IVQDBOptionSet* object = nullptr;
    if (spSourceInfo) {
        std::shared_ptr<IVQDBObjectInfo> found;
        if (spSourceInfo->get_ObjectId(context.m_nObjectId, found) >= 0)
            object = found.get();
        std::string ext = OptionText(object, "TargetExt");
        if (Vqe::U8CString(ext).CollateNoCase("ViewModel") != 0)
            return;
        // Query "Order", converted file "order.cs" and option "ViewModel" give
        // "Order_csViewModel".
        std::string newName = strQueryName.str();
        std::string extension = ExtensionOf(strConvertingFilePath);
        if (!extension.empty())
            newName += "_" + extension;
        newName += ext;
        for (const auto& recorded : dqWorkingFiles) {
            std::string path = recorded.str();
            std::string file = std::filesystem::path(path).filename().string();
            // What remains keeps its trailing slash, so the new name can be appended directly.
            std::string folder = path;
            for (size_t at = folder.find(file); !file.empty() && at != std::string::npos; at = folder.find(file))
                folder.erase(at, file.size());
            std::string renamed = file;
            const std::string query = strQueryName.str();
            // The new name contains the query name itself, so the search resumes behind the
            // inserted text; otherwise it would find the same match forever. An empty query would
            // match everywhere and is skipped.
            for (size_t at = renamed.find(query); !query.empty() && at != std::string::npos;
                 at = renamed.find(query, at + newName.size()))
                renamed.replace(at, query.size(), newName);
            std::rename(path.c_str(), (folder + renamed).c_str());
        }
    }
}
