// The conversion flow: parsing the source, translating the tree, reading
// the target back, the XML copy for a parent run, and the step times.
#include "plugin/VQDBSQLConverter.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/parser.h>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "encoding/PackedText.h"
#include "encoding/VQDBTextConversion.h"
#include "files/WholeFile.h"
#include "plugin/LongInserts.h"
#include "plugin/ScriptBatches.h"
#include "sqlcheck/ScriptGate.h"
#include "plugin/ScriptPlacement.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "strings/AsciiCase.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"

#include <libxml/tree.h>

namespace {

// Milliseconds since `start`, on the monotonic clock.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string TextOption(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* name)
{
    Vqe::U8CString value;
    if (info)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(info.get(), name, value);
    return value.str();
}

// The value of an option of the run's settings, the options the rules read
// as their $Options (Option elements of a section and a name); empty where
// there is none.
std::string SettingsOption(const std::string& settings, const char* section, const char* name)
{
    if (settings.empty())
        return {};
    xmlDocPtr doc = xmlReadMemory(settings.data(), static_cast<int>(settings.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return {};
    std::string value;
    const auto attribute = [](xmlNodePtr node, const char* which) {
        xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(which));
        std::string read = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        return read;
    };
    std::vector<xmlNodePtr> pending = {xmlDocGetRootElement(doc)};
    while (!pending.empty() && value.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>("Option")) &&
                attribute(node, "section") == section && attribute(node, "name") == name) {
                value = attribute(node, "value");
                break;
            }
            if (node->children)
                pending.push_back(node->children);
        }
    }
    xmlFreeDoc(doc);
    return value;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Writes the bytes into the file through a temporary file beside it, so that
// a parent run never reads half a tree; false, with errno, on failure.
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The file gets the permissions a plainly created one would have, but
    // no other user may change what a later step reads.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask & ~Vqe::kOthersWrite);
    const bool ok = written == bytes.size() && ::close(fd) == 0;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        if (written != bytes.size())
            ::close(fd);
        std::remove(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

void AppendCharacters(void* text, const xmlChar* bytes, int length)
{
    static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// The text of the translated tree (its text and CDATA in document order, as
// the content of the whole document), read from its XML in one pass: a
// script's tree is some hundreds of bytes per byte of its text, and
// building it a second time only to read its text back would hold it beside
// the translator's own. The same limits as a tree read of our own documents
// (huge, no network, UTF-8 whatever a declaration says); false where the
// XML is not well formed.
bool TextOfXml(const std::string& xml, std::string& text)
{
    text.clear();
    xmlParserCtxtPtr ctxt = Vqe::CreateOwnXmlParser(xml);
    if (!ctxt)
        return false;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.characters = &AppendCharacters;
    sax.ignorableWhitespace = &AppendCharacters;
    sax.cdataBlock = &AppendCharacters;
    xmlSAXHandlerPtr own = ctxt->sax;
    ctxt->sax = &sax;
    ctxt->userData = &text;
    xmlParseDocument(ctxt);
    const bool wellFormed = ctxt->wellFormed != 0;
    ctxt->sax = own;
    ctxt->userData = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (!wellFormed)
        text.clear();
    return wellFormed;
}

using scriptbatches::HoldsPicture;

// Writes each statement of a translated tree whose text holds a picture of
// `bad` back as a comment that shows the source's statement of its line
// (below); the source's statements are read from `sourceXml`, but for the
// lines of `shared`, on which statements of the source share a line that
// this tree may not show. Gives the reason the text cannot be written at
// all, if any; `xml` is the tree with its comments.
std::string CommentHeldValues(std::string& xml, const std::string& sourceXml, std::uint32_t bad,
                              const std::set<long>& shared);

} // namespace

int CVQDBSQLConverter::Parse()
{
    Record(0, "OK!");
    if (!m_spParser)
        return -1;
    m_spParser->set_ConvertingObject(m_spConvertingObject);
    DropSourceTree();
    m_scriptFileMark = false;
    const bool pack = WantsPackedTree();
    m_spParser->set_PackTree(pack);
    auto start = std::chrono::steady_clock::now();
    int result = m_spParser->Parse(true);
    m_spParser->set_PackTree(false);
    m_times.times[5] = Since(start);
    if (result < 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        m_spParser->get_LastError(error);
        const std::string description = DescriptionOf(error);
        const ErrorList* tokens = nullptr;
        void* list = nullptr;
        if (error && error->get_ErrorList(&list) == 0)
            tokens = static_cast<const ErrorList*>(list);
        SetLastError(1, description.c_str(), nullptr, tokens);
        return result;
    }
    if (result == 100)
        return 100;
    start = std::chrono::steady_clock::now();
    // The tree text is taken over, not copied: a copy would stand beside the
    // parser's own (the query stays for a later Parse).
    result = pack ? m_spParser->take_PackedSQLTree(m_packedSourceXml, m_packedSourceBytes) : 1;
    if (result == 0)
        CLogWrapper::WriteTraceF("\nConverter: the source tree of %llu bytes is held packed in %zu",
                                 static_cast<unsigned long long>(m_packedSourceBytes), m_packedSourceXml.size());
    else
        result = m_spParser->take_SQLTree(m_strSourceXml);
    m_times.times[6] = Since(start);
    if (result < 0) {
        Record(0, "get_SQLTree");
        return result;
    }
    return 0;
}

int CVQDBSQLConverter::get_SourceXML(Vqe::U8CString& tree)
{
    if (!HasSourceTree()) {
        const int result = Parse();
        if (result < 0) {
            Record(0, "get_SourceXML");
            return result;
        }
    }
    if (!UnpackSourceTree())
        return -1;
    tree = m_strSourceXml;
    return 0;
}

int CVQDBSQLConverter::Convert(bool translate)
{
    Record(0, "OK!");
    if (m_spConvertingObject) {
        m_spConvertingObject->clear_ConvInfos();
        m_spConvertingObject->clear_ConvWarnings();
        m_spConvertingObject->clear_ConvErrors();
        // Counted anew by a conversion that gets to its text.
        CVQDBOptionWrapper::SetParam(m_spConvertingObject, kSourceUnknownStatements, -1);
        CVQDBOptionWrapper::SetParam(m_spConvertingObject, kSourceStatements, -1);
    }
    if (!HasSourceTree()) {
        const int result = Parse();
        if (result < 0 || result == 100)
            return result;
    }
    // From here on the text of an earlier object never stands for this one.
    m_strTargetText.Empty();
    m_handedTargetText.Clear();
    // Two tables or views of one name from two of a script's databases or
    // schemas would meet where the run places them both: the later DROP
    // and CREATE would take the earlier one's rows, or its rows would merge
    // into the other's table. The script is refused by name instead,
    // before any of it is written.
    MarkScriptFile();
    PlaceDatabasesAsSchemas();
    if (const std::string met = SameNameOfTwoPlaces(); !met.empty()) {
        Record(2, ("the script creates the " + met + ", which the run places under one name; convert each database or "
                   "schema by a run of its own (/OSN), or rename one of them")
                      .c_str());
        return -1;
    }
    ReadRunPlaces();
    // The elements the places were read from (every CREATE TABLE and VIEW
    // clause of the script) go before the batches run; a later question
    // reads them again from the tree.
    std::string().swap(m_placementTree);
    m_placementRead = false;

    if (!m_spTranslator) {
        Record(0, "set_SourceSQLTree");
        return -1;
    }
    if (BatchesServe(translate)) {
        const int batched = ConvertInBatches();
        if (batched != kConvertWhole)
            return batched;
    }
    // The whole script is translated from its whole tree.
    if (!UnpackSourceTree())
        return -1;
    auto start = std::chrono::steady_clock::now();
    int result = m_spTranslator->set_SourceSQLTree(m_strSourceXml);
    m_times.times[7] = Since(start);
    if (result < 0) {
        Record(0, "set_SourceSQLTree");
        return result;
    }

    if (GetAssessorIsParentOpt() && !translate) {
        DropTargetTree();
        m_strTargetText.Empty();
        return 0;
    }

    const bool own = m_pCallback && m_pCallbackParam;
    start = std::chrono::steady_clock::now();
    result = m_spTranslator->Translate(own ? m_pCallback : &DefaultProgress,
                                       own ? m_pCallbackParam : static_cast<void*>(this));
    m_times.times[8] = Since(start);
    if (result < 0) {
        std::shared_ptr<IVQDBErrorInfo> error;
        m_spTranslator->get_LastError(error);
        Record(2, DescriptionOf(error).c_str());
        return result;
    }

    start = std::chrono::steady_clock::now();
    DropTargetTree();
    result = m_spTranslator->get_TargetSQLTree(m_strTargetXml);
    m_times.times[9] = Since(start);
    if (result < 0) {
        Record(0, "get_TargetSQLTree");
        return result;
    }

    // Only the statements a migration script is made of, naming only the
    // run's places, are left to run; the others are flagged by their lines.
    if (m_runPlaces && !m_strTargetXml.IsEmpty()) {
        scriptgate::Places places = *m_runPlaces;
        places.created.clear();
        std::size_t flagged = 0;
        std::string gated = scriptgate::GatedTree(m_strTargetXml.str(), places, flagged);
        if (flagged > 0)
            m_strTargetXml.TakeBytes(gated);
    }

    if (WantsXmlForParent())
        WriteXmlForParent();

    if (m_strTargetXml.IsEmpty()) {
        if (Vqe::AsciiSameNoCase(DescriptionOf(m_spLastError), "ok!"))
            Record(0, "Translation result is empty!");
        return -1;
    }

    std::string text;
    if (!TextOfXml(m_strTargetXml.str(), text)) {
        Record(2, "Translation result is not well-formed XML!");
        return -1;
    }
    // Only a text that holds a value its target cannot hold needs the tree
    // again, to comment those statements out one by one.
    const std::uint32_t unrestorable = UnrestorablePictures();
    if (unrestorable && HoldsPicture(text, unrestorable)) {
        Vqe::XmlDocument doc = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(m_strTargetXml.str()));
        if (doc.isNull()) {
            Record(2, "Translation result is not well-formed XML!");
            return -1;
        }
        const std::string uncommented = CommentUnrestorableStatements(doc);
        if (!uncommented.empty()) {
            Vqe::XmlRelease(doc);
            Record(2, uncommented.c_str());
            return -1;
        }
        text = doc.getText().c_str();
        Vqe::XmlRelease(doc);
    }
    return FinishTarget(std::move(text));
}

