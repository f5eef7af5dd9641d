// One converted database object into its output file: whether it is written
// at all, its drop statement and commented source, the file's name and
// extension, the header, the text with the terminators its target's client
// tool needs, and the registration of the file with the per-object import
// scripts.
#include "driver/Morvane.h"
#include "driver/PathManager.h"

#include "output/ObjectBody.h"
#include "output/OutputFile.h"
#include "output/OutputOptions.h"

#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include "dbms/DbInfoAccessors.h"
#include "dbms/IdentifierRules.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "output/OutputPaths.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "strings/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position of the first whole word CREATE in any case, or npos.
std::size_t FindCreateWord(const std::string& text)
{
    for (std::size_t at = 0; at + 6 <= text.size(); ++at) {
        if (output::Lower(text.substr(at, 6)) != "create")
            continue;
        if (at > 0 && IsWordChar(text[at - 1]))
            continue;
        if (at + 6 < text.size() && IsWordChar(text[at + 6]))
            continue;
        return at;
    }
    return std::string::npos;
}

// The position of the CREATE that opens the text's statement: the first
// word of a line outside comments, or npos. A text left for manual work
// holds its CREATE in comment lines, where a drop put in front of it would
// end the comment and run what follows.
std::size_t FindStatementCreate(const std::string& text)
{
    bool inBlock = false;
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos)
            end = text.size();
        std::size_t at = line;
        while (at < end) {
            if (inBlock) {
                const std::size_t close = text.find("*/", at);
                if (close == std::string::npos || close >= end) {
                    at = end;
                    break;
                }
                inBlock = false;
                at = close + 2;
                continue;
            }
            if (text[at] == ' ' || text[at] == '\t' || text[at] == '\r') {
                ++at;
                continue;
            }
            if (text.compare(at, 2, "/*") == 0) {
                inBlock = true;
                at += 2;
                continue;
            }
            break;
        }
        // The mysql client's DELIMITER line stands before a routine's
        // CREATE, whose drop goes inside the block it opens; a session's
        // SET line before any object's.
        auto opensWith = [&](const std::string& word) {
            return at + word.size() <= end && output::Lower(text.substr(at, word.size())) == word &&
                   (at + word.size() == end || !IsWordChar(text[at + word.size()]));
        };
        const bool settingLine = opensWith("delimiter") || (opensWith("set") && text.find(';', at) < end);
        if (at < end && text.compare(at, 2, "--") != 0 && text[at] != '#' && !settingLine) {
            if (at + 6 <= end && output::Lower(text.substr(at, 6)) == "create" && (at + 6 == end || !IsWordChar(text[at + 6])))
                return at;
            // The line opens some other statement: the object's own comes
            // first where the rules wrote it.
            return std::string::npos;
        }
        line = end + 1;
    }
    return std::string::npos;
}

// Objects whose script is one CREATE of the object's own, for which a rerun
// and a replace must drop what stands under its name first: a view's CREATE
// of a name that exists fails, and so does a routine's or a trigger's in
// the MySQL family.
bool ReplacedByItsCreate(int type, std::int64_t target)
{
    if (type == VQDB_DBO_VIEW)
        return target == VQDB_DB_MySQL || target == VQDB_DB_SingleStoreDB || target == VQDB_DB_POSTGRESQL;
    if (type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION || type == VQDB_DBO_TRIGGER)
        return target == VQDB_DB_MySQL || target == VQDB_DB_SingleStoreDB;
    return false;
}

std::string CTimeWithoutNewline(time_t time)
{
    char buffer[64] = {};
    ctime_r(&time, buffer);
    std::string text = buffer;
    std::string out;
    for (char c : text)
        if (c != '\n')
            out += c;
    return out;
}

} // namespace

