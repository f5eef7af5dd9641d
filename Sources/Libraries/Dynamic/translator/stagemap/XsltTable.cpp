// Reading of the stage map and of the rule conditions.
#include "stagemap/XsltTable.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "dbms/DbInfoAccessors.h"
#include "dbms/vqdbDbNames.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RuleDigests.h"
#include "runtime/rules/RulesFolder.h"
#include "runtime/rules/StylesheetLoader.h"
#include "buffers/VQException.h"

namespace {

std::string Attribute(VQXMLNode* node, const char* name)
{
    const char* value = node->GetAttributeValue(name);
    return value ? std::string(value) : std::string();
}

// Leading decimal digits count ("7x" is 7); anything else is 0.
std::int32_t ReadId(const std::string& text)
{
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Archive mode keeps a plain rule only when its archive is there and not
// marked unused; per-DBMS rules are looked for when they are prepared.
bool Admitted(const VQDB_XSLT_MAP_INFO& entry, bool archiveMode)
{
    if (!archiveMode || entry.bDatabaseXslt)
        return true;
    bool unused = false;
    if (LoadXSLTFromFileEx(unused, entry.strPath.str()) < 0)
        return false;
    return !unused;
}

} // namespace

// Why a text is not well-formed XML, or "": libxml2 reads it strictly
// (encoding included), so a file cut short or with a byte changed into one
// that is no UTF-8 is told by its line, where a lenient reader would take
// what it could.
std::string NotWellFormedXml(const std::string& text, const char* name, int options)
{
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), name, "UTF-8",
                                  options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc) {
        xmlFreeDoc(doc);
        return {};
    }
    std::string why = "it is not well-formed XML";
    if (const xmlError* error = xmlGetLastError(); error && error->message) {
        std::string message = error->message;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        why += " (line " + std::to_string(error->line) + ": " + message + ")";
    }
    return why + "; it is cut short or damaged";
}

VQDB_XSLT_MAP_INFO VQDB_XSLT_MAP_INFO::GetDBInfo(std::uint64_t index) const
{
    const DB_INFO& row = GetDbIndexInfo(index);
    std::string full = row.fullName.str();
    std::string full_ = ReplaceAll(full, " ", "_");
    VQDB_XSLT_MAP_INFO entry;
    entry.nId = static_cast<std::int32_t>(static_cast<std::uint32_t>(nId) + static_cast<std::uint32_t>(index));
    entry.strType = strType;
    entry.strName = "CRS_DB_" + strName.str() + full_;
    std::string path = ReplaceAll(strPath.str(), "@database@", full) + full;
    if (isCRSmode())
        path += ".crs";
    entry.strPath = path;
    entry.expCondition = Exp(expCondition, false);
    entry.nReserved = -1;
    entry.bDatabaseXslt = false;
    return entry;
}

int CXsltMap::Add(const VQDB_XSLT_MAP_INFO& entry)
{
    if (!Admitted(entry, isCRSmode()))
        return -1;
    items.push_back(entry);
    items.back().expCondition = Exp(entry.expCondition, false);
    return static_cast<int>(items.size());
}

CGlobalXsltMap::CGlobalXsltMap()
{
    Init();
}

CGlobalXsltMap::CGlobalXsltMap(FromText, const Vqe::U8CString& text)
{
    archiveMode = isCRSmode();
    GetXSLTMap(text);
}