namespace {

// The statements of a script's tree: each one the list holds (closed by
// its ";", a meta-command, one the grammar did not know) and the last one
// of the script, which may stand without a ";" after the list; `unknown`
// gets those the grammar did not know. The tree's text holds the script's
// text escaped, so no text of it can pose as a tag.
int StatementsOfTree(const Vqe::TextPieces& tree, int& unknown)
{
    static const std::vector<std::string_view> kMarks = {"<script_statement>",     "<delimited_global_sql_statement>",
                                                         "<meta_command>",         "<unconverted_statement>",
                                                         "</script_statements>",   "<sql_statement>",
                                                         "<select_statement>"};
    int count = 0;
    unknown = 0;
    // Statements of the list hold such elements too: the last statement is
    // the root's own child after the list (or the root's only one).
    bool afterList = false;
    Vqe::ScanMarks(
        tree, kMarks,
        [&](std::size_t mark) {
            if (mark < 4)
                ++count;
            if (mark == 3)
                ++unknown;
            if (mark == 4)
                afterList = false;
            else if (mark > 4)
                afterList = true;
        },
        [](std::string_view) {});
    return count + (afterList ? 1 : 0);
}

} // namespace

int CVQDBSQLConverter::FinishTarget(std::string text, bool batched)
{
    m_strTargetText.TakeBytes(text);
    m_handedTargetText.Clear();
    // The report names the statements the grammar did not know from the
    // source tree: counted here, where the tree is at hand, a script's tree
    // is not copied once more at the end of the run to count them.
    if (m_spConvertingObject) {
        int unknown = 0;
        const int statements = StatementsOfTree(SourceTreePieces(), unknown);
        CVQDBOptionWrapper::SetParam(m_spConvertingObject, kSourceUnknownStatements, unknown);
        // Counted as the script's own text has them: the parts of a long
        // INSERT that was cut are one statement.
        const int added = static_cast<int>(std::min<std::size_t>(m_addedStatements, std::numeric_limits<int>::max()));
        CVQDBOptionWrapper::SetParam(m_spConvertingObject, kSourceStatements, std::max(0, statements - added));
    }
    // The batches are translated: the script's tree, tens of bytes a
    // source byte, is not read again by this conversion, and it would stand
    // beside the converted text while that is checked and written. A caller
    // that asks for it later has it parsed again from the text the parser
    // keeps; a tree given as such stays.
    if (batched && m_sourceTextKnown)
        DropSourceTree();

    PostProcessing(m_strTargetText);
    FormatTargetCode();
    const std::string unrestored = RestoreControlBytes();
    if (!unrestored.empty()) {
        Record(2, unrestored.c_str());
        m_strTargetText.Empty();
        return -1;
    }
    return 0;
}

