/*
 * Connects to a database through the ODBC driver manager and hands rows back as UTF-8 text. The
 * constructor writes a private odbc.ini and odbcinst.ini, points ODBCINI and ODBCSYSINI at them
 * and only then makes its first ODBC call. Run and Catalog each allocate a statement and pass it
 * to Collect, which reads the rows and frees it. Wide and Narrow convert between the UTF-8 of the
 * callers and the UTF-16 of the wide ODBC calls.
 */
#include "queries/testing/OdbcClient.h"

#include "support/DbServers.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cctype>
#include <dlfcn.h>
#include <cstdlib>
#include <stdexcept>

namespace morvane::testing {

namespace {

std::u16string Wide(const std::string& s)
{
    // UTF-8 to UTF-16.
    std::u16string out;
    // The top bits of the lead byte give the length of the sequence, the bytes after it add six
    // bits each. For C3 A9, 0xC3 >> 5 is 6, so n is 2, cp starts as 3 and becomes (3 << 6) | 0x29
    // = 0xE9.
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        // The test against s.size() keeps a sequence cut off at the end of the text from reading
        // past it.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Above 0xFFFF one UTF-16 unit is not enough. U+1F600 less 0x10000 is 0xF600, which gives
        // the pair D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Works by the count n and not by a terminator, so it can take a piece of a buffer.
std::string Narrow(const char16_t* s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        // Joins a surrogate pair, the reverse of the split in Wide: D83D DE00 becomes 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. The extra ++i steps over the second unit.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) { out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
        else { out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    }
    return out;
}

// The pointer goes into the string's own storage, so the string must be a named variable that
// outlives the ODBC call. The cast relies on SQLWCHAR being 16 bits wide.
SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

// Gathers the diagnostic records of a handle, numbered from 1, until the driver manager has no
// more to give. Callers must do this before they free the handle, as the records go with it.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::string out;
    for (SQLSMALLINT i = 1;; ++i) {
        char16_t state[6] = {}, text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, i, reinterpret_cast<SQLWCHAR*>(state), &native,
                                          reinterpret_cast<SQLWCHAR*>(text), 1023, &len)))
            break;
        out += Narrow(state, 5) + ": " + Narrow(text, static_cast<std::size_t>(len)) + "\n";
    }
    return out;
}

} // namespace

OdbcClient::SavedOdbcEnvironment::SavedOdbcEnvironment()
{
    // The value is copied at once, because the setenv calls of the constructor may invalidate what
    // getenv returned. A variable that is not set stays nullopt, which is different from one set
    // to an empty text.
    if (const char* value = std::getenv("ODBCSYSINI"))
        sysIni = value;
    if (const char* value = std::getenv("ODBCINI"))
        ini = value;
}

OdbcClient::SavedOdbcEnvironment::~SavedOdbcEnvironment()
{
    // A variable that was not set before is removed again, not left behind as an empty one.
    auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    put("ODBCSYSINI", sysIni);
    put("ODBCINI", ini);
}

OdbcClient::OdbcClient(const std::string& driverLibrary, const std::string& dsnBody)
{
    // No driver entries are needed, since odbc.ini names the driver by its library path. The file
    // still has to be there to stand in for the system's own.
    dir_.write("odbcinst.ini", "");
    // Each client its own data source name: the driver manager keeps what it
    // read of an odbc.ini for the rest of the process.
    static int clients = 0;
    const std::string dsn = "test" + std::to_string(++clients);
    // The first client of a process gets a section [test1] with the Driver line, followed by the
    // lines of dsnBody as given.
    dir_.write("odbc.ini", "[ODBC Data Sources]\n" + dsn + " = " + driverLibrary + "\n\n[" + dsn + "]\nDriver = " +
                               driverLibrary + "\n" + dsnBody + "\n");
    setenv("ODBCSYSINI", dir_.path().c_str(), 1);
    setenv("ODBCINI", (dir_.path() / "odbc.ini").c_str(), 1);
    // Kept loaded for the life of the test program: the driver manager
    // unloads a driver at disconnect, and a leak inside a driver then has
    // no module to be told apart by. Loaded after the settings files are the
    // client's own: psqlODBC reads its log switches once, as it loads, and
    // the system's odbcinst.ini on Debian turns its log on, a file in /tmp
    // for every test process.
    dlopen(driverLibrary.c_str(), RTLD_NOW | RTLD_NODELETE);
    // The installer library is kept loaded for the same reason: the leak suppressions at the end
    // of the file find it by its module name.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    SQLHANDLE env = nullptr, dbc = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC wants the version set before a connection handle can be allocated from the environment.
    // The number itself travels in the pointer argument.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    env_ = env;
    dbc_ = dbc;
    std::u16string in = Wide("DSN=" + dsn + ";");
    char16_t out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, W(in), SQL_NTS, reinterpret_cast<SQLWCHAR*>(out), 1023,
                                           &outLen, SQL_DRIVER_NOPROMPT);
    // A constructor that throws never gets its destructor run, so both handles are freed here by
    // hand, after the diagnostics are read. The members are already built and clean up after
    // themselves, which also puts the environment variables back.
    if (!SQL_SUCCEEDED(rc)) {
        const std::string why = Diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env_ = dbc_ = nullptr;
        throw std::runtime_error("cannot connect through " + driverLibrary + ": " + why);
    }
}

