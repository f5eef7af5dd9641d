#include "plugin/VQParser.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <strings.h>
#include <unistd.h>

#include "access/CVQDBOptionWrapper.h"
#include "encoding/PackedText.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "plugin/DatabaseInfoSettings.h"
#include "plugin/Resources.h"
#include "preformat/ScriptFormatter.h"
#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "Preprocessor.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "support/ParserError.h"
#include "texthelpers/ScriptStatements.h"
#include "tree/ListChains.h"
#include "xml/XmlDocument.h"
#include "xml/XmlText.h"
#include "xml/XslTransform.h"

using vqparser::CSQLGrammarLexer;
using vqparser::CSQLGrammarParser;

namespace {

// The programs that host the parser while rules are written; their grammar
// folders are "Grammar.CR".
const char* const kPatternTools[] = {"VQPatternTool", "VQPatternEditor"};

// The preprocessor reads its options through the same view as the run.
class PreprocessorOptions : public PreprocessorOptionSource {
public:
    explicit PreprocessorOptions(std::shared_ptr<ParserSettings> settings) : m_settings(std::move(settings)) {}
    bool GetIntOption(const std::string& name, int32_t& value) const override { return m_settings->GetInt(name, value); }
    bool GetTextOption(const std::string& name, std::string& value) const override { return m_settings->GetText(name, value); }

private:
    std::shared_ptr<ParserSettings> m_settings;
};

bool EqualsNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The declaration every tree text the parser gives begins with, whatever
// the writer of its serial form wrote.
constexpr std::string_view kResultHeader = "<?xml version=\"1.0\" ?>";

// How many more pieces a piece may take in before the script is parsed
// whole.
constexpr int kMostPieceGrowth = 8;

// The dialects whose statements a script's reader parts as the client
// does, by the DBMS a grammar parses.
bool PieceDialect(int dbms, VQDB::ScriptDialect& dialect)
{
    switch (dbms) {
    case VQDB_DB_MySQL:
    case VQDB_DB_MARIADB: dialect = VQDB::ScriptDialect::MySql; return true;
    case VQDB_DB_POSTGRESQL: dialect = VQDB::ScriptDialect::PostgreSql; return true;
    case kVQDBUnknownDatabaseType: dialect = VQDB::ScriptDialect::Sqlite; return true;
    default: return false;
    }
}

// The frame of a script's serial document around its list of statements:
// a later piece begins with a statement, so its list stands right after
// the document element's empty leading gap.
constexpr std::string_view kListOpen = "<script_statements>";
constexpr std::string_view kListClose = "</script_statements>";
constexpr std::string_view kDocumentClose = "</SQL>\n";
constexpr std::string_view kDocumentOpen = "\n<SQL>";
constexpr std::string_view kGapOpen = "<T__SPACE type=\"TOKEN\">";
constexpr std::string_view kGapClose = "</T__SPACE>";
constexpr std::string_view kEmptyGap = "<T__SPACE type=\"TOKEN\"/>";

constexpr std::string_view kGapBreaksOpen = "<T__SPACE type=\"TOKEN\" breaks=\"";

// The text of a lone gap element ("" for an empty one) and its line breaks
// (TreeBuilding.h's GapBreaks: "" where it holds no lone carriage return);
// false where `xml` is none.
bool GapText(std::string_view xml, std::string_view& text, std::string_view& breaks)
{
    text = {};
    breaks = {};
    if (xml == kEmptyGap)
        return true;
    size_t open = kGapOpen.size();
    if (xml.substr(0, kGapBreaksOpen.size()) == kGapBreaksOpen) {
        const size_t end = xml.find("\">", kGapBreaksOpen.size());
        if (end == std::string_view::npos)
            return false;
        breaks = xml.substr(kGapBreaksOpen.size(), end - kGapBreaksOpen.size());
        open = end + 2;
    } else if (xml.substr(0, kGapOpen.size()) != kGapOpen) {
        return false;
    }
    if (xml.size() < open + kGapClose.size() || xml.substr(xml.size() - kGapClose.size()) != kGapClose)
        return false;
    text = xml.substr(open, xml.size() - open - kGapClose.size());
    return text.find('<') == std::string_view::npos;
}

// The breaks of a gap's text: its own where it has them, else one line end
// of the script for each line feed of the text.
std::string BreaksOf(std::string_view text, std::string_view breaks)
{
    if (!breaks.empty())
        return std::string(breaks);
    return std::string(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), 'n');
}

// The gap between two pieces' statements as the whole tree holds it: the
// text after the earlier piece's last statement and the text a later
// piece holds before its list (what the grammar skipped there), in one
// gap element, or none where both are empty; with the line breaks of both
// where either holds a lone carriage return. False where either is not a
// lone gap.
bool JoinGaps(std::string& gap, std::string_view head)
{
    if (head.size() < kDocumentOpen.size() + kListOpen.size() || head.substr(0, kDocumentOpen.size()) != kDocumentOpen)
        return false;
    std::string_view before, after, beforeBreaks, afterBreaks;
    if (!GapText(gap, before, beforeBreaks) ||
        !GapText(head.substr(kDocumentOpen.size(), head.size() - kDocumentOpen.size() - kListOpen.size()), after,
                 afterBreaks))
        return false;
    // Two statements with nothing between them (a COPY's rows end with
    // their line break) have no gap element between them.
    std::string joined;
    if (!beforeBreaks.empty() || !afterBreaks.empty())
        joined = std::string(kGapBreaksOpen)
                     .append(BreaksOf(before, beforeBreaks))
                     .append(BreaksOf(after, afterBreaks))
                     .append("\">")
                     .append(before)
                     .append(after)
                     .append(kGapClose);
    else if (!before.empty() || !after.empty())
        joined = std::string(kGapOpen).append(before).append(after).append(kGapClose);
    gap.swap(joined);
    return true;
}