void CVQDBSQLConverter::MarkScriptFile()
{
    m_scriptFileMark = false;
    Vqe::U8CString file;
    if (!m_spSourceInfo || !m_spTargetInfo || !m_spConvertingObject ||
        !CVQDBOptionWrapper::GetParam(m_spConvertingObject, "FilePath", file) || file.IsEmpty())
        return;
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    // The directions whose rules place or flag a file's qualified names:
    // PostgreSQL, the MySQL family and SQLite (the unknown DBMS, whose
    // script names main, temp or a database it attaches), each into
    // PostgreSQL or the MySQL family.
    // The unknown DBMS has no name of its own (DBMSTypes.h).
    constexpr std::int64_t kUnknownDbms = 60;
    const auto placed = [](std::int64_t type) {
        return type == VQDB_DB_POSTGRESQL || type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB;
    };
    if (!(placed(source.dbmsType) || source.dbmsType == kUnknownDbms) || !placed(target.dbmsType))
        return;
    m_scriptFileMark = true;
    // A packed tree stays packed: the batches write the mark into each of
    // theirs, and the tree gets it when it is unpacked.
    if (m_packedSourceXml.empty())
        AddScriptFileMark();
}

void CVQDBSQLConverter::AddScriptFileMark()
{
    const std::string& tree = m_strSourceXml.str();
    // The root's end, after which only blanks stand.
    const std::size_t close = tree.rfind("</SQL>");
    if (close == std::string::npos || tree.find_first_not_of(" \t\r\n", close + 6) != std::string::npos ||
        tree.find(scriptbatches::kFileMark) != std::string::npos)
        return;
    // Into the tree's own text: it is tens of bytes a source byte, and a
    // copy made to insert the mark would stand beside it.
    m_strSourceXml.GetBufferBytes(tree.size());
    std::string& storage = const_cast<std::string&>(m_strSourceXml.str());
    storage.insert(close, scriptbatches::kFileMark);
    m_strSourceXml.ReleaseBufferBytes(storage.size());
}

bool CVQDBSQLConverter::UnplacedScript(DB_VERSION_INFO& source, DB_VERSION_INFO& target) const
{
    Vqe::U8CString file;
    if (!m_spSourceInfo || !m_spTargetInfo || !m_spConvertingObject ||
        !CVQDBOptionWrapper::GetParam(m_spConvertingObject, "FilePath", file) || file.IsEmpty() ||
        !SettingsOption(m_strSettings.str(), "DDL", "OUTSCHEMA").empty())
        return false;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    return true;
}

bool CVQDBSQLConverter::DatabasesApart() const
{
    DB_VERSION_INFO source, target;
    if (!UnplacedScript(source, target))
        return false;
    const auto mySqlFamily = [](std::int64_t type) { return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB; };
    if (!mySqlFamily(source.dbmsType) || (!mySqlFamily(target.dbmsType) && target.dbmsType != VQDB_DB_POSTGRESQL))
        return false;
    if (!m_packedSourceXml.empty())
        return scriptplacement::CreatesSeveralDatabases(PlacementTree());
    return scriptplacement::CreatesSeveralDatabases(m_strSourceXml.str());
}

bool CVQDBSQLConverter::SchemasApart() const
{
    DB_VERSION_INFO source, target;
    if (!UnplacedScript(source, target))
        return false;
    if (source.dbmsType != VQDB_DB_POSTGRESQL || (target.dbmsType != VQDB_DB_MySQL && target.dbmsType != VQDB_DB_MARIADB))
        return false;
    if (!m_packedSourceXml.empty())
        return scriptplacement::PlacesSchemasApart(PlacementTree());
    return scriptplacement::PlacesSchemasApart(m_strSourceXml.str());
}

void CVQDBSQLConverter::PlaceDatabasesAsSchemas()
{
    DB_VERSION_INFO target;
    if (!m_spTargetInfo)
        return;
    m_spTargetInfo->get_DbmsVersion(&target);
    // The tree is rewritten whole.
    if (target.dbmsType == VQDB_DB_POSTGRESQL && DatabasesApart()) {
        if (UnpackSourceTree())
            m_strSourceXml = Vqe::U8CString(scriptplacement::QualifiedByUse(m_strSourceXml.str()));
    } else if (SchemasApart()) {
        if (UnpackSourceTree())
            m_strSourceXml = Vqe::U8CString(scriptplacement::SchemasMarkedApart(m_strSourceXml.str()));
    }
}

void CVQDBSQLConverter::ReadRunPlaces()
{
    m_runPlaces.reset();
    Vqe::U8CString file;
    if (!m_spSourceInfo || !m_spTargetInfo || !m_spConvertingObject ||
        !CVQDBOptionWrapper::GetParam(m_spConvertingObject, "FilePath", file) || file.IsEmpty())
        return;
    DB_VERSION_INFO target;
    m_spTargetInfo->get_DbmsVersion(&target);
    auto places = std::make_shared<scriptgate::Places>();
    if (target.dbmsType == VQDB_DB_POSTGRESQL)
        places->family = scriptgate::Family::PostgreSql;
    else if (target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_MARIADB)
        places->family = scriptgate::Family::MySql;
    else
        return;
    places->outSchema = SettingsOption(m_strSettings.str(), "DDL", "OUTSCHEMA");
    // The databases and schemas the written script creates afresh, which a
    // later batch names without creating them: those the rules keep (a
    // script of several databases kept apart, pg_dump's schemas), never one
    // whose CREATE they drop, which the target may hold. The whole script's
    // are read from its converted text itself.
    DB_VERSION_INFO source;
    m_spSourceInfo->get_DbmsVersion(&source);
    const std::string& tree = m_packedSourceXml.empty() ? m_strSourceXml.str() : PlacementTree();
    if (DatabasesApart())
        places->created = scriptplacement::FreshPlaces(tree, false);
    else if (SchemasApart() || (source.dbmsType == VQDB_DB_POSTGRESQL && target.dbmsType == VQDB_DB_POSTGRESQL))
        places->created = scriptplacement::FreshPlaces(tree, true);
    // The routines the whole script creates, which a later batch calls.
    if (source.dbmsType == VQDB_DB_POSTGRESQL)
        scriptgate::ReadCreatedRoutines(tree, scriptgate::Family::PostgreSql, places->routines);
    else if (source.dbmsType == VQDB_DB_MySQL || source.dbmsType == VQDB_DB_MARIADB)
        scriptgate::ReadCreatedRoutines(tree, scriptgate::Family::MySql, places->routines);
    m_runPlaces = std::move(places);
}

