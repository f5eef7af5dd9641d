// The PostgreSQL, Python, VB.NET and common generators.
#include "frameworks/SSGenerator.h"

#include "driver/Morvane.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// An empty value matches nothing, so an option without a value never selects a variant.
bool EqualsNoCase(const Vqe::U8CString& value, const char* text)
{
    return !value.IsEmpty() && value.CollateNoCase(text) == 0;
}

// A PostgreSQL string literal: quotes doubled. Standard-conforming strings
// (the default since 9.1) take backslashes as they are.
std::string SqlLiteral(const Vqe::U8CString& value)
{
    std::string literal = "'";
    // Stops at the first zero byte. For example, o'neil becomes 'o''neil' with the outer quotes
    // included.
    for (const char* p = value.c_str(); *p; ++p) {
        if (*p == '\'')
            literal += '\'';
        literal += *p;
    }
    literal += '\'';
    return literal;
}

} // namespace

// ---- PostgreSQL ----

bool SSGenerator_PostgreSQL::IsOlderThan9(Vqe::U8CString version)
{
    // The version is passed by value, so trimming leaves the caller's string alone.
    version.Trim(" ");
    const std::string text(version.c_str());
    // An empty version or one with a hyphen counts as not older, which selects the scripts for
    // newer servers.
    if (text.empty() || text.find('-') != std::string::npos)
        return false;
    // Starts at the first digit other than 0 and ignores what stands before it: "PostgreSQL 8.3"
    // gives 8, "10" gives 10, and "0.9" gives 9.
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string::npos)
        return false;
    std::uint64_t number = 0;
    for (std::size_t i = first; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, since unsigned arithmetic would wrap without notice. In a long
        // row of nines the first 19 fit, and the twentieth is refused here.
        if (number > (UINT64_MAX - digit) / 10)
            return false;  // too long for a number: not older
        number = number * 10 + digit;
    }
    return number < 9;
}

int SSGenerator_PostgreSQL::Generate()
{
    const bool older = IsOlderThan9(Option("TARGET_DB_VERSION"));
    const char* folder = nullptr;
    // folder points into this string, so it has to stay alive until the last table is written.
    const Vqe::U8CString results = ResultsDir();
    folder = results.c_str();
    // The flags are compared as text: "01" or "true" leaves the extension out. The three
    // extensions are independent, but the first failed write ends the method with -1 and keeps the
    // files already written.
    if (Option("CREATE_PGCRYPTO_EXTENSION") == Vqe::U8CString("1")) {
        const LuaResource table[] = {{older ? 147u : 143u, "create_extension_pgcrypto.sql"}};
        if (CreateFilesFromResource(table, folder) == -1)
            return -1;
    }
    if (Option("CREATE_POSTGIS_EXTENSION") == Vqe::U8CString("1")) {
        const LuaResource table[] = {{older ? 146u : 142u, "create_extension_postgis.sql"}};
        if (CreateFilesFromResource(table, folder) == -1)
            return -1;
    }
    if (Option("CREATE_DBLINK_EXTENSION") == Vqe::U8CString("1")) {
        const LuaResource dblink[] = {{older ? 145u : 141u, "create_extension_dblink.sql"}};
        if (CreateFilesFromResource(dblink, folder) == -1)
            return -1;
        // Written after the dblink extension script, and only with it. The hook replaces the login
        // placeholders in the loaded text; the backslash in the name separates folder and file.
        const LuaResource server[] = {
            {144, "Autonomous_transaction_script\\create_foreign_server.sql",
             static_cast<LuaResource::TextHook>(&SSGenerator_PostgreSQL::InsertConnectionInfo), nullptr, true}};
        if (CreateFilesFromResource(server, folder) == -1)
            return -1;
    }
    return 0;
}

void SSGenerator_PostgreSQL::InsertConnectionInfo(Vqe::U8CString& text) const
{
    Vqe::U8CString database;
    Vqe::U8CString user;
    Vqe::U8CString password;
    m_driver->GetTargetDBLoginInfo("postgre", database, user, password);
    // SqlLiteral supplies the outer quotes, so the template must hold the bare placeholders. The
    // database shop's turns "dbname <DATABASE>" into "dbname 'shop''s'".
    text.Replace("<DATABASE>", SqlLiteral(database).c_str());
    text.Replace("<USER>", SqlLiteral(user).c_str());
    text.Replace("<PWD>", SqlLiteral(password).c_str());
}

// ---- Python ----

int SSGenerator_Python::Generate()
{
    // Both conditions must hold. Otherwise 0 is returned without writing anything, so 0 means "no
    // error" and not "files were made".
    if (SourceType() == 90 && EqualsNoCase(Option("COBOL_CONVERSION_RECORDS"), "Records"))
        return GenerateFramework(206, "AdditionalClasses");
    return 0;
}

// ---- VB.NET ----

int SSGenerator_VBNET::Generate()
{
    // Only source 17 gets the archive. The empty subfolder unpacks it into the results folder
    // itself.
    if (SourceType() == 17)
        return GenerateFramework(214, Vqe::U8CString());
    return 0;
}

// ---- every other target ----

int SSGenerator_Common::Generate()
{
    const Vqe::U8CString apiSource = Option("API_SOURCE_DB");
    const Vqe::U8CString apiTarget = Option("API_TARGET_DB");
    const Vqe::U8CString results = ResultsDir();
    const std::int64_t source = SourceType();
    const std::int64_t target = TargetType();
    // Source and target are the same language here, so it is the database API options that decide.
    // This pair knows only Pro*C to ODBC; ESQL/C is handled for 69 alone.
    if (source == 68 && target == 68) {
        if (EqualsNoCase(apiSource, "ProC") && EqualsNoCase(apiTarget, "Odbc")) {
            static const LuaResource header[] = {{194, "odbc_sqlca.h"}};
            return CreateFilesFromResource(header, results.c_str());
        }
        return 0;
    }
    // The two inner conditions exclude each other, as apiSource cannot equal both names. After the
    // Pro*C header, control therefore falls through to the final return 0.
    if (source == 69 && target == 69) {
        if (EqualsNoCase(apiSource, "ProC") && EqualsNoCase(apiTarget, "Odbc")) {
            static const LuaResource header[] = {{155, "odbc_sqlca.h"}};
            if (CreateFilesFromResource(header, results.c_str()) == -1)
                return -1;
        }
        if (EqualsNoCase(apiSource, "ESQLC") && EqualsNoCase(apiTarget, "Odbc")) {
            static const LuaResource convert[] = {{158, "convert.c"}, {156, "convert.h"}, {157, "LICENSE.txt"}};
            return CreateFilesFromResource(convert, results.c_str());
        }
    }
    return 0;
}
