// The SQL*Plus and SQL*Loader lines and the SQL*Loader control files. No
// Oracle server runs here: lines and control files are golden texts, every
// control file is read back by a control-file reader (ddl/testing/
// SqlLoaderControl), and the Unix lines pass shellcheck.
#include "ddl/writers/oracle/CORA_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/testing/Golden.h"
#include "ddl/testing/SqlLoaderControl.h"
#include "ddl/testing/WriterHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace ddltest {
namespace {

class OraColumn : public IColumnDescription {
public:
    OraColumn(std::string name, short type, std::string sourceType, std::string targetType, long display = 10)
        : name_(std::move(name)), sourceType_(std::move(sourceType)), targetType(std::move(targetType)), type_(type),
          display_(display)
    {
    }
    const char* GetColName() const override { return name_.c_str(); }
    const char* GetTypeName() const override { return sourceType_.c_str(); }
    short GetDataType() const override { return type_; }
    std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return info; }
    bool IsExcluded() const override { return excluded; }
    bool IsLongData() const override { return longData; }
    int GetLOBType() const override { return lobType; }
    long GetMaxDataLen() const override { return maxDataLen; }
    long GetDisplaySize() const override { return display_; }
    long GetColSize() const override { return colSize; }
    short GetDataTypeNoODBC() const override { return noOdbcType; }
    short GetNullable() const override { return 1; }
    bool IsDefinesPrimaryKey() const override { return false; }
    bool IsConvert(CONVERT_TYPE type) const override { return converts.count(type) != 0; }

    std::string targetType;
    std::shared_ptr<IVQDBColumnInfo> info;
    bool excluded = false, longData = false;
    int lobType = 1;
    long maxDataLen = 0, colSize = 10;
    short noOdbcType = 0;
    std::set<int> converts;

private:
    std::string name_, sourceType_;
    short type_;
    long display_;
};

class OraHost : public WriterHost {
public:
    using WriterHost::WriterHost;
    Vqe::U8CString GetTableColumnType(const char*, std::shared_ptr<IColumnDescription> column) override
    {
        auto* c = dynamic_cast<OraColumn*>(column.get());
        return c ? c->targetType.c_str() : "";
    }
    void SetGaps(long gaps) { m_fixColumnGaps = gaps; }
    void SetLineDefault(bool on) { GetDelim()->m_lineDelimiterDefault = on; }
    bool CheckEnableMultiExport() const override { return multiExport; }
    bool multiExport = false;
};

class OraExporter : public Exporter {
public:
    int GetCountColumnLong() const override { return longColumns; }
    int longColumns = 0;
};

class MapSession : public Session {
public:
    std::map<std::string, std::string> targets;
    bool MapFromManyTables(const char* name) override { return targets.count(name) != 0; }
    Vqe::U8CString GetTableTarget(const char* name) override
    {
        return targets.count(name) ? targets[name].c_str() : "";
    }
};