std::string CVQDBSQLConverter::SameNameOfTwoPlaces() const
{
    Vqe::U8CString file;
    if (!m_spSourceInfo || !m_spTargetInfo || !m_spConvertingObject ||
        !CVQDBOptionWrapper::GetParam(m_spConvertingObject, "FilePath", file) || file.IsEmpty())
        return {};
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    const auto mySqlFamily = [](std::int64_t type) { return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB; };
    const bool toMySql = mySqlFamily(target.dbmsType);
    if (!toMySql && target.dbmsType != VQDB_DB_POSTGRESQL)
        return {};
    if (mySqlFamily(source.dbmsType)) {
        // The rules keep each database a script creates apart, in a
        // database (or a schema) of its own, unless /OSN places everything
        // into one.
        if (DatabasesApart())
            return {};
        if (!m_packedSourceXml.empty())
            return scriptplacement::SameNameInTwoPlaces(PlacementTree(), scriptplacement::Direction::FromMySqlFamily);
        return scriptplacement::SameNameInTwoPlaces(m_strSourceXml.str(), scriptplacement::Direction::FromMySqlFamily);
    }
    // pg_dump's schemas into the MySQL family keep apart, each a database
    // of its own, unless /OSN places everything into one: the other
    // schemas' objects still meet in the run's database.
    if (source.dbmsType == VQDB_DB_POSTGRESQL) {
        return scriptplacement::SameNameInTwoPlaces(m_packedSourceXml.empty() ? m_strSourceXml.str() : PlacementTree(),
                                                    toMySql ? scriptplacement::Direction::PostgreSqlToMySqlFamily
                                                            : scriptplacement::Direction::PostgreSqlToPostgreSql,
                                                    toMySql && SchemasApart());
    }
    return {};
}

bool CVQDBSQLConverter::WantsXmlForParent() const
{
    const std::string parentSource = TextOption(m_spSourceInfo, "PARENT_SOURCE");
    const std::string parentTarget = TextOption(m_spSourceInfo, "PARENT_TARGET");
    const std::string output = TextOption(m_spSourceInfo, "OUTPUT");
    using Vqe::AsciiSameNoCase;
    return (AsciiSameNoCase(parentSource, "COBOL") &&
            (AsciiSameNoCase(parentTarget, "CS") || AsciiSameNoCase(parentTarget, "VBNET"))) ||
           (AsciiSameNoCase(parentSource, "ASP") && AsciiSameNoCase(parentTarget, "ASPNET")) ||
           AsciiSameNoCase(output, "xml");
}

bool CVQDBSQLConverter::BatchesServe(bool translate) const
{
    if (!m_spSourceInfo || !m_spTargetInfo)
        return false;
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    // The shipped rules of this direction say what they look up across a
    // script, and the batches give it to them (plugin/ScriptBatches.h).
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(source.dbmsType, target.dbmsType);
    if (!lookups)
        return false;
    // A shorter tree is converted whole, but not one of a COPY of many rows
    // where its rows become INSERTs: their trees take some hundreds of
    // bytes a byte of the rows (a COPY of 20,000 rows, 1 MB of script,
    // took 1.1 GB whole), where its pieces' take a batch's.
    if (SourceTreeBytes() < kBatchedTreeBytes &&
        !(lookups->cutsCopies && SourceTreeBytes() >= kPackedSourceBytes && HoldsLongCopy()))
        return false;
    // A parent run reads the whole tree.
    if ((GetAssessorIsParentOpt() && !translate) || WantsXmlForParent())
        return false;
    // Text that is not UTF-8 is read as Latin-1 by the translator, whole.
    if (!m_packedSourceXml.empty())
        return Vqe::IsValidUtf8Pieces(SourceTreePieces());
    return VQDB::IsValidUTF8(m_strSourceXml.str());
}

bool CVQDBSQLConverter::HoldsLongCopy() const
{
    // The rows' elements counted across the pieces of the tree text, a
    // tag that two pieces share too.
    static constexpr std::string_view kRow = "<T__COPY_ROW ";
    std::size_t rows = 0;
    std::string carry;
    const auto count = [&](std::string_view text) {
        for (std::size_t at = text.find(kRow); at != std::string_view::npos; at = text.find(kRow, at + kRow.size()))
            ++rows;
    };
    const auto read = [&](std::string_view piece) {
        if (!carry.empty()) {
            carry.append(piece.substr(0, kRow.size() - 1));
            count(carry);
            carry.clear();
        }
        count(piece);
        carry.assign(piece.substr(piece.size() - std::min(piece.size(), kRow.size() - 1)));
        return rows < kLongCopyRows;
    };
    if (!m_packedSourceXml.empty())
        SourceTreePieces()(read);
    else
        read(m_strSourceXml.str());
    return rows >= kLongCopyRows;
}

bool CVQDBSQLConverter::WantsPackedTree() const
{
    // Only the tree of a script long enough to be converted in batches, in
    // a direction that converts so: for the others it would only be
    // unpacked again. A parent run reads the whole tree.
    if (!m_spSourceInfo || !m_spTargetInfo || !m_sourceTextKnown || m_sourceTextBytes < kPackedSourceBytes ||
        WantsXmlForParent())
        return false;
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    return scriptbatches::LookupsOf(source.dbmsType, target.dbmsType) != nullptr;
}

std::uint64_t CVQDBSQLConverter::SourceTreeBytes() const
{
    return m_packedSourceXml.empty() ? m_strSourceXml.GetLengthBytes() : m_packedSourceBytes;
}

Vqe::TextPieces CVQDBSQLConverter::SourceTreePieces() const
{
    if (!m_packedSourceXml.empty())
        return Vqe::PiecesOfPacked(m_packedSourceXml);
    return Vqe::PiecesOfText(m_strSourceXml.str());
}

bool CVQDBSQLConverter::UnpackSourceTree()
{
    if (m_packedSourceXml.empty())
        return true;
    // Room for the whole text at once: a string that grew to it would hold
    // up to twice its bytes, and half as much again while it grows.
    std::string text;
    text.reserve(m_packedSourceBytes + (m_scriptFileMark ? std::strlen(scriptbatches::kFileMark) : 0));
    const bool ok = Vqe::UnpackText(m_packedSourceXml, text) && text.size() == m_packedSourceBytes;
    DropSourceTree();
    if (!ok) {
        Record(2, "The packed parse tree of the script is damaged");
        return false;
    }
    // The text moves into the tree's string without a copy, as the parser
    // hands its text over (take_SQLTree).
    m_strSourceXml.TakeBytes(text);
    if (m_scriptFileMark)
        AddScriptFileMark();
    return true;
}

const std::string& CVQDBSQLConverter::PlacementTree() const
{
    // A damaged tree gives no parts here; the batches find it damaged.
    if (!m_placementRead && !scriptplacement::PlacementElements(SourceTreePieces(), m_placementTree))
        m_placementTree.clear();
    m_placementRead = true;
    return m_placementTree;
}

void CVQDBSQLConverter::DropTargetTree()
{
    m_strTargetXml.Empty();
    std::string().swap(m_packedTargetXml);
    m_packedTargetBytes = 0;
}

void CVQDBSQLConverter::DropSourceTree()
{
    m_strSourceXml.Empty();
    std::string().swap(m_packedSourceXml);
    m_packedSourceBytes = 0;
    std::string().swap(m_placementTree);
    m_placementRead = false;
}