int Morvane::WriteObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString fileItem, Vqe::U8CString schema,
                         Vqe::U8CString name, const char*)
{
    if (GetAssessorIsParentOpt())
        return 0;
    // One copy of the converted text, which a file of SQL has at its
    // longest: the object keeps its own.
    std::string script = output::Text(object, "TargetScript").GiveBytes();
    const Vqe::U8CString xmlName = output::Text(object, "XMLName");
    const int type = static_cast<int>(VQDBIdentifierStringToType(xmlName));
    const DB_VERSION_INFO target = GetOutTargetDB();
    const DB_VERSION_INFO source = GetInSourceDB();

    if (target.dbmsType == VQDB_DB_POSTGRESQL) {
        // Overloads (one name, other arguments) are routines of their own:
        // each has its file, never the one an overload wrote before it.
        const auto taken = [&](const std::string& item) {
            const std::vector<std::string>& same = m_writtenFileItems[type];
            return IfTargetExists(type, item) ||
                   ((type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION) &&
                    std::find(same.begin(), same.end(), item) != same.end());
        };
        if (taken(fileItem.str())) {
            for (int suffix = 2;; ++suffix) {
                const std::string candidate = fileItem.str() + std::to_string(suffix);
                if (!taken(candidate)) {
                    fileItem = candidate;
                    break;
                }
            }
        }
        m_writtenFileItems[type].push_back(fileItem.str());
    }
    const Vqe::U8CString fullName = schema.IsEmpty() ? name : Vqe::U8CString(schema.str() + "." + name.str());

    const bool createdInTranslator = output::Flag(object, "TargetObjectCreatedInTranslator");
    const bool hibernate = source.dbmsType == VQDB_DB_ORA && target.dbmsType == VQDB_DB_JAVA &&
                           output::EqualsNoCase(output::Text(m_spDatabaseSession, "API_TARGET_DB"), "hibernate") &&
                           (type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION || type == VQDB_DBO_PACKAGE);

    // A rerun into a used target replaces the run's objects. PostgreSQL
    // targets drop views too: CREATE VIEW of a name that exists fails, and
    // CREATE OR REPLACE VIEW refuses a changed column list.
    // The same holds for a view or routine whose text the rules kept as the
    // source wrote it (one family into itself): its CREATE opens one of its
    // lines.
    const bool pgView = target.dbmsType == VQDB_DB_POSTGRESQL && type == VQDB_DBO_VIEW;
    const bool kept = !createdInTranslator && ReplacedByItsCreate(type, target.dbmsType);
    if (((target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_SingleStoreDB || pgView) &&
         createdInTranslator) || kept) {
        const char* option = GetDropOptionName(type);
        if (option && output::Text(m_spDatabaseSession, option) == "1") {
            const std::size_t at = kept ? FindStatementCreate(script) : FindCreateWord(script);
            if (at != std::string::npos) {
                // The names stand quoted for the target: the drop must reach
                // this object and nothing else, whatever its name holds. It
                // names the schema the rules placed the object in, never the
                // source's when the run names another.
                const Vqe::U8CString placed = PlacedSchema(schema, name);
                const std::string quoted = placed.IsEmpty() ? QuoteIdentifier(target, name).str()
                                                            : QuoteIdentifier(target, placed).str() + "." +
                                                                  QuoteIdentifier(target, name).str();
                script.insert(at, GenerateDropStatement(xmlName, Vqe::U8CString(quoted)));
            }
        }
    }
    if (IsTraceMode() && output::YesText(object, "CREATED_FROM_PACKAGE")) {
        Vqe::U8CString commented = "--Commented source\n";
        commented += output::Text(object, "COMMENTED_SOURCE");
        commented.Replace("\n", "\n--");
        script = commented.str() + "\n\n" + script;
    }
    if (output::Text(object, "NeedRemove") == "1" && !(m_statInfoMode && (type == VQDB_DBO_SCRIPT || hibernate)))
        return 0;

    std::string open = "--";
    std::string close;
    if (target.dbmsType == VQDB_DB_HIRDB) {
        open = "/*";
        close = "*/";
    }
    const std::string delimiter = m_stmtDelimiter.data();
    auto failed = [&](const char* action) {
        CLogWrapper::WriteLogConversionError("\nError(conversion): %s\n", m_sysError.GetErrorMessage(action));
        return -1;
    };
    // The name and the path come from the catalogue: a line break in them
    // would start a log line of its own that could pass for the run's.
    auto refused = [&](const std::string& reason) {
        CLogWrapper::WriteLogConversionError(
            "\nError(conversion): %s\n", Vqe::ControlCharactersEscaped(fullName.str() + ": " + reason).c_str());
        return -1;
    };
    auto versionLines = [&](std::string& text) {
        if (!GetGenerateVersionTimestamp())
            return;
        text += open + " Generated by (c) " + GetSignVerInfo().str() + close + "\n";
        text += open + " Timestamp: " + CTimeWithoutNewline(m_startTime) + close + "\n";
    };
    auto registerFile = [&](const Vqe::U8CString& item, const char* label, const char* logName, bool flag) {
        if (!m_spObjectDDLGenerator)
            return;
        if (GetImportSystem() == IMPORT_SYSTEM_WINDOWS)
            m_spObjectDDLGenerator->CreateCmdFileForDatabaseObject(item.c_str(), type, label, logName, flag);
        else
            m_spObjectDDLGenerator->CreateBourneShellScriptForDatabaseObject(item.c_str(), type, label, logName, flag);
    };

    // Rules and defaults: a small definition file of their own.
    if (type == VQDB_DBO_RULE || type == VQDB_DBO_DEFAULT) {
        Vqe::U8CString trimmed(script);
        trimmed.Trim();
        if (trimmed.IsEmpty())
            return 0;
        const bool rule = type == VQDB_DBO_RULE;
        const Vqe::U8CString item = GetObjectFileName(schema, name, type, object);
        const std::string relative = item.str() + (target.dbmsType == VQDB_DB_JAVA ? ".java" : ".sql");
        std::string path;
        std::string reason;
        if (!output::PreparePathInside(GetDir(), relative, path, reason))
            return refused(reason);
        SetObjDDLFile(object, Vqe::U8CString(path));
        const Vqe::U8CString headerCommands = GetHeaderCommandsForSQLfiles();
        std::string text = open + (rule ? " Rule" : " Default") + " definition script " + DDL::ShownName(fullName.str()) + " for " +
                           GetOutTargetDBStr().str() + close + "\n";
        versionLines(text);
        text += headerCommands.str();
        const std::string body = ValidateOutput(trimmed).str();
        text += target.dbmsType == VQDB_DB_ORA ? body + "\n/\n\n" : body + delimiter + "\n\n";
        if (target.dbmsType == VQDB_DB_ORA && GetSqlplusExitCmd())
            text += "EXIT" + delimiter + "\n\n";
        const bool written = output::WriteFile(path, output::FileMode::Replace, output::HoldsSecret(type, text, !headerCommands.IsEmpty()),
                                               [&](FILE* file) { WriteObject(file, "%s", text.c_str()); });
        if (!written)
            return failed(rule ? "Creating Rule file" : "Creating Default file");
        registerFile(Vqe::PathRemoveExtension(Vqe::PathGetFileName(Vqe::U8CString(path))), rule ? "Rule" : "Default",
                     nullptr, false);
        return 0;
    }

    if (type == VQDB_DBO_SCRIPT || hibernate)
        return WriteSourceFileObject(object, fileItem, name, std::move(script), type);

    // The object mode.
    const std::int64_t t = target.dbmsType;
    std::string extension = "sql";
    if (t == VQDB_DB_JAVA || t == VQDB_DB_ANDROID || t == VQDB_DB_JPL ||
        (type >= VQDB_DBO_STOREDPROCEDURE && type <= VQDB_DBO_PACKAGE &&
         (t == VQDB_DB_HPNonStop || t == VQDB_DB_VERTICA_ANALYTIC_DATABASE)))
        extension = "java";
    else if (t == VQDB_DB_JUPYTER_NOTEBOOKS)
        extension = "ipynb";
    if (extension == "java" && type >= VQDB_DBO_STOREDPROCEDURE && type <= VQDB_DBO_TRIGGER)
        fileItem = GetJavaFileNameDependsOnClass(object, fileItem);
    std::string path;
    std::string reason;
    if (!output::PreparePathInside(GetDir(), fileItem.str() + "." + extension, path, reason))
        return refused(reason);
    SetObjDDLFile(object, Vqe::U8CString(path));
    std::string writePath = path;
    const bool union_ = m_pathManager && m_pathManager->CreateUnionFilePathEx(GetDir(), writePath);

    if (t == VQDB_DB_JAVA || t == VQDB_DB_ANDROID || t == VQDB_DB_JPL || t == VQDB_DB_CPP || t == VQDB_DB_C ||
        t == VQDB_DB_IPHONE || t == VQDB_DB_OBJECTIVEC || extension == "java" ||
        output::Text(object, "CONVERTED_TO_JAVA") == "1") {
        open = "//";
        close.clear();
    } else if (t == VQDB_DB_HIRDB || t == VQDB_DB_SAP_HANA) {
        open = "/*";
        close = "*/";
    } else {
        open = "--";
        close.clear();
    }
    Vqe::U8CString typeWord = VQDBGetLogObjectName(type);
    std::string word = typeWord.str();
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    // A script that is the source's own DDL names where the run placed it.
    const std::string placed = output::Text(object, "ImportedName").str();
    std::string header = open + " " + word + " definition script " +
                         DDL::ShownName(placed.empty() ? fullName.str() : placed) + " for " +
                         GetOutTargetDBStr().str() + close + "\n";
    versionLines(header);
    std::string text = t == VQDB_DB_JUPYTER_NOTEBOOKS ? std::string() : header;
    // psql reads a file in the locale's encoding (SQL_ASCII or LATIN1
    // without a UTF-8 one): a view's names and literals are UTF-8, as the
    // table scripts say at their top too.
    if (t == VQDB_DB_POSTGRESQL && extension == "sql")
        text += "\\encoding UTF8\n";
    const Vqe::U8CString headerCommands = GetHeaderCommandsForSQLfiles();
    text += headerCommands.str();
    // The user's own header commands stand before the statements the
    // writer meant.
    const std::size_t statementsAt = text.size();
    Vqe::U8CString validated = ValidateOutput(Vqe::U8CString(script));
    if (t == VQDB_DB_JAVA && extension == "java")
        FormatTargetScript(validated, 1);

    output::BodyInputs in;
    in.type = type;
    in.target = target;
    in.source = source;
    in.delimiter = delimiter;
    in.createdInTranslator = createdInTranslator;
    in.targetCommented = output::Text(object, "TARGET_COMMENTED").str();
    in.withoutDelimiter = output::Text(object, "WITHOUT_DELIMITER").str();
    in.exclude = output::Text(object, "Exclude").str();
    in.doNotAddDelimiter = output::Text(object, "DoNotAddDelimiter").str();
    in.logicalTable = output::Text(object, "LOGICAL_TABLE").str();
    in.viewUniqueIndex = output::Text(object, "VIEW_UNQ_IDX").str();
    m_mySqlSynonymDelim = false;
    m_mySqlSynonymDelim = output::AppendBody(in, validated.str(), text);

    if (t == VQDB_DB_ORA && GetSqlplusExitCmd())
        text += type == VQDB_DBO_TABLE ? "EXIT" + delimiter + "\n\n"
                                        : "SHOW ERRORS" + delimiter + "\n\nEXIT" + delimiter + "\n\n";
    // The last look at a view's script, as at a table's: its names stand in
    // the target's own quoting, never in the other family's, whatever the
    // rules did with them.
    const bool mySqlFamily = t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_SingleStoreDB;
    const bool definition = type == VQDB_DBO_SEQUENCE || type == VQDB_DBO_STOREDPROCEDURE ||
                            type == VQDB_DBO_FUNCTION || type == VQDB_DBO_TRIGGER;
    if ((type == VQDB_DBO_VIEW || definition) && (mySqlFamily || t == VQDB_DB_POSTGRESQL)) {
        std::vector<std::string> names;
        for (const Vqe::U8CString& part : {schema, name, object ? object->get_SchemaName() : Vqe::U8CString(),
                                          object ? object->get_ObjectName() : Vqe::U8CString(),
                                          PlacedSchema(schema, name)})
            if (!part.IsEmpty())
                names.push_back(part.str());
        // The object as the writer spells it: in the schema the run placed
        // it in, or its own, or unqualified.
        const char quote = mySqlFamily ? '`' : '"';
        const auto quoted = [quote](const std::string& part) {
            std::string out(1, quote);
            for (const char c : part)
                out += c == quote ? std::string(2, c) : std::string(1, c);
            return out + quote;
        };
        std::vector<std::string> spellings{quoted(name.str())};
        for (const Vqe::U8CString& in : {PlacedSchema(schema, name), schema})
            if (!in.IsEmpty())
                spellings.push_back(quoted(in.str()) + "." + quoted(name.str()));
        // The DROP the conversion puts before a sequence's CREATE names it
        // by its full name unquoted, which PostgreSQL folds to lower case.
        if (type == VQDB_DBO_SEQUENCE && object) {
            const std::string dropped = GetObjectFullName(5, object).str();
            spellings.push_back(mySqlFamily ? dropped : Vqe::AsciiLower(dropped));
        }
        const DDL::QuotingFamily family = mySqlFamily ? DDL::QuotingFamily::MySql : DDL::QuotingFamily::PostgreSql;
        // A definition the rules left for manual work is its source text
        // behind comment marks, which holds no statement.
        std::optional<DDL::QuotingFault> fault;
        if (!definition)
            fault = DDL::CheckNameQuoting(text, family, names);
        if (!fault)
            fault = DDL::CheckMeantStatements(text.substr(statementsAt), family,
                                              definition ? DDL::WriterScript::Definition : DDL::WriterScript::View,
                                              spellings, names);
        if (fault) {
            CLogWrapper::WriteLogConversionError(
                "\nError(conversion): %s %s: %s: %s; its script is not written\n", word.c_str(),
                DDL::ShownName(placed.empty() ? fullName.str() : placed).c_str(), DDL::ShownName(fault->name).c_str(),
                fault->cause.c_str());
            return -1;
        }
    }
    Vqe::U8CString out(text);
    const bool secret = output::HoldsSecret(type, text, !headerCommands.IsEmpty());
    const bool written = output::WriteFile(writePath, union_ ? output::FileMode::Append : output::FileMode::Replace,
                                           secret, [&](FILE* file) { WriteObject(file, out); });
    if (!written)
        return failed("Creating function file");
    if (m_pathManager && m_pathManager->IsUnionDDL()) {
        std::string single;
        m_pathManager->GetSqlFileNameEx(single);
        fileItem = single;
    }
    if (output::Lower(extension) != "java") {
        const bool flag = (t == VQDB_DB_MySQL || t == VQDB_DB_SingleStoreDB) &&
                          (createdInTranslator || output::Flag(object, "Dirty"));
        const Vqe::U8CString logName = placed.empty() ? GetObjectLogName(object) : Vqe::U8CString(placed.c_str());
        registerFile(fileItem, xmlName.c_str(), logName.c_str(), flag);
    }
    return 0;
}