void CGlobalXsltMap::Init()
{
    archiveMode = isCRSmode();
    Vqe::U8CString text;
    const std::string folder = GetPathOfExe() + "/" + GetRulesFolder();
    const std::string where = archiveMode ? GetPathOfExe() + "/crs/crs.dat" : folder + "/.dat/rules.dat";
    if (LoadXMLFromFile(text, archiveMode ? "crs.dat" : ".dat/rules.dat") < 0) {
        std::error_code error;
        if (archiveMode && !std::filesystem::exists(where, error))
            strFault = "the rule set is not installed: neither the rules folder " + folder +
                       " nor the rule archives' stage map " + where + " is there";
        else if (!std::filesystem::exists(where, error))
            strFault = "the rule set's stage map " + where + " is missing";
        else
            strFault = "the rule set's stage map " + where +
                       " cannot be read: it is empty, unreadable or an archive that does not unpack (a damaged or "
                       "foreign header, or a cut or changed payload)";
        return;
    }
    if (const std::string fault = NotWellFormedXml(text.str(), "rules.dat", 0); !fault.empty()) {
        strFault = "the rule set's stage map " + where + " cannot be used: " + fault;
        return;
    }
    ReadDocument(text.str());
    if (strFault = DigestFault(archiveMode ? GetPathOfExe() + "/crs" : folder, where); !strFault.empty())
        return;
    if (stages.empty())
        strFault = "the rule set's stage map " + where + " cannot be used: it names no stage";
}

namespace {

bool ReadWhole(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // Read in blocks: a byte at a time through a stream iterator, a debug
    // build under the sanitizers spent more on reading the rule files for
    // their digests than on hashing them.
    std::ifstream in(path, std::ios::binary);
    bytes.clear();
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<size_t>(in.gcount()));
    return !in.bad();
}

} // namespace

// An installed rule set carries the digest list the build wrote; a map that
// names one (its root's "digests") must find it, and a list that is there
// holds whether the map names it or not, so that one changed byte of the
// map cannot take the set out of the check. A rule set without either (one
// being written, the small sets of the tests) is read as it stands.
std::string CGlobalXsltMap::DigestFault(const std::string& folder, const std::string& where)
{
    const std::string name = strDigestList.empty() ? Vqe::Rules::DigestListName(archiveMode) : strDigestList;
    // The list lies in the rules folder: the map names it by a path below it.
    for (const auto& part : std::filesystem::path(name))
        if (part == ".." || std::filesystem::path(name).is_absolute())
            return "the rule set's stage map " + where + " cannot be used: it names its digest list (" + name +
                   ") outside the rules folder";
    const std::string list = folder + "/" + name;
    std::string text;
    if (!ReadWhole(list, text)) {
        std::error_code error;
        if (strDigestList.empty() && !std::filesystem::exists(list, error))
            return {};
        return "the rule set's digest list " + list + ", which its stage map " + where +
               " names, is missing or unreadable";
    }
    Vqe::Rules::DigestList read = Vqe::Rules::ReadDigestList(text);
    if (!read.fault.empty())
        return "the rule set's digest list " + list + " cannot be used: " + read.fault + "; it is damaged";
    digests = std::move(read);
    digestFolder = folder;
    digestListPath = list;
    // The loaders take the map by its name or, failing that, by its name
    // with "_" appended: the digest is of the file they read.
    std::string relative = archiveMode ? "crs.dat" : ".dat/rules.dat";
    std::error_code error;
    if (!std::filesystem::is_regular_file(where, error))
        relative += "_";
    return StageDigestFault(relative);
}

std::string CGlobalXsltMap::StageDigestFault(const std::string& relative) const
{
    if (!digests)
        return {};
    std::string bytes;
    const std::string path = digestFolder + "/" + relative;
    if (!ReadWhole(path, bytes))
        return "the rule set's file " + path + " cannot be read for its digest";
    const bool map = relative.rfind(archiveMode ? "crs.dat" : ".dat/rules.dat", 0) == 0;
    std::string fault =
        Vqe::Rules::DigestFault(*digests, relative, (map ? "the rule set's stage map " : "the rule set's stage ") + path,
                                bytes);
    if (!fault.empty())
        fault += " (" + digestListPath + ")";
    return fault;
}

void CGlobalXsltMap::GetXSLTMap(const Vqe::U8CString& text)
{
    ReadDocument(text.str());
}

void CGlobalXsltMap::ReadDocument(const std::string& text)
{
    reader.Open(text.data(), static_cast<int>(text.size()));
    if (!reader.HasDocument()) {
        CLogWrapper::WriteTrace("\nTranslator: the stage map is not well-formed XML; no rule will run.\n");
        return;
    }
    reader.ClearConditions();
    reader.SetCondition("XSLTMap", &CGlobalXsltMap::PathCallback, this);
    reader.Parse();
    GetStages();
}