OdbcClient::~OdbcClient()
{
    // ODBC asks for this order: disconnect, free the connection, then the environment it came
    // from. The members go after this body, so the settings files are still there during the
    // disconnect.
    if (dbc_) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_)
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

std::string OdbcClient::DataSourceDescription()
{
    char16_t name[256], description[1024];
    SQLSMALLINT nameLen = 0, descriptionLen = 0;
    // The first entry is enough, as the client's odbc.ini lists a single data source. An empty
    // text means the call did not succeed.
    if (SQL_SUCCEEDED(SQLDataSourcesW(env_, SQL_FETCH_FIRST, reinterpret_cast<SQLWCHAR*>(name), 255, &nameLen,
                                      reinterpret_cast<SQLWCHAR*>(description), 1023, &descriptionLen)))
        return Narrow(description, static_cast<std::size_t>(descriptionLen));
    return {};
}

OdbcResult OdbcClient::Run(const std::string& sql)
{
    SQLHANDLE stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
    std::u16string text = Wide(sql);
    SQLRETURN rc = SQLExecDirectW(stmt, W(text), SQL_NTS);
    // SQL_NO_DATA is what an UPDATE or DELETE that touched no row returns. SQL_SUCCEEDED is false
    // for it, yet it is no failure; Collect then finds no columns and returns an empty result.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        const std::string why = Diagnostics(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw std::runtime_error("query failed: " + why + "in: " + sql);
    }
    return Collect(stmt);
}

OdbcResult OdbcClient::Catalog(CatalogFunction function, const std::string& table)
{
    SQLHANDLE stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt);
    std::u16string name = Wide(table);
    // Starts as an error, so that a function value outside the enumeration ends in the exception
    // below.
    SQLRETURN rc = SQL_ERROR;
    switch (function) {
    case CatalogFunction::PrimaryKeys:
        rc = SQLPrimaryKeysW(stmt, nullptr, 0, nullptr, 0, W(name), SQL_NTS);
        break;
    case CatalogFunction::ForeignKeys:
        // The table goes in as the last name, the one holding the foreign key. The rows are thus
        // the keys this table has, not those of other tables that refer to it.
        rc = SQLForeignKeysW(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, W(name), SQL_NTS);
        break;
    case CatalogFunction::Statistics:
        rc = SQLStatisticsW(stmt, nullptr, 0, nullptr, 0, W(name), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK);
        break;
    }
    if (!SQL_SUCCEEDED(rc)) {
        const std::string why = Diagnostics(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        throw std::runtime_error("catalogue function failed: " + why);
    }
    return Collect(stmt);
}