// A piece's serial document given to the packer as the writer spills it,
// split around its list of statements: the head (after the declaration, up
// to the list's first statement) once the list opens, the statements as they come, and
// the text after the list's last close kept back for the gap to the next
// piece. Only what may still be that last close and the tail after it
// stand in memory: a piece of a script's views or routines, whose serial
// form is some twenty times its text, is never held whole (17 MB for the
// last piece of a dump of 40,000 statements).
class PieceFramer {
public:
    PieceFramer(Vqe::TextPacker& packer, std::string& gap, bool first) : m_packer(packer), m_gap(gap), m_first(first) {}

    bool Take(std::string& chunk)
    {
        m_pending.append(chunk);
        chunk.clear();
        if (!m_listOpen)
            return Head();
        return Statements();
    }

    // The end of the document: the tail after the last list close is the
    // gap to the next piece.
    bool Finish()
    {
        if (!m_listOpen || m_pending.rfind(kListClose) != 0 ||
            m_pending.size() < kListClose.size() + kDocumentClose.size() ||
            std::string_view(m_pending).substr(m_pending.size() - kDocumentClose.size()) != kDocumentClose)
            return false;
        m_gap.assign(m_pending, kListClose.size(), m_pending.size() - kDocumentClose.size() - kListClose.size());
        return true;
    }

private:
    bool Head()
    {
        if (m_pending.size() >= 5 && m_pending.rfind("<?xml", 0) != 0)
            return false;
        const size_t declaration = m_pending.find("?>");
        if (declaration == std::string::npos)
            return true;
        const size_t open = m_pending.find(kListOpen, declaration + 2);
        if (open == std::string::npos)
            return true;
        const size_t listStart = open + kListOpen.size();
        const std::string_view head = std::string_view(m_pending).substr(declaration + 2, listStart - declaration - 2);
        const bool added = m_first ? m_packer.Add(kResultHeader) && m_packer.Add(head)
                                   : JoinGaps(m_gap, head) && m_packer.Add(m_gap);
        if (!added)
            return false;
        m_listOpen = true;
        m_pending.erase(0, listStart);
        return Statements();
    }

    // Everything before the last list close seen so far goes to the
    // packer; without one, all but what may begin a close cut by the
    // chunk's end.
    bool Statements()
    {
        const size_t close = m_pending.rfind(kListClose);
        size_t flush = close;
        if (close == std::string::npos)
            flush = m_pending.size() > kListClose.size() ? m_pending.size() - kListClose.size() + 1 : 0;
        if (flush == 0)
            return true;
        if (!m_packer.Add(std::string_view(m_pending).substr(0, flush)))
            return false;
        m_pending.erase(0, flush);
        return true;
    }

    Vqe::TextPacker& m_packer;
    std::string& m_gap;
    bool m_first;
    bool m_listOpen = false;
    std::string m_pending;
};

} // namespace

CVQDBSQLParser::CVQDBSQLParser()
    : m_pResources(new XsltResourceManager)
{
}

CVQDBSQLParser::~CVQDBSQLParser()
{
    delete m_pResources;
    if (!m_strRunFolder.empty()) {
        ::unlink((m_strRunFolder + "/VQParserCmd.cfg").c_str());
        ::rmdir(m_strRunFolder.c_str());
    }
}

int CVQDBSQLParser::Load(const char* grammarName)
{
    const std::string exe = GetPathOfExe();
    m_bPatternTool = false;
    for (const char* tool : kPatternTools)
        if (exe.find(tool) != std::string::npos)
            m_bPatternTool = true;
    m_strGrammarName = grammarName ? grammarName : "";
    CLogWrapper::WriteTraceF("\nVQParser%s : Creation...", m_strGrammarName.c_str());
    m_pLexer = std::make_shared<CSQLGrammarLexer>(m_strGrammarName.c_str(), m_bPatternTool);
    // Colours come from the colouring scanner below; the parse's own
    // scanner would only pile them up.
    m_pLexer->m_bColouring = false;
    m_pParser = std::make_shared<CSQLGrammarParser>(m_strGrammarName.c_str(), m_bPatternTool);
    // The colouring scanner is made on its first use (ColoringLexer): a
    // conversion never colours, and its tables are the lexer's read again.
    m_pColoringLexer.reset();
    m_bColoringLexerCreated = false;
    m_pPreprocessor = std::make_shared<Preprocessor>();
    CLogWrapper::WriteTrace("OK");
    return 0;
}

int CVQDBSQLParser::Init(const char* mode)
{
    const std::string m = mode ? mode : "";
    if (EqualsNoCase(m, "-cl"))
        m_bColoring = true;
    else if (EqualsNoCase(m, "-cb"))
        m_bComment = true;
    else
        m_bColoring = m_bComment = false;
    int result = 0;
    try {
        if (!m_pLexer || !m_pParser)
            result = -1;
        else if (m_pParser->yycreate(m_pLexer.get()) == 1 && m_pLexer->yycreate(m_pParser.get())) {
            m_bColoringLexerCreated = true;
            if (m_pColoringLexer)
                m_pColoringLexer->yycreate();
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        result = -1;
    }
    // The source database's options configure the preprocessor; a run set
    // up through settings alone (the rule-writing tools) reads them there.
    if (m_pPreprocessor && m_pDatabaseInfo)
        m_pPreprocessor->Init(m_pDatabaseInfo);
    else if (m_pPreprocessor && m_pSettings)
        m_pPreprocessor->Init(std::make_shared<PreprocessorOptions>(m_pSettings));
    if (!m_bResourcesDefined) {
        m_pResources->defineResource(std::make_shared<CVQDBSQLParserXslt>(1));
        m_pResources->defineResource(std::make_shared<CVQDBSQLParserXslt>(2));
        m_bResourcesDefined = true;
    }
    return result;
}

int CVQDBSQLParser::set_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2> info)
{
    m_pDatabaseInfo = std::move(info);
    if (!m_pDatabaseInfo) {
        m_pSettings.reset();
        return 1;
    }
    return SetSettings(std::make_shared<DatabaseInfoSettings>(m_pDatabaseInfo));
}

