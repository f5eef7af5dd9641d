#include "settings/testing/RunSettingsProbe.h"

#include "interfaces/IVQDBDatabaseInfo.h"

#include <string>

namespace {

// Control characters written as their escapes, so a row can name them.
std::string Visible(const char* text)
{
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        switch (*p) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += *p;
        }
    }
    return out;
}

// A text form as the user wrote it: its backslashes doubled, so that it
// cannot be taken for the characters it stands for.
std::string WrittenForm(const char* text)
{
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\\')
            out += "\\\\";
        else
            out += Visible(std::string(1, *p).c_str());
    }
    return out;
}

std::string Record(const DB_VERSION_INFO& r)
{
    return std::to_string(r.dbmsType) + "/" + std::to_string(r.dbmsSubType) + "/" + std::to_string(r.majorVersion) +
           "/" + std::to_string(r.minorVersion) + "/" + std::to_string(r.subMinorVersion) + " second " +
           std::to_string(r.secondDbmsType) + "/" + std::to_string(r.secondDbmsSubType);
}

std::string Flag(bool on)
{
    return on ? "true" : "false";
}

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}

} // namespace

std::map<std::string, std::string> RunSettingsProbe::Dump(const Morvane& d)
{
    std::map<std::string, std::string> out;
    out["datasource"] = d.m_datasource.str();
    out["user"] = d.m_userName.str();
    for (int type = 0; type < 17; ++type)
        out["pattern" + std::to_string(type)] = d.m_objectSelections[type].str();
    out["select"] = Text(d.m_selectClause);
    out["selectFile"] = Text(d.m_selectClauseFile);
    out["selectFolder"] = d.m_pathTableNamesFile.str();
    out["startRow"] = std::to_string(d.m_startRow);
    out["maxRows"] = std::to_string(d.m_maxRows);
    out["source"] = Record(d.m_inSourceDB);
    out["sourceKind"] = d.m_sourceKind.str();
    out["targetKind"] = d.m_targetKind.str();
    out["target"] = d.m_spTargetDB ? Record(GetDbInfo(std::shared_ptr<IVQDBDatabaseInfo>(d.m_spTargetDB))) : "(none)";
    out["targetName"] = d.m_outTargetDBStr.str();
    out["targetVersion"] = d.m_targetDBVersion.str();
    out["targetHost"] = Text(d.m_targetHost);
    out["targetPort"] = d.m_targetPortGiven;
    out["targetUser"] = Text(d.m_targetUser);
    const StrColDelimiter& delim = *d.m_delimiter;
    out["colDelim"] = Visible(delim.m_colDelimiter);
    out["colText"] = WrittenForm(delim.m_colDelimiterText);
    out["colLen"] = std::to_string(delim.m_colDelimiterLength);
    out["lineDelim"] = Visible(delim.m_lineDelimiter);
    out["lineText"] = WrittenForm(delim.m_lineDelimiterText);
    out["lineLen"] = std::to_string(delim.m_lineDelimiterLength);
    out["lineDefault"] = Flag(delim.m_lineDelimiterDefault);
    out["format"] = std::to_string(static_cast<int>(d.m_outFormat));
    out["decPoint"] = d.m_decimalPoint ? std::string(1, d.m_decimalPoint) : std::string("(none)");
    out["resolveConflicts"] = Flag(d.m_resolveDelimiterConflicts);
    out["lobsInside"] = Flag(d.m_placeLobsInsideText);
    out["removeTrailSpaces"] = Flag(d.m_removeTrailSpacesVarchar);
    out["dateFormat"] = d.m_dateFormat.str();
    out["prefetch"] = std::to_string(d.m_prefetchRows);
    out["useConstraintNames"] = Flag(d.m_useConstraintNames);
    out["convertIdentity"] = Flag(d.m_convertIdentityColumns);
    out["commitCount"] = std::to_string(d.m_insCommitCount);
    out["odbcFloat"] = Flag(d.m_useOdbcFloatConvert);
    out["db2NativeTimestamp"] = Flag(d.m_db2NativeTimestamp);
    out["sqlplusExit"] = Flag(d.m_sqlplusExitCmd);
    out["sqlplusToDate"] = Flag(d.m_sqlplusToDate);
    out["replaceNewline"] = Visible(d.m_replaceNewline.data());
    out["booleans"] = d.m_booleanRepresentation.str();
    out["removeNewline"] = Flag(d.m_removeNewline);
    out["fixGaps"] = std::to_string(d.m_fixColumnGaps);
    out["codePage"] = d.m_codePage.str();
    out["batch"] = std::to_string(d.m_batchSize);
    out["partSize"] = std::to_string(d.m_dataFilePartSize);
    out["skipExport"] = Flag(d.m_skipExportIfDataFilesExist);
    out["constraintsForQueries"] = Flag(d.m_exportConstraintsForQueries);
    out["namesFirstRow"] = Flag(d.m_columnNamesFirstRow);
    out["excluded"] = d.m_excludeColList.str();
    out["emptyAsNull"] = Flag(d.m_convertEmptyStringToNull);
    out["pdq"] = d.m_pdqPriority.str();
    out["iniPath"] = d.m_iniFilePath.str();
    out["importSystem"] = std::to_string(d.m_importSystem);
    out["importOrder"] = std::to_string(d.m_importOrder) + " " + d.m_importOrderName.str();
    out["dir"] = d.m_dirExportFiles.str();
    out["lobDir"] = d.m_lobDir.str();
    out["impDir"] = d.m_impDir.str();
    out["impLobDir"] = d.m_impLobDir.str();
    out["outFiles"] = d.m_outFilesName.str();
    out["otf"] = Text(d.m_outTextFileNameSwitch);
    out["tablst"] = Text(d.m_tabLst);
    out["gcmd"] = d.m_generalCmdFile.str();
    out["log"] = d.m_logFileName.str();
    out["report"] = Flag(d.m_generateReport);
    out["reportFolder"] = d.m_reportFolder.str();
    out["shell"] = d.m_unixShellLocation.str();
    out["statInfo"] = std::to_string(d.m_statInfo);
    out["noDDL"] = Flag(d.m_noDDL);
    out["noCmd"] = Flag(d.m_noCmd);
    out["ddlOnly"] = Flag(d.m_ddlOnly);
    out["nonStop"] = Flag(d.m_nonStop);
    out["replication"] = Flag(d.m_replicationConvert);
    out["versionTimestamp"] = Flag(d.m_generateVersionTimestamp);
    out["trace"] = Flag(d.m_traceMode);
    out["traceLevel"] = std::to_string(d.m_traceLevel);
    out["profiling"] = Flag(d.m_profiling);
    out["developer"] = Flag(d.m_isTestEnvNear);
    out["parseOnly"] = Flag(d.m_parseOnly);
    out["fileNamesDump"] = Flag(d.m_fileNamesDump);
    out["statInfoRun"] = Flag(d.m_statInfoMode);
    out["output"] = d.m_outputKind.str();
    out["defs"] = d.m_defsFolder.str();
    out["conflv"] = d.m_confidentialityLevel.str();
    return out;
}
