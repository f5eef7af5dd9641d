// The mysql lines and LOAD DATA command files of the MySQL and MariaDB
// writers, as text.
#include "ddl/writers/mysql/CMySQL_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "reading/scripts/WrittenScriptCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace ddltest {
namespace {

// A column that LDI_setCommand loads through a variable: for an Oracle, DB2 or SQL Server source
// its field is read as hex text into @hexColumnN and stored with UNHEX.
class BinaryColumn : public ColumnDescription {
public:
    using ColumnDescription::ColumnDescription;
    // The UNHEX path needs this answer and LOB type 2 together; with either one missing the column
    // would be named directly in the list.
    bool IsLongData() const override { return true; }
    int GetLOBType() const override { return 2; }
};

// Rules whose translation gives every `from` of a text back as `to`.
std::function<Vqe::U8CString(const Vqe::U8CString&)> Swapping(char from, char to)
{
    // The characters are captured by value because the function is kept in host.translateScript
    // and runs after Swapping has returned.
    return [from, to](const Vqe::U8CString& text) {
        std::string out = text.c_str();
        // The swap goes byte by byte, which leaves UTF-8 text intact as long as both characters
        // are ASCII: no byte of a multi-byte character equals an ASCII one.
        for (char& c : out)
            if (c == from)
                c = to;
        return Vqe::U8CString(out.c_str());
    };
}

// googletest builds a new fixture for each TEST_F, so settings never leak from one test into
// another. Within a test they pile up, and a later expectation includes what earlier lines set
// unless it is undone.
class MySqlWriter : public ::testing::Test, public WriterWorld {
protected:
    MySqlWriter()
    {
        // The arguments after the type are subtype, major and minor version. With 8.0 the writers
        // ask for utf8mb4; tests of older servers set their own version.
        host.SetTarget(VQDB_DB_MySQL, 0, 8, 0);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\r\n", "\\r\\n");
        // Both sections get the same login, so a difference between the two writers' lines comes
        // from the writers or from a key set in one section alone.
        for (const char* s : {"mysql", "MariaDB"}) {
            host.login[std::string(s) + "/database"] = "shop";
            host.login[std::string(s) + "/user"] = "u";
            host.login[std::string(s) + "/pwd"] = "never shown";
            host.ini[std::string(s) + "/HOST"] = "db1";
        }
    }
    std::shared_ptr<IDataBaseDDLWriter> Writer(bool maria)
    {
        // The MariaDB writer gets no section name, as its Section() is fixed; the MySQL one could
        // serve another section and is told "mysql".
        return MakeWriter(maria ? "CMariaDB_DDL_Writer" : "CMySQL_DDL_Writer", host, exporter, maria ? nullptr : "mysql");
    }
    // Base and suffix together name the script, the base alone names the log: "T1" and "_ddl" give
    // T1_ddl.sql and T1.log, so the scripts of one table share a log.
    std::string Ddl(bool maria, int type = -1, const char* base = "T1", const char* suffix = "_ddl")
    {
        Vqe::U8CString out;
        Writer(maria)->WriteDDLScript(out, base, suffix, false, type);
        return out.c_str();
    }
    std::string Load(bool maria)
    {
        Vqe::U8CString out;
        // Besides returning the client lines, this call writes the .ldi command files through
        // CreateLDIScript. Tests that inspect such a file must call Load first and Read
        // afterwards.
        Writer(maria)->WriteLoadScript(out);
        return out.c_str();
    }
    void SetFlag(const char* name, bool on) { CVQDBOptionWrapper::SetOptSetParam<bool>(session.get(), name, on); }
};

TEST_F(MySqlWriter, DdlLinesOfBothWriters)
{
    // The two spaces before --force are the place of an empty delimiter option; the lines further
    // down that carry --delimiter have one space there.
    EXPECT_EQ(Ddl(false), "mysql --default-character-set=utf8mb4 --host=db1 --user=u  --force -vvv shop < T1_ddl.sql >> T1.log");
    EXPECT_EQ(Ddl(true), "mysql --default-character-set=utf8mb4 --host=db1 --user=u  --force -vvv shop < T1_ddl.sql >> T1.log");
    // This key must leave the line's character set alone: the lines below still begin with
    // utf8mb4.
    host.ini["common/TARGET_ENCODING"] = "utf8";
    // The two spellings check that the value is compared without regard to case: "yes" and "YES"
    // both give --comments.
    host.ini["mysql/preserve_comments"] = "yes";
    host.ini["MariaDB/preserve_comments"] = "YES";
    host.ini["mysql/PORT"] = host.ini["MariaDB/PORT"] = "3307";
    host.ini["mysql/import_client_options"] = host.ini["MariaDB/import_client_options"] = "--show-warnings";
    // An index into g_MysqlAuthPluginValues, where 1 is caching_sha2_password.
    session->SetText("DEFAULT_AUTH_PLUGIN", "1");
    session->SetText("CLIENT_CHARACTER_SET", "latin1");
    session->SetText("SSL_MODE", "REQUIRED");
    session->SetText("SSL_CA", "/etc/ca dir/ca.pem");
    // A dollar sign means something to the shell, so the delimiter has to arrive quoted, as '$$';
    // a plain one such as GO stays bare.
    host.SetDelimiter("$$");
    EXPECT_EQ(Ddl(false, -1, "my table"),
              "mysql --default-character-set=utf8mb4 --host=db1 --default-auth=caching_sha2_password --user=u"
              " --default-character-set=latin1 --comments --port=3307 --show-warnings --ssl-ca='/etc/ca dir/ca.pem'"
              " --ssl-mode=REQUIRED --delimiter='$$' --force -vvv shop < 'my table_ddl.sql' >> 'my table.log'");
    // Of the settings above, the plug-in, the client character set and import_client_options shape
    // the MySQL line alone. Comments, port, SSL and delimiter reach both writers.
    EXPECT_EQ(Ddl(true, -1, "my table"),
              "mysql --default-character-set=utf8mb4 --host=db1 --user=u --comments --port=3307"
              " --ssl-ca='/etc/ca dir/ca.pem' --ssl-mode=REQUIRED --delimiter='$$' --force -vvv shop"
              " < 'my table_ddl.sql' >> 'my table.log'");
    // Import system 1 takes mysql.exe and double quotes around words with spaces. Object type 6
    // also drops the delimiter option, although "$$" is still set.
    host.SetSystem(1);
    EXPECT_EQ(Ddl(true, 6, "my table", ""),
              "mysql.exe --default-character-set=utf8mb4 --host=db1 --user=u --comments --port=3307"
              " --ssl-ca=\"/etc/ca dir/ca.pem\" --ssl-mode=REQUIRED  --force -vvv shop"
              " < \"my table.sql\" >> \"my table.log\"");
}

// Every script holds its names, literals and rows in UTF-8: its client
// reads it as utf8mb4 (utf8 on a MySQL before 5.5) whatever the locale and
// TARGET_ENCODING, a CLIENT_CHARACTER_SET having the last word; a script
// converted from a file keeps an explicit key 0 of its INSERTs as 0.
TEST_F(MySqlWriter, AConvertedScriptIsReadAsFourByteUtf8)
{
    // The shell word is in single quotes, so each quote inside it is spelled '\''. Once the shell
    // has read it, the client gets CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''),
    // 'NO_AUTO_VALUE_ON_ZERO').
    const std::string keepZero = " '--init-command=SET SESSION sql_mode = CONCAT_WS('\\'','\\'', "
                                 "NULLIF(@@SESSION.sql_mode, '\\'''\\''), '\\''NO_AUTO_VALUE_ON_ZERO'\\'')'";
    // A script's client lists the warnings of each statement, every one the
    // server keeps.
    const std::string listed = " '--init-command=SET SESSION sql_mode = CONCAT_WS('\\'','\\'', "
                               "NULLIF(@@SESSION.sql_mode, '\\'''\\''), '\\''NO_AUTO_VALUE_ON_ZERO'\\''), "
                               "SESSION max_error_count = 65535' --show-warnings";
    for (bool maria : {false, true}) {
        EXPECT_EQ(Ddl(maria, VQDB_DBO_SCRIPT, "shop", ""),
                  "mysql --default-character-set=utf8mb4 --host=db1 --user=u" + listed +
                      "  --force -vvv shop < shop.sql >> shop.log");
        // A view inserts no rows, so its line carries neither the init command nor
        // --show-warnings.
        EXPECT_EQ(Ddl(maria, VQDB_DBO_VIEW, "v", ""), "mysql --default-character-set=utf8mb4 --host=db1 --user=u  --force -vvv shop < v.sql >> v.log");
    }
    host.ini["common/TARGET_ENCODING"] = "utf8";
    EXPECT_EQ(Ddl(true, VQDB_DBO_SCRIPT, "shop", ""),
              "mysql --default-character-set=utf8mb4 --host=db1 --user=u" + listed +
                  "  --force -vvv shop < shop.sql >> shop.log");
    host.ini.erase("common/TARGET_ENCODING");
    session->SetText("CLIENT_CHARACTER_SET", "latin1");
    // The character set option now stands twice, and the mysql client obeys the later one. The
    // order therefore matters: latin1 has to follow the built-in utf8mb4.
    EXPECT_EQ(Ddl(false, VQDB_DBO_SCRIPT, "shop", ""),
              "mysql --default-character-set=utf8mb4 --host=db1 --user=u --default-character-set=latin1" + listed +
                  "  --force -vvv shop < shop.sql >> shop.log");
    // A run that writes its rows as INSERT statements: the table's data
    // file keeps its keys 0 too, its DDL files need nothing.
    session->SetText("CLIENT_CHARACTER_SET", "");
    host.SetFormat(INS);
    EXPECT_EQ(Ddl(true, -1, "orders", ""),
              "mysql --default-character-set=utf8mb4 --host=db1 --user=u" + keepZero + "  --force -vvv shop < orders.sql >> orders.log");
    EXPECT_EQ(Ddl(true, -1, "orders", "_tab"), "mysql --default-character-set=utf8mb4 --host=db1 --user=u  --force -vvv shop < orders_tab.sql >> orders.log");
    // Version 5.1 lies below the 5.5 limit, and such a server does not know utf8mb4.
    host.SetTarget(VQDB_DB_MySQL, -1, 5, 1);
    EXPECT_EQ(Ddl(false, -1, "orders", "_tab"),
              "mysql --default-character-set=utf8 --host=db1 --user=u  --force -vvv shop < orders_tab.sql >> orders.log");
    // The leading line break ties the match to the start of a command line, so the character set
    // is shown to be the client's first option in load lines too.
    EXPECT_NE(Load(false).find("\nmysql --default-character-set=utf8 --host=db1"), std::string::npos) << Load(false);
}

TEST_F(MySqlWriter, NoLineCarriesThePassword)
{
    // The value mixes characters that cmd, the shell and SQL literals treat specially, so a
    // password that slipped through could also break the line.
    host.login["mysql/pwd"] = host.login["MariaDB/pwd"] = "p^a!s\"s w";
    for (bool maria : {false, true})
        for (short system : {1, 2}) {
            host.SetSystem(system);
            // The search is for the word itself, which would also match a plug-in name such as
            // mysql_native_password; DEFAULT_AUTH_PLUGIN therefore has to stay unset in this test.
            EXPECT_EQ((Ddl(maria) + Load(maria)).find("password"), std::string::npos);
            // This reads the file that Load wrote one line earlier. Only the start of the password
            // is sought, since a literal would respell the quotes that follow.
            EXPECT_EQ(Read("orders.ldi").find("p^a"), std::string::npos);
        }
}

TEST_F(MySqlWriter, DelimiterOptionByObjectType)
{
    host.SetDelimiter("GO");
    host.SetSynonymDelim(true);
    struct Case {
        std::int64_t major;
        int type;
        const char* expected;
    } cases[] = {{5, 3, "--delimiter=//"}, {-1, 3, "--delimiter=//"}, {4, 3, "--delimiter=GO"},
                 {8, 6, ""},               {8, 9, ""},               {8, -1, "--delimiter=GO"}};
    // Type 3 gets // in place of the configured GO on major version 5 and on an unknown version
    // (-1), but keeps GO on 4. Types 6 and 9 get no option, while type -1 takes GO as configured.
    for (const Case& c : cases) {
        host.SetTarget(VQDB_DB_MySQL, 0, c.major);
        // The cast is unchecked and relies on MakeWriter having built a class derived from
        // CMySQL_base_DDL_Writer.
        auto writer = std::static_pointer_cast<CMySQL_base_DDL_Writer>(Writer(false));
        EXPECT_STREQ(writer->GetMySQLDelimiterForScript(c.type).c_str(), c.expected) << c.major << " " << c.type;
    }
    // A semicolon is the client's own default, so no option is needed for it.
    host.SetDelimiter(";");
    EXPECT_STREQ(std::static_pointer_cast<CMySQL_base_DDL_Writer>(Writer(false))->GetMySQLDelimiterForScript(-1).c_str(),
                 "");
}

TEST_F(MySqlWriter, AuthenticationPlugInsAndBadIndexes)
{
    auto writer = std::static_pointer_cast<CMySQL_DDL_Writer>(Writer(false));
    // The table has four entries, so 0 and 3 are its ends, and 4 and -1 lie just outside. Text
    // that is no number, or one too large for 32 bits, must likewise give an empty string instead
    // of reading past the array.
    for (auto [text, expected] : {std::pair{"0", " --default-auth=mysql_native_password"},
                                  std::pair{"3", " --default-auth=sha256_password"}, std::pair{"4", ""},
                                  std::pair{"-1", ""}, std::pair{"x", ""}, std::pair{"99999999999", ""}}) {
        // The writer was made before this value is set, so AuthenticationOption has to read the
        // session at each call.
        session->SetText("DEFAULT_AUTH_PLUGIN", text);
        EXPECT_EQ(writer->AuthenticationOption(), expected) << text;
    }
}

TEST_F(MySqlWriter, LoadLinesOfEveryPartAndTheConflictFile)
{
    host.SetParts(1, true);
    host.dataFolder = "/import/data";
    SetFlag("ENABLE_LOCAL_LOAD", true);
    // Both writers use the same file names, so the order counts: the .ldi files compared below are
    // those of the MariaDB writer, which runs last.
    const std::string mysql = Load(false);
    const std::string maria = Load(true);
    // Walking the parts moves the host's current part; after both loads it has to stand at 1, or
    // later code would name the wrong data file.
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    ExpectWriterGolden("mysql", "load_mysql.sh.txt", mysql);
    ExpectWriterGolden("mysql", "load_mariadb.sh.txt", maria);
    ExpectWriterGolden("mysql", "orders2.ldi", Read("orders2.ldi"));
    // The conflict file holds rows whose values contain a delimiter, so its statement names the
    // placeholders as terminators where the ordinary parts name the real delimiters.
    ExpectWriterGolden("mysql", "orders_del.ldi", Read("orders_del.ldi"));
    SetFlag("ENABLE_LOCAL_LOAD", false);
    // With the flag off the MySQL line loses --local-infile, while the next check shows that the
    // MariaDB line keeps it regardless.
    EXPECT_EQ(Load(false).find("--local-infile"), std::string::npos);
    EXPECT_NE(Load(true).find("mysql --default-character-set=utf8mb4 --local-infile --host=db1 --user=u --force"), std::string::npos);
}

TEST_F(MySqlWriter, XmlDataFilesKeepTheirExtension)
{
    host.extension = ".xml";
    // The extension stays in the derived names, orders.xml.ldi and orders.xml.log, whereas
    // orders.txt gives orders.ldi and orders.log.
    EXPECT_NE(Load(false).find("< orders.xml.ldi >> orders.xml.log"), std::string::npos);
}

// The LOAD DATA text, clause by clause, for both writers.
TEST_F(MySqlWriter, LoadDataStatements)
{
    const std::string path = Vqe::U8CString(host.GetDataFilePath("orders.txt")).c_str();
    struct Case {
        const char* name;
        // Runs after reset and changes just the settings its case is about.
        std::function<void()> set;
        const char* mysql;
        // Null means that the case is not run for the MariaDB writer.
        const char* maria;
    } cases[] = {
        {"plain", [] {}, "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
                         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n",
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n"},
        {"utf8 and replace",
         [&] {
             // Mixed case still counts as utf8, and on the 8.0 target LDI_characterSet turns it
             // into utf8mb4.
             session->SetText("CHARACTER_SET", "Utf8");
             // Both keys are in the "mysql" section: REPLACE appears and LOCAL goes in the MySQL
             // text, and the MariaDB text keeps its plain form.
             host.ini["mysql/data_load_option"] = "replace";
             host.ini["mysql/import_from_client"] = "No";
         },
         "LOAD DATA INFILE '@'\n REPLACE\n INTO TABLE `public`.`orders`\n CHARACTER SET utf8mb4\n"
         " FIELDS TERMINATED BY ','\n OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n",
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n CHARACTER SET utf8mb4\n"
         " FIELDS TERMINATED BY ','\n OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n"},
        {"latin1, truncate, fixed width",
         [&] {
             session->SetText("CHARACTER_SET", "latin1");
             // Truncate leaves no trace in the LOAD DATA statement, unlike replace.
             host.ini["mysql/data_load_option"] = "truncate";
             // Fixed-width data has no field separator or quotes, so the FIELDS and ENCLOSED
             // clauses are both left out and LINES follows directly.
             host.SetFormat(FIX);
         },
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n CHARACTER SET latin1\n"
         " LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n",
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n CHARACTER SET latin1\n"
         " LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n"},
        {"tab data, MySQL 5.1",
         [&] {
             session->SetText("CHARACTER_SET", "UTF8");
             // Below 5.5 the clause stays UTF8. The version is the point of this case, and the
             // MariaDB pass would overwrite it with its own target.
             host.SetTarget(VQDB_DB_MySQL, 0, 5, 1);
             // Tab data ignores the comma set as column delimiter and writes '\t'.
             host.SetFormat(TAB);
         },
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n CHARACTER SET UTF8\n FIELDS TERMINATED BY '\\t'\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n",
         nullptr},
        {"foreign keys",
         [&] {
             // The check is switched off when this text is "yes" in any case and the table's
             // TAB_WITH_FK is exactly "1"; one without the other writes no SET FOREIGN_KEY_CHECKS
             // line.
             session->SetText("FOREIGN_KEY_CHECKS", "yES");
             SetText(table, "TAB_WITH_FK", "1");
         },
         "SET FOREIGN_KEY_CHECKS=0;\nLOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\nSET FOREIGN_KEY_CHECKS=1;",
         "SET FOREIGN_KEY_CHECKS=0;\nLOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\nSET FOREIGN_KEY_CHECKS=1;"},
        {"binary column of an Oracle source, foreign keys",
         [&] {
             session->SetText("FOREIGN_KEY_CHECKS", "Yes");
             SetText(table, "TAB_WITH_FK", "1");
             host.SetSource({VQDB_DB_ORA});
             // The variable takes the column's position counted from 1, so the third column c
             // becomes @hexColumn3 in the list and SET c = UNHEX(@hexColumn3) after it.
             exporter->columns = {std::make_shared<ColumnDescription>("a", "INT"),
                                  std::make_shared<ColumnDescription>("b", "INT"),
                                  std::make_shared<BinaryColumn>("c", "BLOB"),
                                  std::make_shared<ColumnDescription>("d", "INT")};
         },
         "SET FOREIGN_KEY_CHECKS=0;\nLOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n'\n(a, b, @hexColumn3, d)\n"
         "SET c = UNHEX(@hexColumn3);\nSHOW WARNINGS;\nSET FOREIGN_KEY_CHECKS=1;",
         "SET FOREIGN_KEY_CHECKS=0;\nLOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n'\n(a, b, @hexColumn3, d)\n"
         "SET c = UNHEX(@hexColumn3);\nSHOW WARNINGS;\nSET FOREIGN_KEY_CHECKS=1;"},
        {"binary column of a PostgreSQL source, excluded column of Progress",
         [&] {
             // PostgreSQL is not among the sources whose binary columns go through UNHEX, so the
             // same kind of column yields neither a list nor a SET clause.
             host.SetSource({VQDB_DB_POSTGRESQL});
             exporter->columns = {std::make_shared<BinaryColumn>("c", "BLOB")};
         },
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n';\nSHOW WARNINGS;\n",
         nullptr},
        {"Progress source",
         [&] {
             host.SetSource({VQDB_DB_PROGRESS});
             auto skipped = std::make_shared<ColumnDescription>("b", "INT");
             // A Progress source gets a column list even without generated columns. The excluded b
             // is skipped along with its comma: a adds "a, ", b nothing, and c, being last, no
             // comma, which gives (a, c).
             skipped->excluded = true;
             exporter->columns = {std::make_shared<ColumnDescription>("a", "INT"), skipped,
                                  std::make_shared<ColumnDescription>("c", "INT")};
         },
         "LOAD DATA LOCAL INFILE '@'\n INTO TABLE `public`.`orders`\n FIELDS TERMINATED BY ','\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\r\\n'\n (a, c);\nSHOW WARNINGS;\n",
         nullptr},
    };
    // Every load keeps an explicit key 0 as 0.
    auto fill = [&](const char* text) {
        std::string s = text;
        // Replaces the first @ alone, which is the path's place; a later one belongs to
        // @hexColumn3. The sql_mode line, with its own @@SESSION, is put in front afterwards, so
        // it cannot be hit.
        s.replace(s.find('@'), 1, path);
        // CONCAT_WS skips NULL, and NULLIF turns an empty mode into NULL. An empty mode thus
        // becomes NO_AUTO_VALUE_ON_ZERO without a leading comma, and ANSI_QUOTES becomes
        // ANSI_QUOTES,NO_AUTO_VALUE_ON_ZERO.
        return "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO');\n" + s;
    };
    // Undoes what any case may have set. The cases share one host, session and table, so without
    // this the latin1 of one case would show up in the statements of the next.
    auto reset = [&] {
        host.SetFormat(CSV);
        host.ini.erase("mysql/data_load_option");
        host.ini.erase("mysql/import_from_client");
        for (const char* name : {"CHARACTER_SET", "FOREIGN_KEY_CHECKS"})
            session->SetText(name, "");
        SetText(table, "TAB_WITH_FK", "0");
        host.SetSource({});
        exporter->columns = {std::make_shared<ColumnDescription>("id", "INTEGER")};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Set before c.set(), so that a case may choose another MySQL version, as the 5.1 case
        // does.
        host.SetTarget(VQDB_DB_MySQL, 0, 8, 0);
        c.set();
        Load(false);
        EXPECT_EQ(Read("orders.ldi"), fill(c.mysql));
        if (c.maria) {
            reset();
            c.set();
            // Set after c.set(), so that the MariaDB target holds whatever the case chose. The
            // subtype alone is enough for utf8mb4; the version is not consulted then.
            host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11);
            Load(true);
            EXPECT_EQ(Read("orders.ldi"), fill(c.maria));
        }
    }
}

// Whatever the rules made of it, a load file that names its table in
// PostgreSQL's double quotes (a string to LOAD DATA) is not written, and the
// import script of its table fails naming the file and the name.
TEST_F(MySqlWriter, ALoadFileNamingTheTableInDoubleQuotesIsNotWritten)
{
    // Turns `public`.`orders` into "public"."orders" in the finished text.
    host.translateScript = Swapping('`', '"');
    for (const bool maria : {false, true}) {
        SCOPED_TRACE(maria ? "MariaDB" : "MySQL");
        try {
            Load(maria);
            // Without this a load that throws nothing would slip through the test unnoticed.
            ADD_FAILURE() << "the load file was written";
        } catch (const std::runtime_error& error) {
            const std::string said = error.what();
            EXPECT_NE(said.find("orders.ldi names public wrongly: the script names it in PostgreSQL's double quotes, "
                                "which the MySQL family reads as a string; the file is not written"),
                      std::string::npos)
                << said;
        }
        // The refusal has to come before the file is created, since a leftover orders.ldi could
        // still be fed to the client.
        EXPECT_FALSE(std::filesystem::exists(dir / "orders.ldi"));
    }
    // With the rules gone the same table loads, which shows that the refusal came from the changed
    // quotes and not from the table.
    host.translateScript = nullptr;
    Load(true);
    EXPECT_NE(Read("orders.ldi").find(" INTO TABLE `public`.`orders`\n"), std::string::npos) << Read("orders.ldi");
}

// Whatever the rules made of them, load lines that are not the writer's own
// (a shell word of it in double quotes, where the shell would expand what
// it holds) are refused by the word, and none reach the table's script.
TEST_F(MySqlWriter, LoadLinesTheRulesChangedAreRefusedByTheirWord)
{
    // The space and the $( force quotes around the name. In single quotes the shell passes it on
    // as it is; in double quotes it would run db as a command.
    host.login["mysql/database"] = host.login["MariaDB/database"] = "my $(db)";
    host.translateScript = [](const Vqe::U8CString& text) {
        std::string out = text.c_str();
        // Search text and replacement are both 10 characters long. The search can resume at the
        // same place because the replacement no longer contains the single-quoted form, so the
        // loop ends.
        for (std::size_t at = out.find("'my $(db)'"); at != std::string::npos; at = out.find("'my $(db)'", at))
            out.replace(at, 10, "\"my $(db)\"");
        return Vqe::U8CString(out.c_str());
    };
    for (const bool maria : {false, true}) {
        SCOPED_TRACE(maria ? "MariaDB" : "MySQL");
        // The script already holds text, as WriteLoadScript adds to what it is given; this makes a
        // partial write visible after the exception.
        Vqe::U8CString script("echo Importing data using ");
        try {
            Writer(maria)->WriteLoadScript(script);
            ADD_FAILURE() << "the load lines were written: " << script.c_str();
        } catch (const DDL::RefusedScript& refused) {
            // The fault names the word as the writer spelled it, single quotes included, and not
            // the form the rules made of it.
            EXPECT_EQ(refused.Fault().name, "'my $(db)'");
            EXPECT_NE(std::string(refused.what()).find("; its script is not written"), std::string::npos);
        }
        // A refused load must leave the caller's script exactly as it was, with no heading or
        // first line added.
        EXPECT_EQ(std::string(script.c_str()), "echo Importing data using ");
    }
    host.translateScript = nullptr;
    EXPECT_NE(Load(true).find(" 'my $(db)' < orders.ldi >> orders.log"), std::string::npos) << Load(true);
}

TEST_F(MySqlWriter, QuotesAndBackslashesOfThePathAreEscaped)
{
    // The folder is /data/it's a \dir, the backslash being doubled here for C++ alone.
    host.dataFolder = "/data/it's a \\dir";
    Load(true);
    const std::string ldi = Read("orders.ldi");
    // Inside the SQL literal the quote and the backslash are each doubled. A single quote would
    // end the literal early, and MySQL would read \d as a plain d and look for another folder.
    EXPECT_NE(ldi.find("LOAD DATA LOCAL INFILE '/data/it''s a \\\\dir/orders.txt'\n INTO"), std::string::npos) << ldi;
}

} // namespace
} // namespace ddltest