int CVQDBSQLParser::SetSettings(std::shared_ptr<ParserSettings> settings)
{
    m_pSettings = std::move(settings);
    if (!m_pSettings)
        return 1;
    if (!m_pLexer)
        return -1;
    auto& ext = m_pLexer->m_Extension;
    std::string text;
    if (!m_pSettings->GetText("PARSER_PR_4GL", text) || text != "WIN")
        ext.m_bParserPr4GL = false;
    text = "NO";
    m_pSettings->GetText("OPTION_VARYING_PARSING", text);
    m_bVaryingParsing = EqualsNoCase(text, "YES");
    m_pSettings->GetText("API_SOURCE_DB", ext.m_strApiSourceDb);

    const DB_VERSION_INFO version = m_pSettings->GetDbmsVersion();
    if (m_pLexer->ComputeGeneralStartState(static_cast<int>(version.dbmsType)) == -1)
        return -4;
    const auto major = static_cast<uint64_t>(version.majorVersion);
    const auto minor = static_cast<uint64_t>(version.minorVersion);
    bool ansiQuotes = false;
    if (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE) {
        if (major > 12 || major == 11 || (major == 12 && minor > 49))
            ext.m_bQuotedIdentifiers = false;
        ansiQuotes = true;
    } else if (version.dbmsType == VQDB_DB_INFORMIX) {
        ext.m_bQuotedIdentifiers = false;
        ansiQuotes = true;
    } else if (version.dbmsType == VQDB_DB_4GL_INFORMIX) {
        ext.m_bQuotedIdentifiers = false;
    }
    if (ansiQuotes) {
        bool on = ext.m_bQuotedIdentifiers;
        if (m_pSettings->GetBool("ANSI_QUOTED_IDENTIFIERS", on))
            ext.m_bQuotedIdentifiers = on;
    }
    ext.m_bIgnoreDirectives = !(version.dbmsType == VQDB_DB_CPP || version.dbmsType == VQDB_DB_C);
    m_pLexer->m_nSourceMajorVersion = static_cast<int32_t>(version.majorVersion);
    m_pLexer->m_nSourceMinorVersion = static_cast<int32_t>(version.minorVersion);

    if (version.dbmsType == VQDB_DB_PASCAL) {
        std::string defines, use = "Yes";
        m_pSettings->GetText("DEFINES", defines);
        m_pSettings->GetText("USE_DEFINES", use);
        if (!EqualsNoCase(use, "No")) {
            ext.m_bParseDelphiDirectives = false;
            if (!defines.empty()) {
                Vqe::U8CString upper(defines.c_str());
                upper.MakeUpper();
                WriteCommandConfig(std::string("DEFINES=") + upper.c_str() + "\n");
                int position = 0;
                for (;;) {
                    Vqe::U8CString token = upper.Tokenize(";", position);
                    if (token.GetLengthBytes() == 0)
                        break;
                    ext.m_lstDefined.push_front(token.c_str());
                }
            }
        }
    }
    bool assessor = false;
    m_pSettings->GetBool("AssessorIsParent", assessor);
    SetAssessorIsParentOpt(assessor);
    m_pSettings->GetText("SRC_UI_TYPE", ext.m_strSrcUiType);
    FillLexerOptions();
    return 0;
}

bool CVQDBSQLParser::WriteCommandConfig(const std::string& content)
{
    // The file goes into a folder of this object's own, made exclusively,
    // never into the current working directory where another user's file or
    // link could stand in its place.
    if (m_strRunFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/VQParser.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return false;
        m_strRunFolder = pattern;
    }
    const std::string path = m_strRunFolder + "/VQParserCmd.cfg";
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const bool complete = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    return (::close(fd) == 0) && complete;
}

void CVQDBSQLParser::FillLexerOptions()
{
    std::string value = "0";
    if (m_pSettings)
        m_pSettings->GetText("PERCENT_AS_COMMENT", value);
    m_pLexer->m_Extension.m_mapOptions.emplace("PERCENT_AS_COMMENT", value);
}

int CVQDBSQLParser::get_DatabaseInfo(std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    info = m_pDatabaseInfo;
    return m_pDatabaseInfo ? 0 : 1;
}

int CVQDBSQLParser::set_Log(std::shared_ptr<ILog> log)
{
    m_pLog = std::move(log);
    if (m_pLog)
        CLogWrapper::Init(m_pLog);
    return 0;
}

int CVQDBSQLParser::set_Query(const char* text)
{
    if (text) {
        m_strQuery = text;
        m_originalQuery.Keep(m_strQuery);
        m_bQueryAsGiven = true;
    }
    std::string().swap(m_strPacked);
    m_nPackedBytes = 0;
    // The last run's tree text goes with its room: a script's tree text is
    // some tens of bytes a source byte, and a caller that took its copy
    // (set_Query(nullptr) keeps the query) should not pay for two while it
    // translates the tree.
    std::string().swap(m_strResult);
    return 0;
}

int CVQDBSQLParser::set_ConvertingObject(std::shared_ptr<IVQDBObjectInfo> object)
{
    m_pConvertingObject = std::move(object);
    return 0;
}

int CVQDBSQLParser::get_ConvertingObject(std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!m_pConvertingObject)
        return 1;
    object = m_pConvertingObject;
    return 0;
}

std::shared_ptr<IVQDBSQLParser::UndefinedTokens> CVQDBSQLParser::GetUndefinesTokens()
{
    return m_pPreprocessor ? m_pPreprocessor->GetUndefinesTokens() : std::make_shared<UndefinedTokens>();
}

int CVQDBSQLParser::get_LastError(std::shared_ptr<IVQDBErrorInfo>& error)
{
    error = m_pLastErrorObject;
    return 0;
}

int CVQDBSQLParser::set_ParserDevelopmentMode(bool on)
{
    if (m_pParser)
        m_pParser->m_Implementation.set_DevelopmentMode(on);
    return 0;
}

int CVQDBSQLParser::DbmsType() const
{
    return m_pSettings ? static_cast<int>(m_pSettings->GetDbmsVersion().dbmsType) : kVQDBUnknownDatabaseType;
}

// ----------------------------------------------------------------- run

