// Which rules of the stage map a run applies, in which order, from which
// file; and the prepared transform of each rule, compiled once per
// translator and direction.
#include "plugin/VQDBSQLTranslator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "runtime/rules/StylesheetLoader.h"
#include "stagemap/XsltTable.h"

#include <libxml/parser.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); !what.empty() && at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Why a rule set's text cannot be a stylesheet, or "": an empty text (a
// file emptied or cut to nothing), or one that is not well-formed XML (cut
// short, damaged). Either would run as a stage that converts nothing, or
// fail later without a name.
std::string StylesheetFault(const std::string& text, const std::string& path)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return "it is empty";
    return NotWellFormedXml(text, path.c_str(), XML_PARSE_HUGE);
}

// The file a rule set was read from, for messages: the first of its
// candidate paths that is there.
std::string RuleFilePath(const std::string& file)
{
    for (const std::string& path : Vqe::Rules::CandidatePaths(Vqe::Rules::CurrentRuleLocation(), file, true)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return file;
}

// A selected rule's file as the loaders take it, below the rules folder.
std::string RuleFileOf(const CVQDBSQLTranslator::XSLT_INFO& rule, bool archiveMode)
{
    const std::string path = rule.strPath.str();
    if (archiveMode)
        return path;
    if (rule.strType == "Manual")
        return "Manual/" + path + ".crs";
    if (rule.strType == "Auto")
        return "Auto/" + path + ".crs";
    return ".Precompiled/" + path;
}

DB_VERSION_INFO VersionOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    return GetDbInfo(std::static_pointer_cast<IVQDBDatabaseInfo>(info));
}

// The selection treats every DB2 edition as the generic DB2 row.
const DB_INFO& SelectionRow(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    DB_VERSION_INFO version = VersionOf(info);
    if (version.dbmsType == VQDB_DB_DB2)
        return GetFullNameDbInfo("DB2", false);
    return GetDbInfo(version);
}

std::string SourceOption(const std::shared_ptr<IVQDBDatabaseInfo2>& info, const char* name)
{
    Vqe::U8CString value;
    if (!info || !CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(info.get(), name, value))
        return std::string();
    return value.str();
}

bool SameNoCase(const std::string& a, const char* b)
{
    return Vqe::U8CString(a).CollateNoCase(b) == 0;
}

// Splices the common sub-stylesheet of a CommonToCommon or pattern rule;
// the rule runs without it when there is none.
void ApplyCommonSubStylesheet(std::string& text, const std::string& path, const DB_INFO& source,
                              const DB_INFO& target)
{
    std::string kind;
    if (path.find("CommonToCommon/") != std::string::npos || path.find("PatternFromCommon/") != std::string::npos)
        kind = "From" + source.shortName.str();
    else if (path.find("PatternToCommon/") != std::string::npos)
        kind = "To" + target.shortName.str();
    else
        return;
    size_t slash = path.rfind('/');
    std::string name = "Manual/" + path.substr(0, slash + 1) + kind + ".crs";
    if (LoadSubXSLT(text, name) >= 0)
        CLogWrapper::WriteTraceF("Translator common info: %s successfully loaded.\n", name.c_str());
    else
        CLogWrapper::WriteTraceF("Translator common info: %s nothing to load.\n", name.c_str());
}

} // namespace