class OracleWriter : public ::testing::Test {
protected:
    OracleWriter()
    {
        host.SetSession(session);
        host.SetCurrentObject(table);
        host.SetTarget(VQDB_DB_ORA, -1, 11, 2);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\n", "\\n");
        host.SetLineDefault(true);
        host.GetDelim()->m_colPlaceholder = "__MORVANE_CDEL__";
        host.GetDelim()->m_linePlaceholder = "__MORVANE_LDEL__\n";
        host.SetFolder(dir.path().string() + "/");
        exporter->columns.push_back(std::make_shared<OraColumn>("ID", 4, "NUMBER(10)", "NUMBER(10)", 11));
    }
    std::shared_ptr<OraColumn> Add(const std::string& name, short type, const std::string& source,
                                   const std::string& target)
    {
        auto column = std::make_shared<OraColumn>(name, type, source, target);
        exporter->columns.push_back(column);
        return column;
    }
    void Login(const char* user, const char* password, const char* database = "orcl")
    {
        host.login["oracle/user"] = user;
        host.login["oracle/pwd"] = password;
        host.login["oracle/database"] = database;
    }
    CORA_DDL_Writer& Writer()
    {
        writer = MakeWriter("CORA_DDL_Writer", host, exporter);
        return static_cast<CORA_DDL_Writer&>(*writer);
    }
    std::string Ddl(const char* base = "T1", const char* suffix = "_ddl")
    {
        Vqe::U8CString out;
        Writer().WriteDDLScript(out, base, suffix, true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        Writer().WriteLoadScript(out);
        return out.c_str();
    }
    std::string Read(const std::string& name) const { return morvane::testing::readFile(dir.path() / name); }
    CtlFile Control(const std::string& name = "orders.ctl") const
    {
        CtlFile file = ReadCtl(Read(name));
        EXPECT_EQ(file.error, "") << Read(name);
        return file;
    }
    const CtlField* Field(const CtlFile& file, const std::string& name) const
    {
        for (const CtlField& f : file.fields)
            if (f.name == name)
                return &f;
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }

    morvane::testing::TempDir dir;
    OraHost host{dir.path()};
    std::shared_ptr<MapSession> session = std::make_shared<MapSession>();
    std::shared_ptr<OraExporter> exporter = std::make_shared<OraExporter>();
    std::shared_ptr<Table> table = MakeTable("HR", "ORDERS");
    std::shared_ptr<IDataBaseDDLWriter> writer;
};

TEST_F(OracleWriter, SqlPlusAndSqlLoaderLogins)
{
    struct Case {
        const char* what;
        short system;
        const char* user;
        const char* password;
        const char* database;
        const char* ddl;
        const char* load;  // the login part of the sqlldr line
    } cases[] = {
        {"SYS, Windows", 1, "sys", "pw", "orcl", "sqlplus -L -S  \"sys/%MORVANE_TARGET_PWD%@orcl AS SYSDBA\" @T1_ddl.sql",
         "sqlldr userid='sys/%MORVANE_TARGET_PWD%@orcl AS SYSDBA' control=orders.ctl"},
        {"SYS, Unix", 2, "SYS", "pw", "orcl", "sqlplus -L -S  \"SYS/$MORVANE_TARGET_PWD@orcl AS SYSDBA\" @T1_ddl.sql",
         "sqlldr \"userid='SYS/$MORVANE_TARGET_PWD@orcl AS SYSDBA'\" control=orders.ctl"},
        {"a password with ! in the Windows form", 1, "hr", "a!b^c", "orcl",
         "sqlplus -L -S  hr/\"\"\"%MORVANE_TARGET_PWD%\"\"\"@orcl @T1_ddl.sql",
         "sqlldr userid=hr/\"\"\"%MORVANE_TARGET_PWD%\"\"\"@orcl control=orders.ctl"},
        {"a password with a blank in the Unix form", 2, "hr", "a b", "",
         "sqlplus -L -S  \"hr/\\\"$MORVANE_TARGET_PWD\\\"\" @T1_ddl.sql",
         "sqlldr \"userid=hr/\\\"$MORVANE_TARGET_PWD\\\"\" control=orders.ctl"},
        {"no user: no login at all", 2, "", "pw", "orcl", "sqlplus -L -S  @T1_ddl.sql", "sqlldr control=orders.ctl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetSystem(c.system);
        Login(c.user, c.password, c.database);
        EXPECT_EQ(Ddl(), std::string("the Oracle SQL*Plus utility\n\n") + c.ddl);
        const std::string load = Load();
        EXPECT_NE(load.find(c.load), std::string::npos) << load;
        EXPECT_EQ(load.find(c.password), std::string::npos);
    }
}

TEST_F(OracleWriter, CharacterSetLinesMappedTablesAndNamesWithBlanks)
{
    host.ini["oracle/sqlldr_character_set"] = "utf8";
    EXPECT_EQ(Ddl("my table", "_tab"),
              "the Oracle SQL*Plus utility\n\nexport NLS_LANG=.AL32UTF8\n\nsqlplus -L -S  @'my table_tab.sql'");
    EXPECT_EQ(Load().find("export NLS_LANG=.WE8MSWIN1252\n\nsqlldr control=orders.ctl"), 31u);
    host.SetSystem(1);
    EXPECT_EQ(Ddl("my table", "_tab"),
              "the Oracle SQL*Plus utility\n\nSET NLS_LANG=.AL32UTF8\n\nsqlplus -L -S  @\"my table_tab.sql\"");
    host.ini["oracle/sqlldr_character_set"] = "UTF16";
    EXPECT_EQ(Ddl().find("NLS_LANG"), std::string::npos);
    EXPECT_EQ(Load().find("NLS_LANG"), std::string::npos);

    // Several tables load into one: the one whose name is the target makes it.
    host.ini.erase("oracle/sqlldr_character_set");
    host.SetSystem(2);
    session->targets["HR.ORDERS"] = "HR.ALL_ORDERS";
    EXPECT_EQ(Ddl(), "the Oracle SQL*Plus utility\n\necho Map many tables into HR.ALL_ORDERS\n# sqlplus -L -S  @T1_ddl.sql");
    session->targets["HR.ORDERS"] = "HR.ORDERS";
    EXPECT_EQ(Ddl(), "the Oracle SQL*Plus utility\n\necho Map many tables into HR.ORDERS. Create ddl:\nsqlplus -L -S  @T1_ddl.sql");
    session->targets.clear();
    host.SetSystem(1);
    session->targets["HR.ORDERS"] = "HR.ALL_ORDERS";
    EXPECT_NE(Ddl().find("\nrem sqlplus"), std::string::npos);
}

TEST_F(OracleWriter, LoadOptionsAndFileNames)
{
    EXPECT_EQ(Load(), "the Oracle SQL*Loader utility\n\nsqlldr control=orders.ctl log=orders.log rows=1000 "
                      "readsize=1048576 bindsize=1048576\n\n");
    auto lob = Add("BODY", -1, "CLOB", "CLOB");
    lob->maxDataLen = 2000000;
    host.ini["oracle/max_errors"] = "50";
    host.ini["oracle/streamsize"] = "-1";
    host.ini["oracle/bindsize"] = "0";
    session->SetText("PREFETCH_SIZE", "5000");
    host.SetParts(1, true);
    host.SetSource({VQDB_DB_ORA, -1, 19, 0});
    host.extension = ".csv";
    const std::string text = Load();
    EXPECT_NE(text.find("sqlldr control=orders.csv.ctl log=orders.csv.log errors=50 rows=5000 readsize=2001024 bindsize=2001024\n\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("control=orders2.csv.ctl log=orders2.csv.log"), std::string::npos);
    EXPECT_NE(text.find("control=orders_del.csv.ctl"), std::string::npos);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    // The later parts and the conflict file append; the conflict file's rows
    // end with the line marker.
    EXPECT_EQ(ReadCtl(Read("orders2.csv.ctl")).method, "APPEND");
    const CtlFile conflict = ReadCtl(Read("orders_del.csv.ctl"));
    EXPECT_EQ(conflict.error, "");
    EXPECT_EQ(conflict.record, "__MORVANE_LDEL__\\n");
    EXPECT_EQ(conflict.terminator, "__MORVANE_CDEL__");  // an Oracle source's column marker
}

TEST_F(OracleWriter, ControlFileOfEveryKindOfColumn)
{
    host.SetVersionStamp(false);
    host.ini["oracle/direct"] = "AUTO";
    host.ini["oracle/options_clause"] = "skip=1";
    host.ini["oracle/load_option"] = "truncate";
    host.ini["oracle/load_unrecoverable"] = "YES";
    session->SetText("DATETIME_FORMAT", "YYYY-MM-DD HH24:MI:SS.FFF");
    exporter->longColumns = 1;
    Add("BORN", 91, "DATE", "DATE");
    Add("SEEN", 93, "TIMESTAMP", "TIMESTAMP(3)")->converts = {CONVERT_TO_TIMESTAMP};
    Add("UPD", 93, "DATETIME", "DATE");
    auto clob = Add("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", -1, "TEXT", "CLOB");
    clob->longData = true;
    clob->converts = {CONVERT_TO_CLOB};
    auto raw = Add("PHOTO", -4, "LONG RAW", "LONG RAW");
    raw->longData = true;
    raw->maxDataLen = 5000;
    raw->converts = {CONVERT_TO_LONG_RAW, CONVERT_NOT_TO_CLOB};
    auto wide = Add("NOTE", 12, "VARCHAR(1000)", "VARCHAR2(1000)");
    wide->colSize = 1000;
    wide->converts = {CONVERT_TO_CHAR};
    Add("ZONED", -155, "TIMESTAMPTZ", "TIMESTAMP WITH TIME ZONE")->noOdbcType = 7;
    Load();
    ExpectWriterGolden("oracle", "orders.ctl", Read("orders.ctl"));
    const CtlFile file = Control();
    EXPECT_EQ(file.options, "direct=true,skip=1");
    EXPECT_TRUE(file.unrecoverable);
    EXPECT_EQ(file.method, "TRUNCATE");
    EXPECT_EQ(file.record, "");  // the default line end needs no record clause
    EXPECT_FALSE(file.enclosed); // a long column moves the enclosure to the fields
    EXPECT_EQ(Field(file, "BORN")->Mask(), "YYYY-MM-DD");
    EXPECT_EQ(Field(file, "SEEN")->Mask(), "YYYY-MM-DD HH24:MI:SS.FFF");
    EXPECT_EQ(Field(file, "UPD")->Mask(), "YYYY-MM-DD HH24:MI:SS");
    EXPECT_TRUE(Field(file, "UPD")->Has("OPTIONALLY"));
    // The 30-character filler name collides with the column's and ends in FILE.
    EXPECT_TRUE(Field(file, "ABCDEFGHIJKLMNOPQRSTUVWXYZFILE")->Has("FILLER"));
    EXPECT_TRUE(Field(file, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234")->Has("LOBFILE"));
    EXPECT_TRUE(Field(file, "PHOTO")->Has("VARRAW"));
    EXPECT_EQ(Field(file, "ZONED")->Mask(), "YYYY-MM-DD HH24:MI:SS.FFF TZR");

    // Oracle 19 takes 128 characters: the filler name stays whole.
    host.SetTarget(VQDB_DB_ORA, -1, 19, 0);
    Load();
    Field(Control(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234_FILE");
    host.SetTarget(VQDB_DB_ORA, -1, 12, 1);
    Load();
    Field(Control(), "ABCDEFGHIJKLMNOPQRSTUVWXYZFILE");
}

TEST_F(OracleWriter, FixedWidthUserLineDelimiterAndInformixMasks)
{
    host.SetFormat(FIX);
    host.SetGaps(1);
    host.SetDelimiters(",", "|\n", "|\\n");
    host.SetLineDefault(false);
    host.SetSource({VQDB_DB_INFORMIX, -1, 14, 0});
    session->SetText("NLS_LENGTH_SEMANTICS", "character");
    Add("DAY", 93, "DATETIME YEAR TO DAY", "DATE");
    Add("AT", 92, "DATETIME HOUR TO SECOND", "DATE");
    Load();
    ExpectWriterGolden("oracle", "fixed.ctl", Read("orders.ctl"));
    const CtlFile file = Control();
    EXPECT_EQ(file.record, "|\\n");
    EXPECT_EQ(file.terminator, "");
    EXPECT_FALSE(file.trailingNullcols);
    EXPECT_EQ(Field(file, "DAY")->Mask(), "SYYYY-MM-DD");
    EXPECT_EQ(Field(file, "AT")->Mask(), "HH24:MI:SS");
    EXPECT_TRUE(Field(file, "DAY")->Has("POSITION"));

    // TAB with a tab character is written as a hexadecimal terminator.
    host.SetFormat(TAB);
    host.SetDelimiters("\t", "\n", "\\n");
    Load();
    EXPECT_TRUE(Control().hexTerminator);
    EXPECT_EQ(Control().terminator, "09");
}

TEST_F(OracleWriter, GeometryNestedTablesAndFillerNames)
{
    struct Geometry {
        const char* type;
        bool point, arrays;
    } geometries[] = {{"0", true, true}, {"1", true, false}, {"2", false, true}};
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(g.type);
        exporter->columns.resize(1);
        auto info = std::make_shared<Column>();
        info->set_ColumnName("SHAPE");
        SetText(info, "geometry_type", g.type);
        auto shape = Add("SHAPE", -151, "SDO_GEOMETRY", "SDO_GEOMETRY");
        shape->noOdbcType = 5;
        shape->info = info;
        Load();
        const std::string text = Read("orders.ctl");
        EXPECT_EQ(text.find("SDO_POINT COLUMN OBJECT") != std::string::npos, g.point) << text;
        EXPECT_EQ(text.find("SDO_ORDINATES VARRAY") != std::string::npos, g.arrays);
        Control();
    }
    exporter->columns.resize(1);
    host.SetSource({VQDB_DB_POSTGRESQL, -1, 15, 0});
    auto tags = Add("TAGS", 12, "text[]", "TAGS_T");
    tags->colSize = 300;
    tags->converts = {CONVERT_TO_CHAR, CONVERT_TO_TEXT_ARRAY};
    Load();
    EXPECT_NE(Read("orders.ctl").find("TAGS NESTED TABLE TERMINATED BY '/'\n\t(\n\t\tTAGS CHAR\n\t)"), std::string::npos);
    Control();

    // The suffix never repeats the name's own ending.
    host.SetTarget(VQDB_DB_ORA, -1, 11, 2);
    Vqe::U8CString name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_FILE";
    Writer().NormalizeFillerName(name);
    EXPECT_STREQ(name.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZFILE");
    exporter->columns.resize(1);
    auto clob = Add("ABCDEFGHIJKLMNOPQRSTUVWXYZFILE", -1, "TEXT", "CLOB");
    clob->longData = true;
    clob->converts = {CONVERT_TO_CLOB};
    Load();
    Field(Control(), "ABCDEFGHIJKLMNOPQRSTUVWXYFILE2");
}

TEST_F(OracleWriter, InformixDatetimeMasks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DATETIME YEAR TO DAY", "SYYYY-MM-DD"},         {"DATETIME HOUR TO SECOND", "HH24:MI:SS"},
        {"DATETIME YEAR TO FRACTION(3)", "SYYYY-MM-DD HH24:MI:SS.FF"}, {"DATETIME", "SYYYY-MM-DD HH24:MI:SS.FF"},
        {"DATETIME MONTH TO MINUTE", "MM-DD HH24:MI"},
    };
    for (const auto& [type, mask] : cases)
        EXPECT_STREQ(Writer().GetCtlDatetimeFormat(type).c_str(), mask) << type;
}

TEST_F(OracleWriter, DateAndTimeConcatenationByMappingFile)
{
    const std::string control = "(ID,\n O_DATE DATE \"YYYY-MM-DD\",\n TM_O_TIME DATE \"HH24:MI:SS\",\n"
                                " TM_X DATE \"HH24:MI:SS\",\n TM_A.B DATE \"HH24:MI:SS\",\n A_B DATE \"YYYY-MM-DD\",\n"
                                " O_TIME DATE \"HH24:MI:SS\",\n TM_Y DATE \"HH24:MI\")\n";
    const std::string joined = "TM_O_TIME DATE \"YYYY-MM-DD HH24:MI:SS\" \":O_DATE||' '||:TM_O_TIME\"";
    struct Case {
        const char* what;
        const char* mapping;
        const char* table;  // the output table name holds it
        bool joinedTime;
    } cases[] = {
        {"the table's own line", "ORDERS\tO_DATE\tTM_O_TIME\n", "ORDERS", true},
        {"another table's line", "INVOICES\tO_DATE\tTM_O_TIME\n", "ORDERS", false},
        {"a star line", "*\tO_DATE\tTM_O_TIME\n", "ORDERS", true},
        {"the table's line wins over a later star", "ORDERS\tNO_DATE\tTM_O_TIME\n*\tO_DATE\tTM_O_TIME\n", "ORDERS", false},
        {"the table's line wins over an earlier star", "*\tNO_DATE\tTM_O_TIME\nORDERS\tO_DATE\tTM_O_TIME\n", "ORDERS", true},
        {"no such date column", "ORDERS\tP_DATE\tTM_O_TIME\n", "ORDERS", false},
        {"a short line", "ORDERS\tO_DATE\n", "ORDERS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir.path() / "map.txt") << c.mapping;
        session->SetText("DATE_TIME_DATA_CONCAT_MAPPING", (dir.path() / "map.txt").string());
        const std::string out = Writer().OraTimeStampMapping(control.c_str()).c_str();
        EXPECT_EQ(out.find(joined) != std::string::npos, c.joinedTime) << out;
        EXPECT_NE(out.find("O_DATE DATE \"YYYY-MM-DD\""), std::string::npos);
        EXPECT_NE(out.find(" O_TIME DATE \"HH24:MI:SS\""), std::string::npos);  // no TM_ prefix
        EXPECT_NE(out.find("TM_Y DATE \"HH24:MI\""), std::string::npos);        // another mask
    }
    // A name with pattern characters is matched as text: "A.B" does not
    // stand for "A_B", and nothing throws.
    std::ofstream(dir.path() / "map.txt") << "*\tA.B\tTM_A\n*\t(O_DATE\tTM_X\n";
    const std::string out = Writer().OraTimeStampMapping(control.c_str()).c_str();
    EXPECT_EQ(out, control);
    session->SetText("DATE_TIME_DATA_CONCAT_MAPPING", (dir.path() / "missing.txt").string());
    EXPECT_EQ(std::string(Writer().OraTimeStampMapping(control.c_str()).c_str()), control);
}

TEST_F(OracleWriter, ParallelExportControlFile)
{
    host.multiExport = true;
    host.GetDelim()->m_quote = '"';
    exporter->columns.clear();
    auto skipped = Add("SKIPPED", 4, "INT", "NUMBER(10)");
    skipped->excluded = true;
    Add("ID", 4, "INT", "NUMBER(10)");
    Add("NAME", 12, "VARCHAR(100)", "VARCHAR2(100)")->colSize = 100;
    Add("RATE", 8, "FLOAT", "BINARY_DOUBLE")->colSize = 15;
    Add("BORN", 91, "DATE", "DATE");
    Add("SEEN", 93, "DATETIME2", "TIMESTAMP");
    Add("WIDE", 12, "VARCHAR(5000)", "CLOB")->colSize = 5000;
    auto bin = Add("PIC", -4, "VARBINARY(2000)", "BLOB");
    bin->longData = true;
    bin->lobType = 2;
    bin->colSize = 2000;
    auto big = Add("order date", -4, "IMAGE", "BLOB");
    big->longData = true;
    big->lobType = 2;
    big->colSize = 2001;
    host.SetParts(1, false);
    const std::string text = Load();
    EXPECT_NE(text.find(" control=orders.ctl log=orders.log rows=100000 readsize=2131771392 bindsize=2131771392"),
              std::string::npos) << text;
    ExpectWriterGolden("oracle", "parallel.ctl", Read("orders.ctl"));
    const CtlFile file = Control();
    EXPECT_EQ(file.record, "var 6");
    EXPECT_EQ(file.characterSet, "AL32UTF8");
    EXPECT_EQ(file.method, "INSERT");
    EXPECT_EQ(file.options, "direct=true");
    EXPECT_EQ(file.fields.front().name, "ID");
    EXPECT_TRUE(Field(file, "WIDE_FILE")->Has("FILLER"));
    EXPECT_TRUE(Field(file, "PIC")->Has("VARRAW"));
    EXPECT_TRUE(Field(file, "ORDER_DATE_FILE")->Has("FILLER"));
    EXPECT_EQ(Control("orders2.ctl").method, "APPEND");
    host.ini["oracle/direct"] = "NO";
    host.ini["oracle/load_option"] = "truncate";
    Load();
    EXPECT_EQ(Control().options, "direct=false");
    EXPECT_EQ(Control().method, "TRUNCATE");
}

TEST_F(OracleWriter, AControlFileThatCannotBeMadeLeavesTheCommand)
{
    std::filesystem::create_directory(dir.path() / "orders.ctl");
    EXPECT_NE(Load().find("control=orders.ctl"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "orders.ctl"));
}

TEST_F(OracleWriter, UnixLinesPassShellcheck)
{
    host.SetOutFilesName("a'b $(touch x) c");
    Login("sys", "p w$x", "my db`x`");
    host.ini["oracle/sqlldr_character_set"] = "UTF8";
    host.SetParts(1, true);
    Vqe::U8CString out = "#!/bin/bash\necho Executing DDL statements using ";
    auto w = MakeWriter("CORA_DDL_Writer", host, exporter);
    w->WriteDDLScript(out, "a'b $(touch x) c", "_tab", true, -1);
    out += "\necho Importing data using ";
    w->WriteLoadScript(out);
    Login("hr", "abc", "");
    w->WriteDDLScript(out, "T1", "", false, -1);
    out += "\n";
    const auto script = dir.path() / "lines.sh";
    std::ofstream(script) << out.c_str();
    const std::string lines = out.c_str();
    auto syntax = RunTool({"bash", "-n", script.string()});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err << lines;
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << lines;
    EXPECT_EQ(lines.find("p w$x"), std::string::npos);
    EXPECT_EQ(lines.find("SET "), std::string::npos);
    EXPECT_EQ(lines.find("rem "), std::string::npos);
    EXPECT_EQ(lines.find(".exe"), std::string::npos);
}

TEST(SqlLoaderControlReader, RefusesMalformedFiles)
{
    const std::pair<const char*, bool> cases[] = {
        {"LOAD DATA\nINFILE 'a''b.txt'\nINTO TABLE T\nFIELDS TERMINATED BY ',' TRAILING NULLCOLS\n(A, B DATE \"YYYY\")\n", true},
        {"LOAD DATA\nINFILE a.txt\nINTO TABLE T\n(A)\n", false},
        {"LOAD DATA\nINFILE 'a.txt'\nINTO TABLE T\n(A, )\n", false},
        {"LOAD DATA\nINFILE 'a.txt'\nINTO TABLE T\n(A B DATE \"YYYY)\n", false},
        {"INFILE 'a.txt'\nINTO TABLE T\n(A)\n", false},
        {"LOAD DATA\nINFILE 'a.txt' \"str '|'\"\nINTO TABLE T\n(A) x\n", false},
        {"LOAD DATA\nINFILE 'a.txt' \"var 6\"\nINTO TABLE T\n(A)\n", true},
        {"LOAD DATA\nINFILE 'a.txt' \"var x\"\nINTO TABLE T\n(A)\n", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(ReadCtl(text).error.empty(), ok) << text;
}

} // namespace
} // namespace ddltest