std::size_t CVQDBSQLConverter::CutLongStatements(const std::string& script, std::string& cut) const
{
    cut.clear();
    if (script.size() <= kLongInsertBytes || !m_spSourceInfo || !m_spTargetInfo)
        return 0;
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    // Only where the script is converted in batches: elsewhere the whole
    // tree is translated at once, and the parts would only change its form.
    // A parent run reads the tree of the script's own statements.
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(source.dbmsType, target.dbmsType);
    if (!lookups || !lookups->cutsLongInserts || GetAssessorIsParentOpt() || WantsXmlForParent())
        return 0;
    longinserts::Dialect dialect = longinserts::Dialect::Sqlite;
    if (source.dbmsType == VQDB_DB_MySQL || source.dbmsType == VQDB_DB_MARIADB)
        dialect = longinserts::Dialect::MySql;
    else if (source.dbmsType == VQDB_DB_POSTGRESQL)
        dialect = longinserts::Dialect::PostgreSql;
    const std::size_t added = longinserts::CutLongInserts(script, dialect, kLongInsertBytes, kInsertPartBytes, cut);
    if (added > 0)
        CLogWrapper::WriteTraceF("\nConverter: long INSERTs cut into %zu more statements of the same head", added);
    return added;
}

namespace {

// A progress report a translation made, kept until its batch joins the
// others: the reports reach the caller from one thread, in the order one
// translator would have made them.
struct Progress {
    std::uint64_t kind, count;
    Vqe::U8CString name;
    std::uint64_t repeat, index, more;
};

// One batch: its document, then what its translation gave.
struct BatchRun {
    std::size_t index = 0;
    std::string document;
    bool first = false;
    bool holdsCopyPiece = false;
    bool failed = false;
    // Why the script is converted whole, where a batch says so.
    const char* whole = nullptr;
    // The pictures of control bytes the target cannot hold (the
    // converter's UnrestorablePictures), the lines statements of the whole
    // script share, and the batch's document, kept for them while it is
    // translated.
    std::uint32_t unrestorable = 0;
    const std::set<long>* sharedLines = nullptr;
    std::string source;
    int failure = 0;  // Translate's answer
    IVQDBSQLTranslator* translator = nullptr;
    // The run's places, where the batch's statements are checked, and the
    // mysql client's delimiter in force where the batch begins.
    std::shared_ptr<const scriptgate::Places> places;
    std::string delimiter = ";";
    scriptbatches::TextParts parts;
    std::vector<Progress> progress;
    double times[3] = {0, 0, 0};
};

int KeepProgress(void* parameter, std::uint64_t kind, std::uint64_t count, Vqe::U8CString name, std::uint64_t repeat,
                 std::uint64_t index, std::uint64_t more)
{
    static_cast<BatchRun*>(parameter)->progress.push_back({kind, count, std::move(name), repeat, index, more});
    return 0;
}

// Translates one batch's document into its text parts.
void RunBatch(IVQDBSQLTranslator& translator, BatchRun& run, VQDBTranslatorProgressCallback callback, void* parameter)
{
    run.translator = &translator;
    auto start = std::chrono::steady_clock::now();
    if (translator.set_SourceSQLTree(Vqe::U8CString(run.document.c_str())) < 0) {
        run.failed = true;
        return;
    }
    // The statements a value the target cannot hold is found in are shown
    // as the batch's document has them.
    if (run.unrestorable)
        run.source.swap(run.document);
    std::string().swap(run.document);
    run.times[0] = Since(start);
    start = std::chrono::steady_clock::now();
    run.failure = translator.Translate(callback, parameter);
    run.times[1] = Since(start);
    if (run.failure < 0) {
        run.failed = true;
        return;
    }
    start = std::chrono::steady_clock::now();
    Vqe::U8CString target;
    translator.get_TargetSQLTree(target);
    if (run.places && !target.IsEmpty()) {
        scriptgate::Places places = *run.places;
        std::size_t flagged = 0;
        std::string gated = scriptgate::GatedTree(target.str(), places, flagged, run.delimiter);
        if (flagged > 0)
            target.TakeBytes(gated);
    }
    run.times[2] = Since(start);
    // Only the first batch holds what stands before the statement list.
    if (target.IsEmpty() || !scriptbatches::SplitText(target.str(), run.parts) || (!run.first && !run.parts.before.empty())) {
        run.failed = true;
        return;
    }
    // A statement holding a value the target cannot hold is written back
    // as a comment within the batch's own tree, as the whole script's
    // conversion writes it within the whole tree (some hundreds of bytes a
    // byte of script, which the batches save).
    if (run.unrestorable && (HoldsPicture(run.parts.before, run.unrestorable) ||
                             HoldsPicture(run.parts.list, run.unrestorable) ||
                             HoldsPicture(run.parts.after, run.unrestorable))) {
        std::string xml = target.str();
        target.Empty();
        if (!CommentHeldValues(xml, run.source, run.unrestorable, *run.sharedLines).empty()) {
            // The whole conversion says why the text cannot be written.
            run.failed = true;
            run.whole = "a value the target cannot hold that a batch cannot write back";
        } else if (!scriptbatches::SplitText(xml, run.parts)) {
            run.failed = true;
        }
    }
    std::string().swap(run.source);
}

// The threads the batches of a script are translated on: the processors
// this thread may run on (a run pinned to fewer gets fewer), at most three:
// each holds a translator and its batch's stage trees, and a fourth took a
// 1 MB script to within a few percent of a hundred bytes of memory per
// byte of script for a sixth less time.
std::size_t BatchThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t cpus = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = static_cast<std::size_t>(CPU_COUNT(&set));
    return std::clamp<std::size_t>(cpus, 1, 3);
}

} // namespace