void CVQDBSQLTranslator::GetXsltArray(std::vector<XSLT_INFO>& rules, std::vector<std::string>* missing) const
{
    if (!pStageMap)
        return;
    const DB_INFO& source = SelectionRow(spSourceInfo);
    const DB_INFO& target = SelectionRow(spTargetInfo);
    const bool archive = pStageMap->archiveMode;
    for (const VQDB_STAGE_INFO& stage : pStageMap->stages) {
        if (stage.strCondition == "STAT" && nStatFlag == 0)
            continue;
        if (stage.strCondition == "bEqualDatabases" && source.index != target.index)
            continue;
        if (stage.strCondition == "!bEqualDatabases" && source.index == target.index)
            continue;
        for (const VQDB_XSLT_MAP_INFO& entry : stage.xslts.items) {
            VQDB_XSLT_MAP_INFO candidate =
                entry.bDatabaseXslt
                    ? entry.GetDBInfo(static_cast<std::uint64_t>(entry.strDirection == "Src" ? source.index
                                                                                           : target.index))
                    : entry;
            if (!Check(candidate.expCondition, spSourceInfo, spTargetInfo, bDevelopmentMode))
                continue;
            XSLT_INFO info;
            info.nId = static_cast<std::uint32_t>(candidate.nId);
            info.strType = candidate.strType;
            info.strName = candidate.strName;
            info.nReserved = candidate.nReserved;
            info.strStage = stage.strName;
            std::string path = candidate.strPath.str();
            if (!archive) {
                const std::string type = candidate.strType.str();
                std::string file;
                if (type == "Manual") {
                    file = "Manual/" + path + ".crs";
                } else if (type == "Auto") {
                    size_t slash = path.find('/');
                    size_t p = slash == std::string::npos ? 0 : slash + 1;
                    if (path.compare(p, 3, "DB2") == 0 && source.wizardName == "DB2")
                        path = path.substr(0, p) + "DB2";
                    file = "Auto/" + path + ".crs";
                } else {
                    if (type != "Precompiled")
                        CLogWrapper::WriteTrace(
                            "Translator warning: bad type of conversion rule file, crs will be 'Precompiled'\n");
                    file = ".Precompiled/" + path;
                }
                std::string text;
                // A stage without a file of its own for this direction is
                // not run; one whose file is there but does not load (empty,
                // an archive that does not unpack) fails its transform by
                // name, as it would never convert what it is for.
                if (LoadXSLTFromFile(text, file) < 0) {
                    if (RuleFilePath(file) == file) {
                        CLogWrapper::WriteTraceF("Translator info: %s isn't used\n", file.c_str());
                        // A shipped stage the map names for this direction
                        // has no reason to be absent: the set is damaged.
                        // Manual and Auto rules, and the per-DBMS files of
                        // a database rule, are there only where one exists.
                        if (missing && !entry.bDatabaseXslt && file.rfind(".Precompiled/", 0) == 0)
                            missing->push_back(Vqe::Rules::CurrentRuleLocation().folder + file);
                        continue;
                    }
                } else {
                    ApplyCommonSubStylesheet(text, path, source, target);
                }
            }
            info.strPath = path;
            rules.push_back(std::move(info));
        }
    }
}

std::shared_ptr<xsltwrap::LIBXMLTransformDoc> CVQDBSQLTranslator::GetTransformHelper(const XSLT_INFO& rule)
{
    const DB_INFO& source = GetDbInfo(VersionOf(spSourceInfo));
    const DB_INFO& target = GetDbInfo(VersionOf(spTargetInfo));
    const std::string path = rule.strPath.str();
    std::string key = source.shortName.str() + "_" + target.shortName.str() + "_" + path;
    if (auto found = mapTransformCache.find(key); found != mapTransformCache.end())
        return found->second;

    const std::string file = RuleFileOf(rule, pStageMap && pStageMap->archiveMode);
    std::string text;
    int read = LoadXSLTFromFile(text, file);
    ApplyCommonSubStylesheet(text, path, source, target);
    strTransformFault.clear();
    if (read < 0) {
        strTransformFault = "Translator: the rule set " + RuleFilePath(file) +
                            " cannot be read: it is missing, empty or an archive that does not unpack.";
        return {};
    }
    std::string folder = path;
    if (size_t dot = folder.rfind('.'); dot != std::string::npos)
        folder = folder.substr(0, dot);
    if (size_t slash = folder.find('/'); slash != std::string::npos)
        folder = folder.substr(0, slash);
    if (Vqe::Rules::ImportResolveFile(Vqe::Rules::CurrentRuleLocation(), text, folder, source.shortName.str(),
                                      target.shortName.str()) < 0)
        return {};
    if (const std::string fault = StylesheetFault(text, RuleFilePath(file)); !fault.empty()) {
        strTransformFault = "Translator: the rule set " + RuleFilePath(file) + " cannot be used: " + fault + ".";
        return {};
    }
    if (bDevelopmentMode) {
        std::filesystem::path dump = XmlSourceFilePath();
        // The rule name becomes a file name beside the input dump, never a path.
        std::string name = rule.strName.str();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dump.replace_filename((name == ".." || name == "." ? std::string("_") : name) + ".xslt");
        saveFileFromString(dump, text);
    }
    auto transform = std::make_shared<xsltwrap::LIBXMLTransformDoc>();
    if (!transform->SetStylesheet(text)) {
        // Well-formed, but no stylesheet the engine compiles (an element or
        // attribute of it changed): it would fail every object later.
        strTransformFault = "Translator: the rule set " + RuleFilePath(file) +
                            " cannot be used: it does not compile as a stylesheet; it is damaged.";
        return {};
    }
    mapTransformCache[key] = transform;
    return transform;
}