int CVQDBSQLParser::Parse(bool showErrors)
{
    CLogWrapper::WriteTraceF("\nParsing...");
    InstallLastError(ParserErrorRecord());
    if (!m_pParser || !m_pLexer) {
        CLogWrapper::WriteTraceF("\nFAILED: %s\n", "no grammar is loaded");
        return -1;
    }
    m_pParser->m_Implementation.m_mapErrors.clear();
    m_pParser->m_Implementation.m_bShowErrors = showErrors;
    if (!m_pSettings) {
        CLogWrapper::WriteTraceF("\nFAILED: %s\n", "DatabaseInfo or query is empty");
        return -1;
    }
    m_bInRetry = false;
    m_bPiecesPacked = false;
    const int r = ExecuteParsing(showErrors);
    ReleaseTree();
    // A script parsed in pieces is not read again in its formatted form (a
    // next Parse formats the caller's text anew): it does not stand beside
    // the caller's text through the translation.
    if (m_bPiecesPacked) {
        std::string().swap(m_strQuery);
        m_bQueryAsGiven = false;
    }
    return r;
}

void CVQDBSQLParser::ReleaseTree()
{
    if (m_pParser)
        m_pParser->ReleaseParseMemory();
    m_bTreeAtHand = false;
}

int CVQDBSQLParser::PrepareToParse()
{
    // Every run formats the caller's text: pre-formatting is not idempotent.
    if (!m_bQueryAsGiven && !m_originalQuery.Text(m_strQuery)) {
        ParserErrorRecord failed;
        failed.code = -1;
        failed.description = "the text to parse, kept packed since the last parse, cannot be read back";
        InstallLastError(std::move(failed));
        return -1;
    }
    m_bQueryAsGiven = false;
    vqparser::preformat::FormatContext context;
    context.settings = m_pSettings.get();
    context.filePath = m_strFilePath;
    context.preprocessor = m_pPreprocessor.get();
    if (m_pConvertingObject) {
        context.hasConvertingObject = true;
        Vqe::U8CString value;
        if (CVQDBOptionWrapper::GetParam(m_pConvertingObject, "FilePath", value) && !value.IsEmpty())
            context.filePath = value.c_str();
        value = "";
        if (CVQDBOptionWrapper::GetParam(m_pConvertingObject, "ObjectID", value))
            context.objectId = value.c_str();
    }
    std::string folders;
    if (m_pSettings && m_pSettings->GetText("PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES", folders))
        for (size_t start = 0; start <= folders.size();) {
            const size_t end = std::min(folders.find(';', start), folders.size());
            if (end > start)
                context.includeFolders.push_back(folders.substr(start, end - start));
            start = end + 1;
        }

    const int r = vqparser::preformat::PreformatQuery(DbmsType(), m_strQuery, context);
    for (const auto& [name, value] : context.objectOptions)
        CVQDBOptionWrapper::SetParam(m_pConvertingObject, name, Vqe::U8CString(value.data(), value.size()));
    if (m_pDatabaseInfo)
        for (const auto& [name, value] : context.infoOptions)
            CVQDBOptionWrapper::SetParam(m_pDatabaseInfo, name, Vqe::U8CString(value.data(), value.size()));
    if (!context.error.empty()) {
        ParserErrorRecord failed;
        failed.code = -1;
        failed.description = context.error;
        m_originalQuery.Text(failed.failedQuery);
        InstallLastError(std::move(failed));
    }
    return r;
}

int CVQDBSQLParser::ExecuteParsing(bool showErrors)
{
    if (m_pConvertingObject) {
        Vqe::U8CString path("");
        if (CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(m_pConvertingObject.get()), "FilePath", path))
            m_strFilePath = path.c_str();
    }
    const size_t dot = m_strFilePath.rfind('.');
    if (dot != std::string::npos && EqualsNoCase(m_strFilePath.substr(dot + 1), "properties")) {
        ReleaseTree();
        m_strResult = "<SQL>" + m_strQuery + "</SQL>";
        replaceXmlHeader();
        return 0;
    }
    if (!m_bPatternTool) {
        const int r = PrepareToParse();
        if (r == 100 || r == -1)
            return r;
    }
    // A long script's tree is parsed and packed in pieces where it can
    // be: its serial form is then written, and its errors are those of the
    // whole, for the retry below.
    m_bPiecesPacked = m_bPackTree && !m_bColoring && !m_bComment && ParseInPieces();
    const int d = m_bPiecesPacked                 ? 0
                  : (m_bColoring || m_bComment) ? ExecuteParsingColoring(showErrors)
                                                : ExecuteParsingInternal(showErrors);
    if (m_bColoring || m_bComment)
        // A colour map is no tree: it is neither checked nor serialised.
        return d;
    // Only a parse that goes straight on to its serial form leaves its
    // text unwritten: a retry keeps the first run's text, and a failed
    // parse reports with it.
    if (m_bTextDeferred && (d != 0 || IsParseHasErrors())) {
        m_pParser->WriteTreeText(m_strResult, m_pParser->TreeTextBytes());
        m_bTextDeferred = false;
    }
    bool child = false;
    m_pSettings->GetBool("MORV_CHILD", child);
    if (m_bVaryingParsing && !m_bInRetry && (IsParseHasErrors() || d < 0)) {
        // A retry that succeeds has serialised its own tree: serialising it
        // again would run the stylesheet over its output. A failed retry
        // leaves the first run's raw tree, which is serialised once below,
        // and a child run refuses it for its errors as without the retry.
        if (RetryWithOtherOpts(showErrors))
            return 0;
        if (m_strResult.empty() && !m_bPiecesPacked)
            return -1;
        if (child && m_pParser->HasErrors())
            return -1;
    } else if (d != 0 || (child && m_pParser->HasErrors())) {
        SetLastError();
        return -1;
    }
    CLogWrapper::WriteTrace("OK\n");
    if (m_bPiecesPacked)
        return 0;
    CLogWrapper::WriteTrace("\nExecuteTree2Serial: execution...");
    const int rc = ExecuteTree2Serial();
    if (rc >= 0) {
        CLogWrapper::WriteTrace("\nOK\n");
        return 0;
    }
    ParserErrorRecord failed;
    failed.description = "can't transform tree to serial";
    if (!m_strSerialError.empty())
        failed.description += ": " + m_strSerialError;
    InstallLastError(failed);
    CLogWrapper::WriteTrace("\n");
    CLogWrapper::WriteTraceF("FAILED: %s\n", failed.description.c_str());
    return rc;
}

