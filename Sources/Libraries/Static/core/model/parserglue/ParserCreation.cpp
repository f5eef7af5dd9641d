// Making and setting up the parser plug-in for a DBMS. Kept apart from the
// rest of the glue: a deliverable that only creates parsers (the converter
// plug-in) then links none of the model's data-type code and its maps.
#include "parserglue/VQDBConverterHelpers.h"

#include "interfaces/IVQDBSQLParser.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/plugins/PluginHelpers.h"

#include <exception>
#include <string>
#include <unordered_map>

namespace {

const std::unordered_map<std::uint64_t, const char*>& PlainModules()
{
    static const std::unordered_map<std::uint64_t, const char*> modules = {
#include "parserglue/GrammarModules.inc"
    };
    return modules;
}

} // namespace

Vqe::U8CString GetParserModuleName(DB_VERSION_INFO version)
{
    const auto type = static_cast<std::uint64_t>(version.dbmsType);
    const auto sub = version.dbmsSubType;
    switch (type) {
    case VQDB_DB_SYBASE:
        return Vqe::U8CString(sub == 1 ? "SybaseASE" : sub == 3 ? "SybaseIQ" : "SybaseASA");
    case VQDB_DB_ENTERPRISEDB:
        // The generic EnterpriseDB row has no edition: it takes the grammar
        // of the PostgreSQL-compatible edition.
        return Vqe::U8CString(sub == 1 ? "EnterpriseDBPPAS" : "EnterpriseDBPPSS");
    case VQDB_DB_4GL_INFORMIX:
        return Vqe::U8CString(sub == 1 ? "Informix4GLForm" : "Informix4GL");
    case VQDB_DB_4GL_SEA:
        return Vqe::U8CString(sub == 1 ? "Sea4GLForm" : "Sea4GL");
    default:
        break;
    }
    const auto found = PlainModules().find(type);
    return Vqe::U8CString(found == PlainModules().end() ? "Common" : found->second);
}

int CreateParser(std::shared_ptr<IVQDBDatabaseInfo2> database, std::shared_ptr<IVQDBSQLParser>& parser,
                 const char*, std::string* failure)
{
    // The grammar's readers say which file failed and how; the caller shows
    // it to the user, who has no other way to find the damaged file.
    const auto fail = [failure](std::string text) {
        CLogWrapper::WriteTraceF("ERROR: %s\n", text.c_str());
        const std::string head = "VQParser ERROR: ";
        const std::size_t start = text.find_first_not_of('\n');
        text.erase(0, start == std::string::npos ? text.size() : start);
        if (text.compare(0, head.size(), head) == 0)
            text.erase(0, head.size());
        if (failure)
            *failure = text;
        return -1;
    };
    if (!database) {
        CLogWrapper::WriteTraceF("ERROR: pDatabaseInfo equals NULL\n");
        return -4;
    }
    DB_VERSION_INFO version;
    int rc = database->get_DbmsVersion(&version);
    if (rc < 0) {
        CLogWrapper::WriteTraceF("ERROR: get_DbmsVersion Failed (ERRNO=%d)\n", rc);
        return rc;
    }
    CLogWrapper::WriteTraceF("INFORMATION: CreateParser dbinfo = %d\n", static_cast<int>(version.dbmsType));

    if (parser) {
        rc = parser->set_DatabaseInfo(database);
        if (rc >= 0)
            return 0;
        CLogWrapper::WriteTraceF("ERROR: set_DatabaseInfo Failed (ERRNO=%d)\n", rc);
        parser.reset();
    }
    try {
        parser = PluginHelpers::CreateParser();
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("ERROR: %s\n", e.what());
        return -1;
    }
    // A plug-in whose grammar tables are missing may throw out of its set-up
    // instead of answering: that is a failed set-up, never a crash.
    try {
        parser->Load(GetParserModuleName(version).c_str());
        rc = parser->set_DatabaseInfo(database);
        if (rc < 0) {
            CLogWrapper::WriteTraceF("ERROR: set_DatabaseInfo after CreateInstance Failed (ERRNO=%d)\n", rc);
            return rc;
        }
        rc = parser->Init("");
        if (rc < 0) {
            CLogWrapper::WriteTraceF("ERROR: Parser Init Failed (ERRNO=%d)\n", rc);
            return rc;
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (const Vqe::U8CString& text) {
        return fail(text.str());
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("ERROR: %s\n", "the parser plug-in failed to set up");
        return -1;
    }
    return 0;
}