void CGlobalXsltMap::GetStages()
{
    reader.ClearConditions();
    reader.SetCondition("Stage", &CGlobalXsltMap::StageCallback, this);
    reader.Parse();
}

void CGlobalXsltMap::GetXSLTs(VQXMLNode* node)
{
    reader.ClearConditions();
    reader.SetCondition("XSLT", &CGlobalXsltMap::XSLTCallback, this);
    reader.SetCondition("DATABASE_XSLT", &CGlobalXsltMap::DBXSLTCallback, this);
    reader.Parse(node);
}

int CGlobalXsltMap::Add(const VQDB_XSLT_MAP_INFO& entry)
{
    if (stages.empty())
        return -1;
    return stages.back().xslts.Add(entry);
}

void CGlobalXsltMap::PathCallback(VQXMLNode* node, void* map)
{
    static_cast<CGlobalXsltMap*>(map)->strPath = Attribute(node, "path");
    static_cast<CGlobalXsltMap*>(map)->strDigestList = Attribute(node, "digests");
}

void CGlobalXsltMap::StageCallback(VQXMLNode* node, void* map) { static_cast<CGlobalXsltMap*>(map)->GetStage(node); }
void CGlobalXsltMap::XSLTCallback(VQXMLNode* node, void* map) { static_cast<CGlobalXsltMap*>(map)->GetXSLT(node); }
void CGlobalXsltMap::DBXSLTCallback(VQXMLNode* node, void* map) { static_cast<CGlobalXsltMap*>(map)->GetDBXSLT(node); }

void CGlobalXsltMap::GetStage(VQXMLNode* node)
{
    VQDB_STAGE_INFO stage;
    stage.strName = Attribute(node, "name");
    stage.strCondition = Attribute(node, "condition");
    stages.push_back(std::move(stage));
    GetXSLTs(node);
    reader.ClearConditions();
    reader.SetCondition("Stage", &CGlobalXsltMap::StageCallback, this);
}

void CGlobalXsltMap::GetXSLT(VQXMLNode* node)
{
    VQDB_XSLT_MAP_INFO entry;
    entry.nId = ReadId(Attribute(node, "id"));
    entry.strType = archiveMode ? std::string() : Attribute(node, "type");
    entry.strPath = Attribute(node, "path");
    if (node->GetAttributeValue("name"))
        entry.strName = "IDR_XSLT_" + Attribute(node, "name");
    const char* text = node->GetText();
    Load(text ? text : "", entry.expCondition);
    Add(entry);
}

void CGlobalXsltMap::GetDBXSLT(VQXMLNode* node)
{
    VQDB_XSLT_MAP_INFO entry;
    entry.bDatabaseXslt = true;
    entry.nId = ReadId(Attribute(node, "id"));
    entry.strType = archiveMode ? std::string() : Attribute(node, "type");
    entry.strName = Attribute(node, "name");
    entry.strPath = Attribute(node, "path");
    entry.strDirection = Attribute(node, "direction");
    if (node->GetAttributeValue("developMode"))
        entry.expCondition = Exp(Exp::OPER_NONE);
    const char* text = node->GetText();
    if (text && *text)
        Load(text, entry.expCondition);
    Add(entry);
}

// ---- the tokenizer ----

// ---- the condition reader ----

namespace {

const VQToken& Take(TokenIterator& position, TokenIterator end)
{
    if (position == end)
        throw std::runtime_error("the condition ends too soon");
    return *position++;
}

bool At(TokenIterator position, TokenIterator end, const char* text)
{
    return position != end && position->text == text;
}

} // namespace