int CVQDBSQLParser::ExecuteParsingInternal(bool showErrors)
{
    ReleaseTree();
    m_pParser->m_Implementation.set_Query(m_strQuery);
    m_pLexer->set_Query(m_strQuery, DbmsType());
    // A tree that is packed is written from the entries: its text would
    // only be dropped (ExecuteParsing writes it where it is read).
    m_pParser->m_bDeferTreeText = m_bPackTree;
    m_bTextDeferred = false;
    int r;
    try {
        r = m_pParser->yyparse();
    } catch (...) {
        m_pParser->m_bDeferTreeText = false;
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        ReleaseTree();
        SetLastError(0, "Exception in yyparse", nullptr, nullptr);
        CLogWrapper::WriteTraceF("\nFAILED: %s\n", "Exception in yyparse");
        return -1;
    }
    const bool deferred = m_pParser->m_bDeferTreeText;
    m_pParser->m_bDeferTreeText = false;
    if (r != 0) {
        // The parse failed: its entries belong to nothing.
        ReleaseTree();
        return r;
    }
    if (deferred && !m_pParser->EntriesAtHand()) {
        // Entries were made after the root wrote its document, and the
        // text it left unwritten cannot be written from them: the text is
        // parsed again, written as the root reduces.
        ReleaseTree();
        m_pParser->m_Implementation.m_mapErrors.clear();
        const bool pack = m_bPackTree;
        m_bPackTree = false;
        const int again = ExecuteParsingInternal(showErrors);
        m_bPackTree = pack;
        return again;
    }
    // The entries stay until the tree-to-serial pass has written the serial
    // form from them. The tree text is taken, not copied: nothing reads the
    // parser's copy after this, and a second copy is 22 bytes a source byte.
    m_strResult = std::move(m_pParser->m_Implementation.m_strResult);
    m_pParser->m_Implementation.m_strResult.clear();
    m_bTreeAtHand = true;
    m_bTextDeferred = deferred;
    UpdateWarningsInfo();
    return 0;
}

CSQLGrammarLexer& CVQDBSQLParser::ColoringLexer()
{
    // It scans with the tables of the same grammar, set up as the lexer was.
    if (!m_pColoringLexer) {
        m_pColoringLexer = std::make_unique<CSQLGrammarLexer>(m_strGrammarName.c_str(), m_bPatternTool);
        if (m_bColoringLexerCreated)
            m_pColoringLexer->yycreate();
    }
    return *m_pColoringLexer;
}