int CVQDBSQLConverter::ConvertInBatches()
{
    const Vqe::TextPieces tree = SourceTreePieces();
    DB_VERSION_INFO source, target;
    m_spSourceInfo->get_DbmsVersion(&source);
    m_spTargetInfo->get_DbmsVersion(&target);
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(source.dbmsType, target.dbmsType);
    if (!lookups)
        return kConvertWhole;
    // The script converted whole where the environment asks for it, so
    // that the tests and bench/ compare the batches' text, report and
    // memory with the whole conversion's of the same script.
    if (const char* whole = std::getenv("MORVANE_SCRIPT_WHOLE"); whole && std::strcmp(whole, "1") == 0) {
        CLogWrapper::WriteTrace("\nConverter: the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it");
        return kConvertWhole;
    }
    // The batches are translated side by side where the translator gives
    // others like it (this one runs the first batch and then its share):
    // as many batches are then in hand as threads, each as large as one
    // batch divided by them, so that the stage trees of all of them hold
    // what one batch's would.
    std::vector<std::shared_ptr<IVQDBSQLTranslator>> siblings;
    for (const std::size_t wanted = BatchThreads(); wanted > 1 && siblings.size() < wanted;) {
        if (siblings.empty())
            siblings.push_back(m_spTranslator);
        std::shared_ptr<IVQDBSQLTranslator> sibling = m_spTranslator->MakeSibling();
        if (!sibling)
            break;
        siblings.push_back(std::move(sibling));
    }
    if (siblings.size() < 2)
        siblings.clear();
    std::size_t threads = std::max<std::size_t>(siblings.size(), 1);
    const auto planStart = std::chrono::steady_clock::now();
    // The plan goes once the batches are walked: its maps by name would
    // stand beside the converted text while that is joined and checked.
    // A batch that would carry more than the limit of other batches'
    // statements (a run of INSERTs into tables created far before them,
    // each naming another) is cut to a sixteenth of its size, and again
    // while batches of a few statements remain: a smaller batch names
    // fewer of them, and the whole script's tree, some hundreds of bytes
    // a byte of script, is what it saves. (Cut to a quarter, a 1 MB script
    // of wide tables and then their rows carried nearly the limit in each
    // batch: 150 bytes of memory a byte.)
    std::unique_ptr<scriptbatches::Batcher> planned;
    for (std::size_t bytes = kBatchTreeBytes / threads;; bytes /= 16) {
        planned = std::make_unique<scriptbatches::Batcher>(bytes, *lookups, kCarriedTreeBytes);
        if (m_scriptFileMark)
            planned->MarkFile();
        if (planned->Plan(tree))
            break;
        if (!planned->CarriesTooMuch() || bytes / 16 < kSmallestBatchTreeBytes) {
            CLogWrapper::WriteTraceF("\nConverter: the script is converted whole: %s", planned->Why().c_str());
            return kConvertWhole;
        }
        CLogWrapper::WriteTraceF("\nConverter: %s; the batches are cut smaller", planned->Why().c_str());
    }
    scriptbatches::Batcher& batcher = *planned;
    const std::uint32_t unrestorable = UnrestorablePictures();
    CLogWrapper::WriteTraceF("\nConverter: the script is converted in %zu batches of statements (planned in %.0f ms)",
                             batcher.Batches(), Since(planStart));
    // The parse and the plan freed far more than the plan keeps, below
    // what it keeps: that room goes back to the system before the batches'
    // threads take room of their own, or it stands resident beside theirs
    // to the end of the run (some 20 MB at 40,000 CREATE TABLEs).
    malloc_trim(0);
    const auto runStart = std::chrono::steady_clock::now();
    const bool own = m_pCallback && m_pCallbackParam;
    std::string before;
    // The list becomes the script's converted text, which is about as long
    // as its source: it is held packed while the batches run beside the
    // translators' work, and stands whole only once they are done, in room
    // of its size.
    std::string packedList;
    Vqe::TextPacker listPacker(packedList);
    // So are the foreign keys each batch writes after its list: one
    // statement a table for a script of CREATE TABLEs, whose string would
    // double as it grew.
    std::string packedAfter;
    Vqe::TextPacker afterPacker(packedAfter);
    bool packing = true;
    // Of the batches' trees the target tree keeps the marks the rules left
    // (what the report reads of it): each tree is tens of bytes a source
    // byte, and the whole script's would be held to its end. The marks are
    // held packed as they are joined: a flagged statement's mark holds its
    // whole text, and a script of thousands of them has marks as long as
    // its converted text.
    DropTargetTree();
    std::string packedMarks;
    Vqe::TextPacker marksPacker(packedMarks);
    packing = marksPacker.Add("<SQL>");
    double times[3] = {0, 0, 0};
    // Whether a piece of a COPY cut into pieces was flagged: the whole
    // script's COPY is flagged once, by its whole count of rows.
    bool copyFlagged = false;
    // The first batch that failed, as it failed: the batches after it are
    // not used (nor run, where they have not started).
    std::unique_ptr<BatchRun> failed;
    const auto Join = [&](BatchRun& run) {
        if (own)
            for (Progress& p : run.progress)
                m_pCallback(m_pCallbackParam, p.kind, p.count, std::move(p.name), p.repeat, p.index, p.more);
        for (int i = 0; i < 3; ++i)
            times[i] += run.times[i];
        // A piece written back for a value the target cannot hold would
        // be one comment of its own rows, where the whole COPY is one.
        copyFlagged = copyFlagged || (run.holdsCopyPiece && (scriptbatches::FlagsCopy(run.parts.marks) ||
                                                             run.parts.marks.find("<unrestorable_") != std::string::npos));
        before += run.parts.before;
        packing = packing && listPacker.Add(run.parts.list);
        packing = packing && afterPacker.Add(run.parts.after);
        packing = packing && marksPacker.Add(run.parts.marks);
    };

    // The first batch runs alone on this translator, so that what a first
    // run sets up once (its stylesheets, the defaults of the process) is
    // set up before any other runs beside it.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::unique_ptr<BatchRun>> waiting;
    std::map<std::size_t, std::unique_ptr<BatchRun>> done;
    std::size_t produced = 0, joined = 0;
    std::size_t stopAt = std::numeric_limits<std::size_t>::max();
    bool closing = false;
    std::vector<std::thread> workers;
    const auto Work = [&](IVQDBSQLTranslator* translator) {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [&] { return closing || !waiting.empty(); });
            if (waiting.empty())
                return;
            std::unique_ptr<BatchRun> run = std::move(waiting.front());
            waiting.pop_front();
            if (run->index < stopAt) {
                hold.unlock();
                try {
                    RunBatch(*translator, *run, own ? &KeepProgress : &DefaultProgress,
                             own ? static_cast<void*>(run.get()) : static_cast<void*>(this));
                } catch (const std::exception& e) {
                    CLogWrapper::WriteTraceF("\nConverter: a batch failed: %s", e.what());
                    run->failed = true;
                }
                hold.lock();
                if (run->failed)
                    stopAt = std::min(stopAt, run->index);
            }
            done[run->index] = std::move(run);
            changed.notify_all();
        }
    };
    // Joins the batches that ran, in their order, up to the first that
    // failed; under the lock.
    const auto JoinRan = [&](std::unique_lock<std::mutex>& hold) {
        for (auto at = done.find(joined); !failed && at != done.end(); at = done.find(joined)) {
            std::unique_ptr<BatchRun> run = std::move(at->second);
            done.erase(at);
            ++joined;
            if (run->failed || run->index >= stopAt) {
                failed = std::move(run);
                break;
            }
            hold.unlock();
            Join(*run);
            run.reset();
            hold.lock();
        }
    };
    // The mysql client's delimiter where the next batch begins, as the
    // batches' source documents set it one after another.
    std::string delimiter = ";";
    const bool walked = batcher.Run(tree, [&](const std::string& document, bool first, bool) {
        auto run = std::make_unique<BatchRun>();
        run->places = m_runPlaces;
        if (m_runPlaces && m_runPlaces->family == scriptgate::Family::MySql) {
            run->delimiter = delimiter;
            delimiter = scriptgate::DelimiterAfter(document, delimiter);
        }
        run->index = produced++;
        run->document = document;
        run->unrestorable = unrestorable;
        run->sharedLines = &batcher.SharedLines();
        run->holdsCopyPiece = scriptbatches::HoldsCopyPiece(document);
        run->first = first;
        if (workers.empty()) {
            // Each batch in turn, here: the first always, the others where
            // no other thread runs them.
            RunBatch(*m_spTranslator, *run, own ? m_pCallback : &DefaultProgress,
                     own ? m_pCallbackParam : static_cast<void*>(this));
            ++joined;
            if (run->failed) {
                failed = std::move(run);
                return false;
            }
            Join(*run);
            if (run->index > 0 || threads < 2)
                return true;
            CLogWrapper::WriteTraceF("\nConverter: the batches are translated on %zu threads", threads);
            for (const auto& translator : siblings)
                workers.emplace_back(Work, translator.get());
            return true;
        }
        std::unique_lock<std::mutex> hold(lock);
        // At most two batches a thread are held at a time: the documents
        // waiting and the texts not yet joined.
        for (;;) {
            JoinRan(hold);
            if (failed || stopAt != std::numeric_limits<std::size_t>::max())
                return false;
            if (produced - joined <= threads)
                break;
            changed.wait(hold);
        }
        waiting.push_back(std::move(run));
        changed.notify_all();
        return true;
    });
    if (!workers.empty()) {
        {
            // The threads run what waits (a batch after a failed one is
            // passed over) and end.
            std::lock_guard<std::mutex> hold(lock);
            closing = true;
            changed.notify_all();
        }
        for (std::thread& worker : workers)
            worker.join();
        std::unique_lock<std::mutex> hold(lock);
        JoinRan(hold);
        if (!failed && joined != produced) {
            failed = std::make_unique<BatchRun>();
            failed->failed = true;
        }
    }
    planned.reset();
    const bool ran = walked && !failed;
    const int failure = failed ? failed->failure : 0;
    const char* whole = failed ? failed->whole : nullptr;
    std::shared_ptr<IVQDBErrorInfo> error;
    if (failure == -2)
        failed->translator->get_LastError(error);
    failed.reset();
    siblings.clear();
    if (failure == -2 || !ran)
        DropTargetTree();
    if (failure == -2) {
        Record(2, DescriptionOf(error).c_str());
        return failure;
    }
    if (!ran) {
        // Whatever failed fails again, with its own message, on the whole
        // script; a batch that came out otherwise than the rules make them
        // is converted whole.
        if (whole)
            CLogWrapper::WriteTraceF("\nConverter: %s; the script is converted whole", whole);
        else
            CLogWrapper::WriteTrace("\nConverter: a batch failed; the script is converted whole");
        return kConvertWhole;
    }
    if (copyFlagged) {
        CLogWrapper::WriteTrace("\nConverter: a COPY cut into pieces is flagged for manual work; the script is converted whole");
        DropTargetTree();
        return kConvertWhole;
    }
    CLogWrapper::WriteTraceF("\nConverter: the batches are translated and joined in %.0f ms (summed over the batches: "
                             "trees read %.0f ms, translated %.0f ms, written %.0f ms; the script was parsed in %.0f ms)",
                             Since(runStart), times[0], times[1], times[2], m_times.times[5] + m_times.times[6]);
    // The converted text whole: what came before the list, the list, and
    // the foreign keys each batch wrote after its list, which follow every
    // batch's list as they follow the whole script's.
    packing = packing && listPacker.Finish() && afterPacker.Finish() && marksPacker.Add("</SQL>") && marksPacker.Finish();
    if (!packing) {
        // The packer failed (it found no memory): the script is converted
        // whole, as where a batch came out otherwise.
        CLogWrapper::WriteTrace("\nConverter: the batches' text could not be held; the script is converted whole");
        DropTargetTree();
        return kConvertWhole;
    }
    // The translators' threads are done: the room they freed goes back to
    // the system before the text stands whole.
    malloc_trim(0);
    std::string text;
    text.reserve(before.size() + listPacker.Bytes() + afterPacker.Bytes());
    if (!Vqe::UnpackText(packedList, text) || !Vqe::PiecesOfPacked(packedAfter)([&text](std::string_view piece) {
            text.append(piece);
            return true;
        })) {
        Record(2, "The converted text of the script's batches is damaged");
        DropTargetTree();
        return -1;
    }
    text.insert(0, before);
    std::string().swap(packedList);
    std::string().swap(packedAfter);
    std::string().swap(before);
    m_times.times[7] = times[0];
    m_times.times[8] = times[1];
    m_times.times[9] = times[2];
    m_packedTargetXml = std::move(packedMarks);
    m_packedTargetBytes = marksPacker.Bytes();
    return FinishTarget(std::move(text), true);
}