namespace {

// Directions the system carries without translation rules: the same DBMS,
// or two of one family whose scripts read alike.
bool OneFamily(std::int64_t source, std::int64_t target)
{
    const auto postgres = [](std::int64_t type) {
        return type == VQDB_DB_POSTGRESQL || type == VQDB_DB_ENTERPRISEDB || type == VQDB_DB_GREENPLUM ||
               type == VQDB_DB_VPOSTGRES;
    };
    const auto mysql = [](std::int64_t type) { return type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB; };
    return source == target || (postgres(source) && postgres(target)) || (mysql(source) && mysql(target));
}

// The database systems a run can write DDL for. A direction into one of
// them that no rule converts would write the source's text under the
// target's name; directions between programming languages and report or
// form formats keep their own handling of a stage map without their rules.
bool DatabaseSystem(std::int64_t type)
{
    static constexpr std::int64_t kSystems[] = {
        VQDB_DB_DB2, VQDB_DB_ORA, VQDB_DB_MSSQL, VQDB_DB_MSSQL_GOOGLE_CLOUD_SQL, VQDB_DB_SYBASE, VQDB_DB_MySQL,
        VQDB_DB_PERVASIVE, VQDB_DB_INFORMIX, VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM,
        VQDB_DB_HIRDB, VQDB_DB_SPLICE_MACHINE, VQDB_DB_ACCESS, VQDB_DB_ANTS, VQDB_DB_SOLID, VQDB_DB_NEOVIEW,
        VQDB_DB_NETEZZA, VQDB_DB_HPNonStop, VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_TERADATA, VQDB_DB_INTERBASE,
        VQDB_DB_FIREBIRD, VQDB_DB_SAP_HANA, VQDB_DB_CACHE, VQDB_DB_VPOSTGRES, VQDB_DB_ADABAS, VQDB_DB_4DSQLSERVER,
        VQDB_DB_INGRES, VQDB_DB_SEABASE, VQDB_DB_NUODB, VQDB_DB_MARIADB, VQDB_DB_MySQL_AMAZON_AURORA,
        VQDB_DB_MySQL_GOOGLE_CLOUD_SQL, VQDB_DB_PostgreSQL_AMAZON_AURORA, VQDB_DB_PostgreSQL_GOOGLE_CLOUD_SQL,
        VQDB_DB_GBASE, VQDB_DB_REDSHIFT, VQDB_DB_ADVANTAGE, VQDB_DB_PROGRESS, VQDB_DB_SQLBase,
        VQDB_DB_MS_AZURE_SQL, VQDB_DB_MS_AZURE_SQL_WAREHOUSE, VQDB_DB_SNOWFLAKE, VQDB_DB_PostgresPro,
        VQDB_DB_SingleStoreDB};
    for (const std::int64_t system : kSystems)
        if (system == type)
            return true;
    return false;
}

// The families of the directions the shipped rule set converts; SQLite is
// the unknown DBMS.
enum class Family { Other, PostgreSql, MySql, Unknown };

Family FamilyOf(std::int64_t type)
{
    if (type == VQDB_DB_POSTGRESQL)
        return Family::PostgreSql;
    if (type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB)
        return Family::MySql;
    if (type == kVQDBUnknownDatabaseType)
        return Family::Unknown;
    return Family::Other;
}

// The stages the shipped map runs for each of its directions. Each stage
// holds a defence the others count on (the decoding of the source's quoting,
// the rewriting into the target's dialect, the project's names, the
// encoding into the target's quoting): a set without one of them, sealed or
// hand-written, would write the source's text, or names in the other
// family's quoting, under the target's name.
struct NeededStages {
    Family source;
    Family target;
    std::vector<const char*> stages;
};

const std::vector<NeededStages>& ShippedDirections()
{
    static const std::vector<NeededStages> directions = {
        {Family::PostgreSql, Family::MySql, {"Statements", "Decode", "Direction", "Names", "Encode", "Identifiers"}},
        {Family::MySql, Family::PostgreSql, {"Statements", "Decode", "Direction", "Names", "Encode", "Identifiers"}},
        {Family::Unknown, Family::PostgreSql, {"Statements", "Decode", "Direction", "Names", "Encode", "Identifiers"}},
        {Family::Unknown, Family::MySql, {"Statements", "Decode", "Direction", "Names", "Encode", "Identifiers"}},
        {Family::PostgreSql, Family::PostgreSql, {"Statements", "Decode", "Direction", "Names", "Identifiers"}},
        {Family::MySql, Family::MySql, {"Direction"}},
    };
    return directions;
}

} // namespace