// Takes over an executed statement and frees it once the rows are read, so callers must not use
// the handle afterwards.
OdbcResult OdbcClient::Collect(void* handle)
{
    SQLHANDLE stmt = handle;
    SQLRETURN rc = SQL_SUCCESS;
    OdbcResult result;
    SQLSMALLINT count = 0;
    SQLNumResultCols(stmt, &count);
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        char16_t label[512];
        SQLSMALLINT len = 0;
        // The length comes back in bytes, not characters: a label of four characters gives 8,
        // hence the division below.
        SQLColAttributeW(stmt, static_cast<SQLUSMALLINT>(c), SQL_DESC_LABEL, label, sizeof label, &len, nullptr);
        std::string name = Narrow(label, static_cast<std::size_t>(len) / sizeof(char16_t));
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        result.columns.push_back(name);
    }
    // A statement without result columns has no cursor to fetch from, so the count is tested
    // first.
    while (count > 0 && SQL_SUCCEEDED(SQLFetch(stmt))) {
        std::vector<std::optional<std::string> > row;
        for (SQLSMALLINT c = 1; c <= count; ++c) {
            // The pieces are joined as UTF-16 and converted once at the end, since a surrogate
            // pair may be split between two of them.
            std::u16string value;
            char16_t buffer[4096];
            SQLLEN indicator = 0;
            bool null = false;
            // Each SQLGetData call goes on where the last one stopped. SQL_SUCCESS marks the final
            // piece, and SQL_NO_DATA says that nothing is left.
            for (;;) {
                rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(c), SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
                if (rc == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(rc))
                    throw std::runtime_error("SQLGetData failed: " + Diagnostics(SQL_HANDLE_STMT, stmt));
                // The NULL mark is a negative number and must be caught before the indicator is
                // used as a length.
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                // The buffer holds 4095 characters and a terminator, and the indicator tells the
                // bytes still to come before this call. With 5000 characters the first call
                // reports 10000, at least 8192, so 4095 are taken; the second reports 1810, so 905
                // are taken.
                std::size_t chars = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                                        ? sizeof buffer / sizeof(char16_t) - 1
                                        : static_cast<std::size_t>(indicator) / sizeof(char16_t);
                value.append(buffer, chars);
                if (rc == SQL_SUCCESS)
                    break;
            }
            if (null)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(Narrow(value.data(), value.size()));
        }
        result.rows.push_back(std::move(row));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return result;
}

std::string OdbcClient::ResultXml(const OdbcResult& result)
{
    std::string xml = "<Result>";
    for (const auto& row : result.rows) {
        xml += "<Row ";
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::string value;
            // NULL is written as an empty attribute, so in this form it looks the same as an empty
            // text.
            for (const char ch : row[i].value_or("")) {
                switch (ch) {
                case '&': value += "&amp;"; break;
                case '<': value += "&lt;"; break;
                case '"': value += "&quot;"; break;
                default: value += ch;
                }
            }
            // Relies on each row having no more cells than there are column names, as Collect
            // builds them.
            xml += result.columns[i] + "=\"" + value + "\" ";
        }
        xml += "/>";
    }
    return xml + "</Result>";
}

std::unique_ptr<OdbcClient> OdbcClient::OnNewPostgresDatabase(const std::string& database, const std::string& script)
{
    auto& pg = PgServer::instance();
    // Sent on its own, as PostgreSQL does not allow CREATE DATABASE inside a transaction, and the
    // script then runs in the new database. The name is not quoted, so PostgreSQL folds it to
    // lower case, while the connection settings use it as written: give a plain lower-case name
    // not yet in use.
    pg.query("CREATE DATABASE " + database);
    pg.query(script, database);
    return std::make_unique<OdbcClient>(PostgresDriver(), "Servername = " + std::string(PgServer::host()) +
                                                              "\nPort = " + std::to_string(pg.port()) +
                                                              "\nDatabase = " + database +
                                                              "\nUsername = postgres\nPassword =\n");
}

std::string OdbcClient::Cell(const std::vector<std::optional<std::string> >& row, std::size_t i)
{
    // The index is tested before the cell is looked at, so a row that is too short reads like one
    // with a NULL.
    return i < row.size() && row[i] ? *row[i] : "<null>";
}

} // namespace morvane::testing

// Debian's SQLite ODBC driver reads its data-source settings through the
// installer library, which keeps what it read when the driver disconnects;
// that is the driver manager's memory, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak sanitizer calls this function by its fixed name, hence the C linkage. It expects
    // one pattern per line.
    return "leak:libsqlite3odbc.so\nleak:libodbcinst.so\n";
}