int CVQDBSQLParser::ExecuteParsingColoring(bool)
{
    auto& lexer = ColoringLexer();
    lexer.m_Extension.m_strColoring.clear();
    lexer.set_Query(m_strQuery, DbmsType());
    if (m_bComment)
        lexer.SetState(lexer.m_mapDefines["SS_FIND_COMMENT"]);
    try {
        while (lexer.yylex() != 0) {
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        SetLastError(0, "Exception in yylex on coloring", nullptr, nullptr);
        CLogWrapper::WriteTraceF("\nFAILED: %s\n", "Exception in yylex");
        return -1;
    }
    ReleaseTree();
    m_strResult = lexer.m_Extension.m_strColoring;
    CLogWrapper::WriteTrace("OK\n");
    return 0;
}

void CVQDBSQLParser::TryParseWithOtherOpts(bool showErrors)
{
    RetryWithOtherOpts(showErrors);
}

bool CVQDBSQLParser::RetryWithOtherOpts(bool showErrors)
{
    if (!m_pParser || !m_pLexer)
        return false;
    const std::string result = m_strResult;
    // A first run parsed in pieces left its result packed.
    std::string packed;
    packed.swap(m_strPacked);
    const std::uint64_t packedBytes = m_nPackedBytes;
    const bool piecesPacked = m_bPiecesPacked;
    auto& quoted = m_pLexer->m_Extension.m_bQuotedIdentifiers;
    quoted = !quoted;
    const auto errors = m_pParser->m_Implementation.m_mapErrors;
    m_pParser->m_Implementation.m_mapErrors.clear();
    const bool wasRetry = m_bInRetry;
    m_bInRetry = true;
    // The retry run pre-formats the caller's text again (PrepareToParse
    // starts from it), not the text the first run formatted: formatting is
    // not idempotent.
    const int r = ExecuteParsing(showErrors);
    m_bInRetry = wasRetry;
    if (IsParseHasErrors() || r < 0) {
        // The first run's text comes back; the tree at hand is the retry's.
        ReleaseTree();
        m_strResult = result;
        m_strPacked.swap(packed);
        m_nPackedBytes = packedBytes;
        m_bPiecesPacked = piecesPacked;
        quoted = !quoted;
        m_pParser->m_Implementation.m_mapErrors = errors;
        SetLastError();
        return false;
    }
    return true;
}

bool CVQDBSQLParser::IsParseHasErrors()
{
    return m_pParser && m_pParser->HasErrors();
}

std::string CVQDBSQLParser::FastParse()
{
    if (!m_pParser || !m_pLexer)
        return std::string();
    m_pParser->m_Implementation.set_Query(m_strQuery);
    m_pLexer->set_Query(m_strQuery, DbmsType());
    try {
        m_pParser->yyparse();
    } catch (...) {
        m_pParser->ReleaseParseMemory();
        throw;
    }
    m_pParser->ReleaseParseMemory();
    return m_pParser->m_Implementation.m_strResult;
}

int CVQDBSQLParser::get_SQLTree(Vqe::U8CString& tree)
{
    if (m_bColoring)
        tree = ("<Coloring>" + m_strResult + "</Coloring>").c_str();
    else
        tree = m_strResult.c_str();
    return 0;
}

int CVQDBSQLParser::take_SQLTree(Vqe::U8CString& tree)
{
    if (m_bColoring) {
        get_SQLTree(tree);
        return set_Query(nullptr);
    }
    // The caller's string takes the bytes over, without a copy, up to a
    // NUL as get_SQLTree gives them; a tree text holds none.
    tree.TakeBytes(m_strResult);
    return set_Query(nullptr);
}

int CVQDBSQLParser::set_PackTree(bool on)
{
    m_bPackTree = on;
    return 0;
}

int CVQDBSQLParser::take_PackedSQLTree(std::string& packed, std::uint64_t& bytes)
{
    packed.clear();
    bytes = 0;
    if (m_bColoring || m_strPacked.empty() || !m_strResult.empty())
        return 1;
    packed.swap(m_strPacked);
    std::string().swap(m_strPacked);
    bytes = m_nPackedBytes;
    m_nPackedBytes = 0;
    return set_Query(nullptr);
}

bool CVQDBSQLParser::PackSerialForm(size_t bytes)
{
    // The text the packer is given is the one the result would hold: the
    // header replaceXmlHeader gives it instead of the writer's own.
    Vqe::TextPacker packer(m_strPacked);
    bool first = true;
    const vqparser::SerialSpill spill = [&](std::string& piece) {
        if (first) {
            first = false;
            const size_t end = piece.find("?>");
            if (end == std::string::npos || !packer.Add(kResultHeader))
                return false;
            return packer.Add(std::string_view(piece).substr(end + 2));
        }
        return packer.Add(piece);
    };
    std::string room;
    if (m_pParser->WriteSerialForm(room, bytes, spill) && !first && packer.Finish()) {
        m_nPackedBytes = packer.Bytes();
        return true;
    }
    // The stylesheets write it, as for any tree the writer cannot take.
    std::string().swap(m_strPacked);
    m_nPackedBytes = 0;
    return false;
}

bool CVQDBSQLParser::ParseInPieces()
{
    VQDB::ScriptDialect dialect;
    if (!PieceDialect(DbmsType(), dialect) || m_strQuery.size() < 2 * m_nPieceBytes)
        return false;
    // The scanner reads a DELIMITER block of these in one start condition,
    // which a piece's scan begins in where the piece before left it
    // (ParsePieceTree): a piece cut under one of them is read as the whole
    // reads it. Under any other delimiter the scanner ends statements
    // elsewhere than the client, and no cut is sure to fall between two.
    static const std::vector<std::string_view> kPieceDelimiters = {";", ";;", "$$", "//"};
    const std::vector<size_t> cuts = VQDB::ScriptPieceStarts(m_strQuery, dialect, m_nPieceBytes, kPieceDelimiters);
    if (cuts.empty())
        return false;
    const auto begin = std::chrono::steady_clock::now();
    ReleaseTree();
    std::string().swap(m_strResult);
    std::string().swap(m_strPacked);
    m_nPackedBytes = 0;
    auto& implementation = m_pParser->m_Implementation;
    bool packed = false;
    size_t pieces = 0;
    m_pParser->BeginPieceReports(m_strQuery);
    {
        // The pieces' lists of statements join into the one list the whole
        // script's tree holds; the gap after a piece's last statement goes
        // between it and the next piece's first, as in the whole tree.
        Vqe::TextPacker packer(m_strPacked);
        std::string serial;
        std::string gap;
        std::multimap<uint64_t, std::string> errors;
        std::string lastError;
        int state = -1;
        int line = 1;
        size_t from = 0;
        size_t end = 0;  // the cut that ends the piece at hand; cuts.size() for the script's end
        bool failed = false;
        for (;;) {
            const int startState = state;
            const int startLine = line;
            // A cut inside a statement the grammar reads whole (a routine's
            // body without a DELIMITER) leaves that statement open at the
            // piece's end: the parse fails, or finds its error there, past
            // the last statement's line. The piece then takes the next one
            // too.
            bool parsed = false;
            for (int growth = 0; !parsed && growth <= kMostPieceGrowth; ++growth) {
                const size_t to = end == cuts.size() ? m_strQuery.size() : cuts[end];
                state = startState;
                line = startLine;
                const bool whole = ParsePieceTree(m_strQuery.substr(from, to - from), state, line);
                if (end == cuts.size()) {
                    parsed = whole;
                    break;
                }
                const auto endLine = static_cast<uint64_t>(
                    startLine + std::count(m_strQuery.begin() + static_cast<std::ptrdiff_t>(from),
                                           m_strQuery.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
                parsed = whole && implementation.m_mapErrors.lower_bound(endLine) == implementation.m_mapErrors.end();
                if (!parsed) {
                    m_pParser->DropPieceReports();
                    ++end;
                }
            }
            if (!parsed) {
                failed = true;
                break;
            }
            // The accepted piece's serial form goes to the packer as it is
            // written; a writer that cannot take the tree leaves the packed
            // text unfinished, and the script is parsed whole.
            PieceFramer framer(packer, gap, pieces == 0);
            const vqparser::SerialSpill spill = [&framer](std::string& chunk) { return framer.Take(chunk); };
            const bool written = m_pParser->WriteSerialForm(serial, m_pParser->TreeTextBytes(), spill) && framer.Finish();
            std::string().swap(serial);
            ReleaseTree();
            if (!written) {
                failed = true;
                break;
            }
            m_pParser->TakePieceReports();
            // A statement the grammar does not know is an error of the
            // whole at its line, which the pieces count on.
            errors.insert(implementation.m_mapErrors.begin(), implementation.m_mapErrors.end());
            if (!implementation.m_strLastError.empty())
                lastError = implementation.m_strLastError;
            ++pieces;
            if (end == cuts.size())
                break;
            from = cuts[end];
            ++end;
        }
        packed = !failed && packer.Add(kListClose) && packer.Add(gap) && packer.Add(kDocumentClose) && packer.Finish();
        if (packed) {
            m_nPackedBytes = packer.Bytes();
            implementation.m_mapErrors = std::move(errors);
            implementation.m_strLastError = std::move(lastError);
        } else {
            CLogWrapper::WriteTraceF("\nParseInPieces: piece %zu is not parsed as a part of the whole; the script is "
                                     "parsed whole",
                                     pieces + 1);
        }
    }
    ReleaseTree();
    m_pParser->DropPieceReports();
    m_pParser->EndPieceReports(packed);
    if (packed && !implementation.m_mapErrors.empty())
        m_pParser->ReportErrorCount(implementation.m_mapErrors.size(), m_strQuery);
    if (!packed) {
        implementation.m_mapErrors.clear();
        implementation.m_strLastError.clear();
        std::string().swap(m_strPacked);
        m_nPackedBytes = 0;
        return false;
    }
    UpdateWarningsInfo();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
    CLogWrapper::WriteTraceF("\nParseInPieces: %zu pieces in %lld ms (%llu bytes packed into %zu)", pieces,
                             static_cast<long long>(ns / 1000000), static_cast<unsigned long long>(m_nPackedBytes),
                             m_strPacked.size());
    return true;
}

bool CVQDBSQLParser::ParsePieceTree(const std::string& piece, int& state, int& line)
{
    ReleaseTree();
    m_pParser->m_Implementation.m_mapErrors.clear();
    m_pParser->m_Implementation.m_strLastError.clear();
    m_pParser->m_Implementation.set_Query(piece);
    m_pLexer->set_Query(m_pParser->m_Implementation.Query(), DbmsType());
    // The scan goes on where the piece before left it: in its start
    // condition (a DELIMITER block, strings with backslash escapes) and
    // at its line.
    if (state >= 0) {
        m_pLexer->yybegin(state);
        m_pLexer->yyset_lineno(line);
    }
    m_pParser->m_bDeferTreeText = true;
    int r;
    try {
        r = m_pParser->yyparse();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        r = -1;
    }
    const bool deferred = m_pParser->m_bDeferTreeText;
    m_pParser->m_bDeferTreeText = false;
    if (r != 0 || !deferred || !m_pParser->EntriesAtHand() || m_pParser->TreeTextBytes() >= Vqe::xmltext::kMaxBytes)
        return false;
    state = m_pLexer->yyget_start_state();
    line = m_pLexer->yyget_lineno();
    return true;
}

int CVQDBSQLParser::get_ColoringMap(Vqe::U8CString& map)
{
    map = m_strResult.c_str();
    return 0;
}

std::string CVQDBSQLParser::GetParsedXml()
{
    return m_strResult;
}

int CVQDBSQLParser::ExecuteTree2Serial()
{
    const auto begin = std::chrono::steady_clock::now();
    CLogWrapper::WriteTrace("\nExecuteTree2Serial: used internal execution");
    int rc = 0;
    std::string serial;
    // The tree text and its serial form are each some twenty bytes a
    // source byte, and the serial form is written from the parser's
    // entries: the text goes first, and is written again from the same
    // entries only for the stylesheets, should the entries not make the
    // serial form.
    bool textGone = false;
    std::string().swap(m_strPacked);
    m_nPackedBytes = 0;
    const bool deferred = m_bTextDeferred && m_pParser && m_pParser->EntriesAtHand();
    m_bTextDeferred = false;
    const size_t textBytes = deferred ? m_pParser->TreeTextBytes() : m_strResult.size();
    if ((!m_strResult.empty() || deferred) && m_bTreeAtHand && m_pParser && textBytes < Vqe::xmltext::kMaxBytes &&
        m_pParser->EntriesAtHand()) {
        const size_t bytes = textBytes;
        std::string().swap(m_strResult);
        textGone = true;
        if (m_bPackTree && PackSerialForm(bytes)) {
            // The packed text stands for the result: nothing is left to
            // read back or to give a header.
            ReleaseTree();
            const auto ns =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
            CLogWrapper::WriteTraceF("\nExecuteTree2Serial: elapsed %lld ms (%llu bytes packed into %zu)",
                                     static_cast<long long>(ns / 1000000),
                                     static_cast<unsigned long long>(m_nPackedBytes), m_strPacked.size());
            return 0;
        }
        if (m_pParser->WriteSerialForm(serial, bytes)) {
            // The built-in stylesheets' serial form, written from the
            // parser's tree: the same bytes without reading the tree text
            // back.
            m_strResult = std::move(serial);
        } else {
            std::string().swap(serial);  // the room made for it
            m_pParser->WriteTreeText(m_strResult, bytes);
            textGone = false;
        }
    }
    if (!m_strResult.empty() && !textGone) {
        Vqe::U8CString text(m_strResult.c_str());
        rc = Tree2Serial(m_pDatabaseInfo, text);
        if (rc == 0)
            m_strResult = text.c_str();
    }
    ReleaseTree();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
    CLogWrapper::WriteTraceF("\nExecuteTree2Serial: elapsed %lld ms", static_cast<long long>(ns / 1000000));
    replaceXmlHeader();
    return rc;
}

int CVQDBSQLParser::Tree2Serial(std::shared_ptr<IVQDBDatabaseInfo2>, Vqe::U8CString& text)
{
    if (!m_bResourcesDefined) {
        m_pResources->defineResource(std::make_shared<CVQDBSQLParserXslt>(1));
        m_pResources->defineResource(std::make_shared<CVQDBSQLParserXslt>(2));
        m_bResourcesDefined = true;
    }
    m_strSerialError.clear();
    Vqe::XslTransform transform(m_pResources->getResource(2));
    const auto prepare = [this](xmlDocPtr tree) {
        // Past the stack the stylesheet can recurse on, the process would
        // die: such a tree fails its pass instead.
        const size_t depth = vqparser::OpenListChains(tree);
        const size_t allowed = vqparser::SerialDepthAllowed();
        if (depth <= allowed)
            return true;
        m_strSerialError = "the parse tree is nested " + std::to_string(depth) + " levels deep, more than the " +
                           std::to_string(allowed) + " the tree-to-serial pass can walk";
        return false;
    };
    xmlDocPtr doc = transform.apply(Vqe::u8string(text.c_str()), prepare);
    if (!doc) {
        CLogWrapper::WriteTrace("VQParser> ERROR: Tree2Serial error.");
        if (!m_strSerialError.empty())
            CLogWrapper::WriteTraceF(" %s", m_strSerialError.c_str());
        return -1;
    }
    const Vqe::u8string serial = Vqe::XmlDocument::save(doc, false, false);
    xmlFreeDoc(doc);
    text = serial.c_str();
    return 0;
}

void CVQDBSQLParser::replaceXmlHeader()
{
    if (m_strResult.find("<?xml") != std::string::npos) {
        const size_t end = m_strResult.find("?>");
        if (end != std::string::npos)
            m_strResult.erase(0, end + 2);
    }
    m_strResult.insert(0, kResultHeader);
}

// -------------------------------------------------------------- errors

void CVQDBSQLParser::InstallLastError(ParserErrorRecord record)
{
    m_lastError = std::move(record);
    m_pLastErrorObject = std::make_shared<ParserErrorInfo>(m_lastError);
}

void CVQDBSQLParser::SetLastError(int64_t code, const char* description, const char* native,
                                  const std::multimap<uint64_t, std::string>* errors)
{
    m_lastError = ParserErrorRecord();
    m_lastError.code = code;
    if (description)
        m_lastError.description = description;
    if (native)
        m_lastError.nativeInfo = native;
    if (errors)
        for (const auto& [line, token] : *errors)
            ++m_lastError.errors[token];
    InstallLastError(m_lastError);
}

void CVQDBSQLParser::SetLastError()
{
    if (!m_pParser)
        return;
    const std::string& last = m_pParser->m_Implementation.m_strLastError;
    const int line = ExtractLineNumber(last);
    std::string place;
    GetErrorPlace(static_cast<uint64_t>(static_cast<int64_t>(line)), m_strQuery, place);
    const std::string message = last + " " + place;
    const auto errors = m_pParser->m_Implementation.m_mapErrors;
    SetLastError(0, message.c_str(), nullptr, &errors);
    CLogWrapper::WriteTraceF("\nFAILED: %s\n", message.c_str());
}

int CVQDBSQLParser::ExtractLineNumber(const std::string& message)
{
    if (message.empty()) {
        CLogWrapper::WriteTrace("\nVQParser: ExtractLineNumber(): errorMessage == Empty\n");
        return -1;
    }
    const size_t space = message.find(' ');
    if (space == std::string::npos)
        return -1;
    const std::string first = message.substr(0, space);
    if (first.empty())
        return -1;
    std::istringstream in(first);
    int value = 0;
    in >> value;
    return value;
}

void CVQDBSQLParser::GetErrorPlace(uint64_t line, const std::string& query, std::string& place)
{
    if (line == ~uint64_t{0}) {
        CLogWrapper::WriteTrace("\nVQParser: GetErrorPlace(): numLine == -1\n");
        return;
    }
    if (query.empty())
        return;
    std::vector<std::string> lines;
    size_t from = 0;
    for (;;) {
        const size_t lf = query.find('\n', from);
        lines.push_back(query.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos)
            break;
        from = lf + 1;
    }
    const uint64_t n = lines.size();
    if (line < 1 || line > n)
        return;
    std::string excerpt;
    if (n == 1)
        excerpt = lines[0];
    else if (line == 1)
        excerpt = lines[0] + "\n" + lines[1];
    else if (line == n)
        excerpt = lines[n - 2] + "\n" + lines[n - 1];
    else
        excerpt = lines[line - 2] + "\n" + lines[line - 1] + "\n" + lines[line];
    place = "Code lines:\n<<<<\n" + excerpt + "\n>>>>\n";
}

void CVQDBSQLParser::UpdateWarningsInfo()
{
    if (!m_pSettings)
        return;
    int32_t type = 0;
    m_pSettings->GetInt("CONVERTED_OBJECT_TYPE", type);
    const auto& errors = m_pParser->m_Implementation.m_mapErrors;
    auto counts = m_pSettings->GetWarningsCount();
    counts[type] += errors.size();
    m_pSettings->SetWarningsCount(counts);
    auto types = m_pSettings->GetWarningsTypes();
    for (const auto& [line, token] : errors)
        ++types[token];
    m_pSettings->SetWarningsTypes(types);
}

// ---------------------------------------------------- tool exchange

int CVQDBSQLParser::CreateVQParserCmdParameterList(std::string& text, bool showErrors, unsigned long querySize)
{
    if (!m_pLexer)
        return -1;
    const auto& ext = m_pLexer->m_Extension;
    const auto flag = [](bool b) { return b ? 1 : 0; };
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  " /%s=%s /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%d /%s=%zd /%s=%d /%s=%d",
                  "DBNAME", m_pLexer->m_strGrammarName.c_str(), "DBTYPE", DbmsType(), "SHOWERR", flag(showErrors),
                  "COLORING", flag(m_bColoring), "COMMENT", flag(m_bComment), "PARSER_PR4GL", flag(ext.m_bParserPr4GL),
                  "MSSQL_QID", flag(ext.m_bQuotedIdentifiers), "CURCOLOR", ext.m_nCurColor, "LLINE", ext.m_nLastLineStart,
                  "PRCHAR", ext.m_nPrevChar, "CHAR", ext.m_nChar, "SSTATE", ext.m_nStartState, "LBRACKETS", ext.m_nBrackets,
                  "PATTERNVER", flag(m_pLexer->m_bPatternTool), "QUERYSIZE", static_cast<ssize_t>(querySize),
                  "IPCMD_OPT_PARSE_DIRECTIVES", flag(!ext.m_bIgnoreDirectives),
                  "IPCMD_OPT_PARSE_DELPHI_DIRECTIVES", flag(ext.m_bParseDelphiDirectives));
    text += buf;
    const auto add = [&text](const std::string& name, const std::string& value) { text += " /" + name + "=" + value; };
    if (!ext.m_strApiSourceDb.empty())
        add("APISOURCEDB", ext.m_strApiSourceDb);
    if (!ext.m_strSrcUiType.empty())
        add("SRC_UI_TYPE", ext.m_strSrcUiType);
    for (const auto& [name, value] : ext.m_mapOptions)
        add(name, value);
    return 0;
}

int CVQDBSQLParser::CreateVQTranslatorCmdParameterList(std::string& text, int querySize)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, " /%s=%s /%s=%d", "XSLTPATH", ".Precompiled\\tree2serial.crs", "QUERYSIZE", querySize);
    text += buf;
    if (GetAssessorIsParentOpt())
        text += " /MORVMAWZD";
    return 0;
}
