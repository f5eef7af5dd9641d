// Objects that came from source files (and Oracle code converted to Java
// for Hibernate) keep the structure of the converted application: a file
// of their own, named and foldered by direction, with the source file's
// extension where the direction keeps it, pretty-printed for some target
// languages; hexadecimal bitmap resources become binary files again.
#include "driver/Morvane.h"

#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "extraction/ScriptTextsAside.h"
#include "output/OutputFile.h"
#include "output/OutputOptions.h"
#include "strings/HexDigit.h"

#include "dbms/DbInfoAccessors.h"
#include "dbms/vqdbDbNames.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "names/fileslog/NamesKeeper.h"
#include "output/OutputPaths.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/TextFileHelpers.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <utility>

namespace output {

// The bitmap bytes of a hexadecimal text: white space dropped, everything
// before the bitmap signature "424D" dropped, each pair read as a number
// from its first character (a pair starting with a non-digit gives 0).
std::string BitmapBytes(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            digits += c;
    const std::size_t signature = digits.find("424D");
    if (signature != std::string::npos)
        digits.erase(0, signature);
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        int value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const int digit = Vqe::HexDigitValue(digits[j]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

} // namespace output

int Morvane::WriteSourceFileObject(std::shared_ptr<IVQDBObjectInfo> object, const Vqe::U8CString& fileItem,
                                   const Vqe::U8CString& name, std::string script, int type)
{
    if (script.empty() && !m_statInfoMode)
        return 0;
    const DB_VERSION_INFO target = GetOutTargetDB();
    const DB_VERSION_INFO source = GetInSourceDB();
    const std::string sourceFile = output::XmlAttribute(object, "file");
    const Vqe::U8CString defaultExtension = GetDbDefaultExtension(target);
    Vqe::U8CString extension = GetTargetExtBasedOnSourceExt(object, name);
    Vqe::U8CString item = GetObjectFileItemBasedOnDirection(object, fileItem, name);
    ModifyObjectFileItemAndExtensionForEmptyScripts(object, name, extension, item);
    // The object's converted text is not read while this function writes
    // its own copy.
    const extraction::ScriptTextsAside aside(object, extraction::kScriptTargetText);
    const Vqe::U8CString sourceDb = output::Text(m_spDatabaseSession, "SOURCE_DB");
    const Vqe::U8CString targetDb = output::Text(m_spDatabaseSession, "TARGET_DB");
    if (extension == defaultExtension &&
        ((source.dbmsType == VQDB_DB_ORA && target.dbmsType == VQDB_DB_HIRDB) ||
         (source.dbmsType == VQDB_DB_COBOL && target.dbmsType == VQDB_DB_COBOL &&
          output::EqualsNoCase(sourceDb, "ORACLE") && output::EqualsNoCase(targetDb, "HIRDB")))) {
        const std::size_t dot = sourceFile.rfind('.');
        if (dot != std::string::npos)
            extension = sourceFile.substr(dot + 1);
    }
    const std::string relative = item.str() + (extension.IsEmpty() ? std::string() : "." + extension.str());
    std::string path;
    std::string reason;
    if (!output::PreparePathInside(GetDir(), relative, path, reason)) {
        CLogWrapper::WriteLogConversionError("\nError(conversion): %s\n", (name.str() + ": " + reason).c_str());
        return -1;
    }
    SetObjDDLFile(object, Vqe::U8CString(path));
    if (m_pNamesKeeper)
        m_pNamesKeeper->SaveObject(object, Vqe::U8CString(path));
    if (output::Text(object, "NeedRemove") == "1")
        return 0;
    // The old file goes first, so that a failed write leaves none; the path
    // was checked to lie inside the output folder.
    unlink(path.c_str());

    // A converted file of SQL is the longest text a run writes: it moves
    // from step to step rather than standing once more at each.
    Vqe::U8CString given;
    if (script.find('\0') == std::string::npos)
        given.TakeBytes(script);
    else
        given = Vqe::U8CString(std::exchange(script, std::string()));
    Vqe::U8CString text = ValidateOutput(std::move(given));
    const std::int64_t t = target.dbmsType;
    const std::int64_t s = source.dbmsType;
    const bool bitmap = (s == VQDB_DB_PASCAL || s == VQDB_DB_PASCAL_FRM || s == VQDB_DB_CRYSTAL) && t == VQDB_DB_CS &&
                        extension == "bmp";
    const std::string apiSource = Vqe::U8CString(output::Text(m_spDatabaseSession, "API_SOURCE_DB")).MakeUpper().str();
    const std::string apiTarget = Vqe::U8CString(output::Text(m_spDatabaseSession, "API_TARGET_DB")).MakeUpper().str();
    std::string prefix;
    if (!bitmap) {
        if (t == VQDB_DB_CS) {
            if (extension != "xaml" && extension != "csproj" &&
                !output::EqualsNoCase(output::Text(m_spDatabaseSession, "REPORT_TYPE"), "RDL"))
                FormatTargetScript(text, 0);
        } else if (t == VQDB_DB_C || t == VQDB_DB_CPP) {
            const bool embedded = apiSource == "PROC" || apiSource == "PRO*C";
            if (!embedded || (!apiTarget.empty() && apiTarget != apiSource && apiTarget != "ECPG" && apiTarget != "HIRDB"))
                FormatTargetScript(text, 3);
        } else if (t == VQDB_DB_ASPNET && extension == "js") {
            FormatTargetScript(text, 2);
        } else if (t == VQDB_DB_JAVA && extension.CollateNoCase("java") == 0) {
            FormatTargetScript(text, 1);
        }
        if (GetGenerateVersionTimestamp() && (t == VQDB_DB_CS || t == VQDB_DB_JAVA)) {
            Vqe::U8CString kind = extension;
            const int dot = kind.ReverseFind('.');
            if (dot >= 0)
                kind = kind.Mid(dot);
            char stamp[64] = {};
            ctime_r(&m_startTime, stamp);
            prefix = ComposeVersionTimestampComment(static_cast<unsigned long>(t), kind, m_shortVersion.c_str(), stamp,
                                                    false)
                         .str();
        }
    }
    // The last look at a converted file of SQL, as at a table's script:
    // the schema or database the run placed it in and the relations its
    // statements make or name stand in the target's own quoting or bare,
    // never in the other family's, whatever the rules did with them; and
    // no command of the target's client that changes the connection, the
    // database or the output or runs a program stands in it.
    const bool mySqlFamily = t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_SingleStoreDB;
    if (type == VQDB_DBO_SCRIPT && !bitmap && (mySqlFamily || t == VQDB_DB_POSTGRESQL)) {
        std::vector<std::string> placed;
        placed.push_back(g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA").str());
        const DDL::QuotingFamily family = mySqlFamily ? DDL::QuotingFamily::MySql : DDL::QuotingFamily::PostgreSql;
        std::optional<DDL::QuotingFault> fault = DDL::CheckScriptClientCommands(text.str(), family);
        if (!fault)
            fault = DDL::CheckScriptNameQuoting(text.str(), family, placed);
        if (fault) {
            CLogWrapper::WriteLogConversionError("\nError(conversion): File %s: %s: %s; its script is not written\n",
                                                 DDL::ShownName(name.str()).c_str(),
                                                 DDL::ShownName(fault->name).c_str(), fault->cause.c_str());
            return -1;
        }
    }
    // The client's character set for the MySQL family, on the file's first
    // line, so that the lines of the statements keep their numbers.
    // (In the text, which the target's encoding is written in.) A nested
    // conversion's text is a fragment its parent puts into its own, which
    // no client runs as a file.
    // It is written into the file between the text's two parts: the text
    // with it would stand whole once more beside the text.
    DDL::OpeningPlace opening;
    if (type == VQDB_DBO_SCRIPT && !bitmap && mySqlFamily && !GetSwitchValue("/MORVCHLD"))
        opening = DDL::OpeningOnFirstLinePlace(DDL::OpeningOnFirstLine(*this), text.str());
    const bool secret = !bitmap && output::HoldsSecretAround(type, text.str(), opening.at, opening.text);
    const bool written = output::WriteFile(path, output::FileMode::Replace, secret, [&](FILE* file) {
        if (bitmap) {
            const std::string bytes = output::BitmapBytes(text.str());
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            return;
        }
        if (!prefix.empty())
            std::fwrite(prefix.data(), 1, prefix.size(), file);
        EncodeAndWriteTargetScriptAround(file, text, opening.at, opening.text);
    });
    if (!written) {
        CLogWrapper::WriteLogConversionError("\nError(conversion): %s\n",
                                             m_sysError.GetErrorMessage("Creating script file"));
        return -1;
    }
    // The script's own part reads the file, not this text.
    text = Vqe::U8CString();
    if (output::EqualsNoCase(output::Text(m_spDatabaseSession, "REPLICATION_CONVERT"), "1") &&
        s == VQDB_DB_MSSQL && t == VQDB_DB_MSSQL) {
        if (item.CollateNoCase("TableList") == 0) {
            CVQDBOptionWrapper::SetParam(object, "ReplicationTabSkipped", Vqe::U8CString("Yes"));
        } else if (m_spObjectDDLGenerator) {
            const Vqe::U8CString xmlName = output::Text(object, "XMLName");
            if (GetImportSystem() == IMPORT_SYSTEM_WINDOWS)
                m_spObjectDDLGenerator->CreateCmdFileForDatabaseObject(item.c_str(), type, xmlName.c_str(), nullptr, false);
            else
                m_spObjectDDLGenerator->CreateBourneShellScriptForDatabaseObject(item.c_str(), type, xmlName.c_str(),
                                                                                 nullptr, false);
        }
        return 0;
    }
    // The general script calls a script's own part (`shop.sh` beside
    // `shop.sql`, the name of its file with ".sql" made ".sh"), which runs
    // the converted statements with the target's client as a view's part
    // does: without it the import would source a file that is not there and
    // load nothing of the script.
    const bool sqlFile = path.size() > 4 && path.compare(path.size() - 4, 4, ".sql") == 0;
    if (type == VQDB_DBO_SCRIPT && !sqlFile && !output::Text(object, "FilePath").IsEmpty() &&
        !VQDB::NamesHelper::getInstance().isApp(t))
        CLogWrapper::WriteLogF("\nNote: the converted script %s is not run by the import: a script of SQL is run by "
                               "its part where its file's name ends in .sql; rename the source file to run it.",
                               DDL::ShownName(Vqe::PathGetFileName(Vqe::U8CString(path)).str()).c_str());
    if (type != VQDB_DBO_SCRIPT || !sqlFile || !m_spObjectDDLGenerator || VQDB::NamesHelper::getInstance().isApp(t))
        return 0;
    const Vqe::U8CString part = Vqe::PathRemoveExtension(Vqe::PathGetFileName(Vqe::U8CString(path)));
    const int made = GetImportSystem() == IMPORT_SYSTEM_WINDOWS
                         ? m_spObjectDDLGenerator->CreateCmdFileForDatabaseObject(part.c_str(), type, "Script",
                                                                                  name.c_str(), false)
                         : m_spObjectDDLGenerator->CreateBourneShellScriptForDatabaseObject(part.c_str(), type, "Script",
                                                                                            name.c_str(), false);
    if (made != 0) {
        CLogWrapper::WriteLogConversionError(
            "\nError(conversion): %s\n", (name.str() + ": its import script " + part.str() + " could not be written").c_str());
        return -1;
    }
    return 0;
}