namespace {

std::string ContentOf(xmlNodePtr node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

bool Named(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The statements of a tree: the elements of its statement lists and the
// last statement, which stands beside them, but for the text between them.
std::vector<xmlNodePtr> StatementsOf(xmlNodePtr root)
{
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || Named(node, "T__SPACE"))
            continue;
        if (!Named(node, "script_statements")) {
            out.push_back(node);
            continue;
        }
        for (xmlNodePtr item = node->children; item; item = item->next)
            if (item->type == XML_ELEMENT_NODE && !Named(item, "T__SPACE"))
                out.push_back(item);
    }
    return out;
}

// The script line (from 1) of a statement's first token, 0 when no token
// says.
long FirstLineOf(xmlNodePtr node)
{
    for (xmlNodePtr at = node->children; at; at = at->next) {
        if (at->type != XML_ELEMENT_NODE)
            continue;
        if (const auto line = Vqe::XmlAttributeValue(at, "line"))
            return std::strtol(line->c_str(), nullptr, 10) + 1;
        if (const long n = FirstLineOf(at))
            return n;
    }
    return 0;
}

} // namespace

std::uint32_t CVQDBSQLConverter::UnrestorablePictures() const
{
    if (!m_sourceTextKnown)
        return 0;
    // A rule writes a NUL it decoded (MySQL's \0) as its picture, and the
    // parser reads a script's NUL byte so: no text of the targets holds the
    // character, and dropping it would change the value. Only where the
    // source held the picture itself and no NUL is a picture the source's.
    std::uint32_t bad = (m_sourcePictures & 1u) && !(m_sourceControls & 1u) ? 0u : 1u;
    // A picture stands for its byte unless the source held that picture
    // itself; where it held the byte too, the two cannot be told apart.
    for (unsigned c = 1; c < 0x20; ++c)
        if (c != '\t' && c != '\n' && c != '\r' && c != 0x10 && (m_sourcePictures >> c & 1u) && (m_sourceControls >> c & 1u))
            bad |= 1u << c;
    return bad;
}

