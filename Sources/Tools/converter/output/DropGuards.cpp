// Drop statements in front of CREATE, the register that keeps PostgreSQL
// file items unique across object types, and the guards of the general
// import script's object sections (so its caller can import only some kinds
// of objects).
#include "driver/Morvane.h"

#include "dbms/DbInfoAccessors.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"

#include <cstring>

const char* Morvane::GetDropOptionName(int type) const
{
    switch (type) {
    case VQDB_DBO_TABLE: return "GENERATE_DROP_TABLE";
    case VQDB_DBO_VIEW: return "GENERATE_DROP_VIEWS";
    case VQDB_DBO_SYNONYM: return "GENERATE_DROP_SYNONYMS";
    case VQDB_DBO_USERACCOUNT: return "GENERATE_DROP_USER_ACCOUNTS";
    case VQDB_DBO_SEQUENCE: return "GENERATE_DROP_SEQUENCES";
    case VQDB_DBO_STOREDPROCEDURE: return "GENERATE_DROP_PROCEDURES";
    case VQDB_DBO_FUNCTION: return "GENERATE_DROP_FUNCTIONS";
    case VQDB_DBO_TRIGGER: return "GENERATE_DROP_TRIGGERS";
    case VQDB_DBO_PACKAGE: return "GENERATE_DROP_PACKAGES";
    case VQDB_DBO_USERDEFINEDTYPE: return "GENERATE_DROP_USER_DEFINED_TYPES";
    // Scripts are dropped with the views' setting: most scripts create views.
    case VQDB_DBO_SCRIPT: return "GENERATE_DROP_VIEWS";
    case VQDB_DBO_MACRO: return "GENERATE_DROP_MACROS";
    case VQDB_DBO_EXCEPTION: return "GENERATE_DROP_EXCEPTIONS";
    case VQDB_DBO_EVENT: return "GENERATE_DROP_EVENTS";
    default: return nullptr;
    }
}

std::string Morvane::GenerateDropStatement(Vqe::U8CString typeName, Vqe::U8CString name) const
{
    const std::int64_t target = GetOutTargetDB().dbmsType;
    const bool mysqlFamily = target == VQDB_DB_MySQL || target == VQDB_DB_SingleStoreDB;
    const std::string delimiter = m_stmtDelimiter.data();
    std::string text = "DROP ";
    if (typeName.CollateNoCase("STOREDPROCEDURE") == 0)
        text += "PROCEDURE";
    else
        text += Vqe::U8CString(typeName).MakeUpper().str();
    text += (mysqlFamily || target == VQDB_DB_POSTGRESQL) ? " IF EXISTS " : " ";
    text += name.str();
    // A PostgreSQL view that other views of an earlier run read is dropped
    // with them; the run writes its own again.
    if (target == VQDB_DB_POSTGRESQL && VQDBIdentifierStringToType(typeName) == VQDB_DBO_VIEW)
        text += " CASCADE";
    // The MySQL client ends a statement at "//" only on a line of its own.
    if (!(mysqlFamily && delimiter == "//"))
        text += delimiter;
    text += "\n";
    // The drop goes in front of a routine's or a trigger's CREATE, inside the
    // file's "DELIMITER //" block: only "//" ends it there. (Without it a
    // trigger's drop and create reach the server as one statement.)
    if (mysqlFamily) {
        const std::int64_t type = VQDBIdentifierStringToType(typeName);
        if (type == VQDB_DBO_STOREDPROCEDURE || type == VQDB_DBO_FUNCTION || type == VQDB_DBO_TRIGGER)
            text += "//\n";
    }
    return text;
}

bool Morvane::IfTargetExists(int type, std::string fileItem)
{
    for (const auto& [registeredType, items] : m_writtenFileItems) {
        if (registeredType == type)
            continue;
        for (const std::string& item : items)
            if (item == fileItem)
                return true;
    }
    return false;
}

std::string Morvane::GetImportObjectType(int type)
{
    switch (type) {
    case VQDB_DBO_VIEW: return "view";
    case VQDB_DBO_SYNONYM: return "synonym";
    case VQDB_DBO_SEQUENCE: return "sequence";
    case VQDB_DBO_STOREDPROCEDURE:
    case VQDB_DBO_FUNCTION:
    case VQDB_DBO_EVENT: return "business_logic_object";
    case VQDB_DBO_TRIGGER: return "trigger";
    case VQDB_DBO_PACKAGE: return "business_logic_package";
    case VQDB_DBO_USERDEFINEDTYPE: return "user_defined_type";
    default: return {};
    }
}

std::string Morvane::GetImportIfConditionLabel(int type)
{
    // Packages are switched with the procedures and functions.
    if (type == VQDB_DBO_PACKAGE)
        return "business_logic_object";
    return GetImportObjectType(type);
}

void Morvane::WriteBLObjectsStartLabel(Vqe::U8CString& script, int type)
{
    const std::string section = GetImportObjectType(type);
    if (section.empty())
        return;
    const std::string variable = "import_" + GetImportIfConditionLabel(type);
    const std::string label = "import_" + section + "s";
    if (GetImportSystem() == IMPORT_SYSTEM_UNIX)
        script += "if test $" + variable + " -eq 1; then\n";
    else
        script += "\nif \"%" + variable + "%\"==\"true\" goto " + label + "\ngoto endif_" + label + "\n\n:" + label +
                  "\n";
}

void Morvane::WriteBLObjectsFinishLabel(Vqe::U8CString& script, int type)
{
    const std::string section = GetImportObjectType(type);
    if (section.empty())
        return;
    if (GetImportSystem() == IMPORT_SYSTEM_UNIX)
        script += "fi\n";
    else
        script += "\n:endif_import_" + section + "s\n";
}