std::vector<std::string> CVQDBSQLTranslator::NeededStageNames(std::int64_t source, std::int64_t target)
{
    std::vector<std::string> names;
    for (const NeededStages& direction : ShippedDirections())
        if (direction.source == FamilyOf(source) && direction.target == FamilyOf(target))
            names.assign(direction.stages.begin(), direction.stages.end());
    return names;
}

std::string CVQDBSQLTranslator::RuleSetFault()
{
    if (!pStageMap)
        return {};
    if (!pStageMap->strFault.empty())
        return pStageMap->strFault;
    if (!spSourceInfo || !spTargetInfo)
        return {};
    std::vector<XSLT_INFO> rules;
    std::vector<std::string> missing;
    GetXsltArray(rules, &missing);
    if (!missing.empty())
        return "the rule set names " + missing.front() + " for this direction, and it is missing";
    const DB_VERSION_INFO source = VersionOf(spSourceInfo);
    const DB_VERSION_INFO target = VersionOf(spTargetInfo);
    // SQLite is the unknown DBMS as a target as well as a source. Out of a
    // database, every target needs rules: ANSI, a language or a desktop
    // format without any would be given the source's own text.
    const auto database = [](std::int64_t type) { return DatabaseSystem(type) || type == kVQDBUnknownDatabaseType; };
    const std::string where = pStageMap->archiveMode ? GetPathOfExe() + "/crs/crs.dat"
                                                     : GetPathOfExe() + "/" + GetRulesFolder() + "/.dat/rules.dat";
    const auto named = [](const DB_VERSION_INFO& version) {
        return version.dbmsType == kVQDBUnknownDatabaseType ? std::string("SQLite") : GetDbFullName(version).str();
    };
    if (rules.empty() && (database(target.dbmsType) || database(source.dbmsType)) &&
        !OneFamily(source.dbmsType, target.dbmsType))
        return "the installed rule set (" + where + ") holds no conversion from " + named(source) + " into " +
               named(target) + ": this direction needs rule data";
    // Two of one family need no rules; a set that converts them at all
    // converts them whole.
    const bool unconverted = rules.empty() && OneFamily(source.dbmsType, target.dbmsType);
    for (const std::string& stage :
         unconverted ? std::vector<std::string>() : NeededStageNames(source.dbmsType, target.dbmsType)) {
        const bool present = std::any_of(rules.begin(), rules.end(),
                                         [&stage](const XSLT_INFO& rule) { return rule.strStage.str() == stage; });
        if (!present)
            return "the rule set's stage map " + where + " holds no " + stage + " stage for " + named(source) +
                   " into " + named(target) + ", and a conversion of this direction needs one";
    }
    // Every stage is read, checked and compiled now, so that a damaged one
    // stops the run before anything is written instead of failing its
    // objects one by one.
    const std::string folder = Vqe::Rules::CurrentRuleLocation().folder;
    for (const XSLT_INFO& rule : rules) {
        if (GetTransformHelper(rule)) {
            // A byte changed inside a comment or a string leaves the stage
            // valid: only its digest tells it from the installed one.
            const std::string read = RuleFilePath(RuleFileOf(rule, pStageMap->archiveMode));
            if (read.rfind(folder, 0) == 0)
                if (std::string fault = pStageMap->StageDigestFault(read.substr(folder.size())); !fault.empty())
                    return fault;
            continue;
        }
        std::string fault = strTransformFault;
        if (fault.rfind("Translator: ", 0) == 0)
            fault.erase(0, 12);
        if (!fault.empty() && fault.back() == '.')
            fault.pop_back();
        return fault.empty() ? "the rule set's stage " + rule.strName.str() + " (" + rule.strPath.str() +
                                   ") cannot be prepared: a stylesheet it imports is missing or damaged"
                             : fault;
    }
    // The run prepares its transforms again as it meets them, as it did
    // before this check (a development run writes each one out then).
    mapTransformCache.clear();
    return {};
}