namespace {

// The source's statements by the line of their first token: the comment
// shows what the script said, not what the rules made of it. Statements
// that share a line (the parts of a long INSERT that was cut) cannot be
// told apart so: those show their converted text. `shared` gives the
// lines the whole script's statements share where the tree is a batch's
// (which may hold only one of them); the statements a batch carries of
// other batches are no statements of its own.
std::map<long, std::string> SourceStatements(const std::string& sourceXml, const std::set<long>& shared)
{
    std::map<long, std::string> sourceText;
    std::set<long> sharedLines = shared;
    Vqe::XmlDocument source = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(sourceXml));
    if (!source.isNull()) {
        for (xmlNodePtr statement : StatementsOf(source.getRootElement().getNode()))
            if (!Named(statement, scriptbatches::kLookupBlock))
                if (const long line = FirstLineOf(statement))
                    if (!sourceText.emplace(line, ContentOf(statement)).second)
                        sharedLines.insert(line);
        Vqe::XmlRelease(source);
    }
    for (const long line : sharedLines)
        sourceText.erase(line);
    return sourceText;
}

// Writes each statement of the tree under `root` whose text holds a
// picture of `bad` back as a comment (an element the report reads by its
// name and line); gives why the text cannot be written, if so.
std::string CommentStatements(xmlNodePtr root, std::uint32_t bad, const std::map<long, std::string>& sourceText)
{
    for (xmlNodePtr statement : StatementsOf(root)) {
        // A statement the grammar did not know is a comment already.
        if (Named(statement, "unconverted_statement"))
            continue;
        const std::string text = ContentOf(statement);
        if (!HoldsPicture(text, bad))
            continue;
        const long line = FirstLineOf(statement);
        const bool nul = HoldsPicture(text, bad & 1u);
        const auto found = sourceText.find(line);
        const std::string shown = found != sourceText.end() ? found->second : text;
        std::string comment = "-- Unconverted statement (line " + std::to_string(line) + "), needs manual work: " +
                              (nul ? "it holds a NUL character (a NUL byte, or MySQL's \\0), which no text of the target holds"
                                   : "it holds control characters beside their control pictures (U+2400 to U+241F), "
                                     "and the converted text cannot tell them apart") +
                              ":\n-- ";
        // Every line of the statement behind the comment mark; a carriage
        // return ends a line too, where the written script's line ends are
        // made uniform.
        for (char c : shown)
            comment += c == '\n' || c == '\r' ? std::string("\n-- ") : std::string(1, c);
        comment += "\n";
        xmlNodePtr flag = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>(nul ? "unrestorable_nul" : "unrestorable_pictures"));
        xmlNewProp(flag, reinterpret_cast<const xmlChar*>("line"), reinterpret_cast<const xmlChar*>(std::to_string(line).c_str()));
        xmlNodeAddContent(flag, reinterpret_cast<const xmlChar*>(comment.c_str()));
        xmlReplaceNode(statement, flag);
        xmlFreeNode(statement);
    }
    // What is left outside the statements is the text between them, blanks
    // and comments: a NUL's picture in a comment is no value, and stays.
    for (xmlNodePtr statement : StatementsOf(root))
        if (!Named(statement, "unconverted_statement") && !Named(statement, "unrestorable_nul") &&
            !Named(statement, "unrestorable_pictures") && HoldsPicture(ContentOf(statement), bad & ~1u))
            return bad & 1u ? "The source holds a NUL character in a string (MySQL's \\0), which no text of the target holds: "
                              "the converted text is not written"
                            : "The source holds control characters beside their control pictures (U+2400 to U+241F): "
                              "the converted text cannot tell them apart and is not written";
    return {};
}

std::string CommentHeldValues(std::string& xml, const std::string& sourceXml, std::uint32_t bad,
                              const std::set<long>& shared)
{
    Vqe::XmlDocument doc = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(xml));
    if (doc.isNull())
        return "Translation result is not well-formed XML!";
    xmlNodePtr root = doc.getRootElement().getNode();
    std::string why;
    if (root && HoldsPicture(ContentOf(root), bad)) {
        why = CommentStatements(root, bad, SourceStatements(sourceXml, shared));
        if (why.empty())
            xml = Vqe::XmlDocument::save(doc, false, false).c_str();
    }
    Vqe::XmlRelease(doc);
    return why;
}

} // namespace

std::string CVQDBSQLConverter::CommentUnrestorableStatements(Vqe::XmlDocument& doc)
{
    const std::uint32_t bad = UnrestorablePictures();
    xmlNodePtr root = doc.getRootElement().getNode();
    if (!bad || !root || !HoldsPicture(ContentOf(root), bad))
        return {};
    const std::string why = CommentStatements(root, bad, SourceStatements(m_strSourceXml.str(), {}));
    if (!why.empty())
        return why;
    // The tree the converter's caller reads the flags from.
    m_strTargetXml = Vqe::XmlDocument::save(doc, false, false).c_str();
    return {};
}

std::string CVQDBSQLConverter::RestoreControlBytes()
{
    if (!m_sourceTextKnown)
        return {};
    // Read where it stands: a script's converted text is long, and most
    // hold no picture at all.
    const std::string& text = m_strTargetText.str();
    // Tab, line feed and carriage return cross the tree as themselves, 0x10
    // as its marker word. A picture in the converted text stands for its
    // byte (written by the tree, or by a rule decoding an escape such as
    // MySQL's \Z) unless the source held that picture itself. The pictures
    // that cannot be given back are left in the comments that stand for
    // their statements (CommentUnrestorableStatements).
    std::uint32_t restored = 0;
    for (unsigned c = 1; c < 0x20; ++c) {
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x10)
            continue;
        if (m_sourcePictures >> c & 1u)
            continue;
        restored |= 1u << c;
    }
    // One pass over the text: a script's converted text may be long.
    if (text.find("\xE2\x90") == std::string::npos)
        return {};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (third >= 0x80 && third < 0xA0 && text[i] == '\xE2' && text[i + 1] == '\x90' &&
            (restored >> (third - 0x80) & 1u)) {
            out += static_cast<char>(third - 0x80);
            i += 2;
        } else {
            out += text[i];
        }
    }
    m_strTargetText = Vqe::U8CString(std::move(out));
    return {};
}

void CVQDBSQLConverter::WriteXmlForParent()
{
    Vqe::U8CString copy = m_strTargetXml;
    PostProcessingForXml(copy);
    std::string bytes = copy.str();
    ReplaceAll(bytes, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    const std::string name = TextOption(m_spSourceInfo, "CURRENT_CONVERTING_FILE") + ".xml";
    // The parent looks for the file in this run's working folder: a name
    // that is absolute or climbs out of it is never written.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
        CLogWrapper::WriteTraceF("Converter: the XML file \"%s\" lies outside the working folder; not written.\n",
                                 name.c_str());
        return;
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error) / relative;
    if (error || !WriteWhole(path, bytes))
        CLogWrapper::WriteTraceF("Converter: can't write the XML file \"%s\": %s.\n", name.c_str(),
                                 error ? error.message().c_str() : std::strerror(errno));
}