Ver GetVer(TokenIterator& position, TokenIterator end)
{
    Take(position, end); // "Ver", by position
    Take(position, end); // "("
    if (At(position, end, ")")) {
        ++position;
        return Ver(Ver::kAnyType, Ver::kAnySubType, "*-*", false);
    }
    std::int64_t type = VQDB::NamesHelper::getInstance().GetDBType(Take(position, end).text.c_str());
    std::int64_t subType = Ver::kAnySubType;
    std::string range = "*-*";
    if (At(position, end, ",")) {
        ++position;
        if (Take(position, end).text == "VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE")
            subType = 1;
        if (At(position, end, ",")) {
            ++position;
            range = Take(position, end).text;
        }
    }
    Take(position, end); // ")"
    return Ver(type, subType, range, false);
}

Exp GetExp(TokenIterator& position, TokenIterator end, bool termOnly)
{
    if (position == end)
        throw std::runtime_error("the condition ends too soon");
    Exp term(Exp::OPER_NONE);
    const VQToken& first = *position;
    if (first.text == "!") {
        ++position;
        term = !GetExp(position, end, true);
    } else if (first.text == "(") {
        ++position;
        term = GetExp(position, end, false);
        if (!At(position, end, ")"))
            throw std::runtime_error("a group is not closed");
        ++position;
    } else if (first.text == "Exp") {
        ++position;
        Take(position, end); // "("
        Ver source = GetVer(position, end);
        Take(position, end); // ","
        Ver target = GetVer(position, end);
        if (At(position, end, ",")) {
            ++position;
            Take(position, end); // the word: read, no effect
        }
        Take(position, end); // ")"
        term = Exp(source, target);
    } else if (first.text == ")") {
        // "()": never true, the ")" is left to the enclosing group.
        return Exp(Exp::OPER_NONE);
    } else {
        throw std::runtime_error("unexpected token '" + first.text + "'");
    }
    if (termOnly)
        return term;
    if (At(position, end, "||")) {
        ++position;
        return term || GetExp(position, end, false);
    }
    if (At(position, end, "&&")) {
        ++position;
        return term && GetExp(position, end, false);
    }
    return term;
}

int Load(const Vqe::U8CString& text, Exp& condition)
{
    // The core's tokenizer of the cache-query language, with the words of
    // the conditions.
    VQParser parser;
    parser.m_keywords = {"Exp", "Ver"};
    parser.m_operators = {"||", "!", "&&"};
    parser.m_delimiters = {' ', '\n', '\t'};
    parser.SetSigns();
    // A condition that cannot be read does not hold the rule back.
    auto NotRead = [&](const char* why) {
        CLogWrapper::WriteTraceF("\nTranslator: rule condition [%s] is not read (%s); the rule is always selected.\n",
                                 text.c_str(), why);
        condition = Exp(Exp::OPER_TRUE);
    };
    try {
        std::vector<VQToken> tokens = parser.Parse(text.str());
        if (tokens.empty()) {
            condition = Exp(Exp::OPER_TRUE);
            return 1;
        }
        TokenIterator position = tokens.begin();
        Exp read = GetExp(position, tokens.cend(), false);
        if (position != tokens.cend())
            throw std::runtime_error("unexpected token '" + position->text + "'");
        condition = read;
    } catch (Vqe::VQException* e) {
        const std::unique_ptr<Vqe::VQException> owned(e);
        NotRead(owned->ErrMsg());
    } catch (const std::exception& e) {
        NotRead(e.what());
    }
    return 1;
}

bool Check(const Exp& condition, const std::shared_ptr<IVQDBDatabaseInfo>& source,
           const std::shared_ptr<IVQDBDatabaseInfo>& target, bool developmentMode)
{
    DB_VERSION_INFO s = GetDbInfo(source);
    DB_VERSION_INFO t = GetDbInfo(target);
    return condition.IsValid(s.dbmsType, s.dbmsSubType, s.majorVersion, s.minorVersion, t.dbmsType, t.dbmsSubType,
                             t.majorVersion, t.minorVersion, developmentMode);
}

bool GetStrFromFile(const char* name, std::string& text)
{
    std::string file(name);
    if (LoadXSLTFromFile(text, file) < 0) {
        CLogWrapper::WriteTraceF("\nFile doesn't exist: %s", file.c_str());
        return false;
    }
    return true;
}

void ValidateXsltTables(CGlobalXsltMap&) {}