void CVQDBSQLTranslator::FormSkippedStages()
{
    lstSkippedStages.clear();
    DB_VERSION_INFO source = VersionOf(spSourceInfo);
    DB_VERSION_INFO target = VersionOf(spTargetInfo);
    if (target.dbmsType == VQDB_DB_JAVA || target.dbmsType == VQDB_DB_CS) {
        std::string api = SourceOption(spSourceInfo, "API_TARGET_DB");
        std::string targetDb = SourceOption(spSourceInfo, "TARGET_DB");
        std::string name = ReplaceAll(GetDbFullName(source).str(), " ", "_");
        bool add = false;
        if (source.dbmsType == VQDB_DB_ORA)
            add = SameNoCase(api, "ORA") || SameNoCase(api, "ORACLE") || SameNoCase(targetDb, "ORA") ||
                  SameNoCase(targetDb, "ORACLE") || target.dbmsType == VQDB_DB_CS;
        else if (source.dbmsType == VQDB_DB_MSSQL)
            add = SameNoCase(api, "MSSQL") || SameNoCase(api, "MSSQLServer") || SameNoCase(targetDb, "MSSQL") ||
                  SameNoCase(targetDb, "MSSQLServer");
        else if (source.dbmsType == VQDB_DB_4GL_PROGRESS)
            add = true;
        if (add)
            lstSkippedStages.push_back("CRS_DB_YACC_TO_COMMON" + name);
    }
    bool fromCommon = false;
    if (source.dbmsType == VQDB_DB_COBOL)
        fromCommon = target.dbmsType == VQDB_DB_CPP || target.dbmsType == VQDB_DB_JAVASCRIPT;
    else if (source.dbmsType == VQDB_DB_4GL_PROGRESS || source.dbmsType == VQDB_DB_IBM_RPG ||
             source.dbmsType == VQDB_DB_PLI)
        fromCommon = target.dbmsType == VQDB_DB_JAVA || target.dbmsType == VQDB_DB_JAVASCRIPT;
    else
        fromCommon = target.dbmsType == VQDB_DB_JAVASCRIPT;
    if (fromCommon)
        lstSkippedStages.push_back("CRS_DB_YACCFROMCOMMON" + GetDbFullName(target).str());
}

bool CVQDBSQLTranslator::IsSkippedStage(const Vqe::U8CString& name) const
{
    for (const auto& skipped : lstSkippedStages)
        if (skipped.CollateNoCase(name.c_str()) == 0)
            return true;
    return false;
}

int CVQDBSQLTranslator::get_StageXsltNumber(std::uint64_t* count)
{
    std::vector<XSLT_INFO> rules;
    GetXsltArray(rules);
    if (count)
        *count = rules.size() + 1;
    return 0;
}

int CVQDBSQLTranslator::get_StageXsltInfo(std::int64_t stage, TRANSLATOR_STAGE_INFO& info)
{
    std::vector<XSLT_INFO> rules;
    XSLT_INFO input;
    input.strName = "Input";
    rules.push_back(input);
    GetXsltArray(rules);
    if (stage < 0 || static_cast<std::uint64_t>(stage) >= rules.size()) {
        info.nId = 0;
        return -1;
    }
    const XSLT_INFO& rule = rules[static_cast<size_t>(stage)];
    info.nId = rule.nId;
    info.strName = rule.strName;
    info.strFileName = GetFileName(stage, rule.strName.c_str());
    info.strFileName2 = info.strFileName;
    return 0;
}
