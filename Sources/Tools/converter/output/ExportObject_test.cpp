// The gathered texts of a table's sub-objects, and the reading of a table
// list kind by kind.
#include "output/testing/OutputHost.h"

#include "lists/VQDBList.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace {

using outputtest::Host;
using outputtest::MakeObject;
using outputtest::SetText;

// The "table" attribute is needed besides the object's name, because ExportObject recognises
// repeated drops and finds the name to replace by that attribute.
std::shared_ptr<IVQDBObjectInfo> Drop(const char* table, const char* script)
{
    auto object = MakeObject("DropTable", "", table, script);
    object->Set_XMLAttributes_attrib("table", table);
    return object;
}

TEST(ExportObject, DropsOncePerCallRenamedAndCommented)
{
    Host d;
    d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    // The two equal drops should give one, the key's script should lose its outer blanks, and the
    // script of blanks alone should leave no trace, not even empty lines.
    VQDBObjectInfoList objects = {Drop("emp", "DROP TABLE emp;"), Drop("emp", "DROP TABLE emp;"),
                                  MakeObject("PrimaryKey", "", "pk", "  ALTER TABLE emp ADD PRIMARY KEY (id);  "),
                                  MakeObject("Index", "", "blank", " \n\t ")};
    auto excluded = MakeObject("Index", "", "ix", "CREATE INDEX ix ON emp (a);");
    outputtest::SetFlag(excluded, "Exclude", true);
    objects.push_back(excluded);
    Vqe::U8CString text;
    EXPECT_EQ(d.ExportObject(text, objects.begin(), objects.end()), 0);
    // The slash line belongs to the drop because the source is SQL Server and the target Oracle;
    // the key after it gets none.
    EXPECT_EQ(text.str(), "\nDROP TABLE emp;\n/\n\n\nALTER TABLE emp ADD PRIMARY KEY (id);\n\n");
    // A second call drops the table again.
    Vqe::U8CString again;
    // Only the first drop is in this range. It is written although the first call had already
    // written it, so no memory of dropped tables outlasts a call.
    d.ExportObject(again, objects.begin(), std::next(objects.begin()));
    EXPECT_EQ(again.str(), "\nDROP TABLE emp;\n/\n\n");

    // Oracle to Oracle gets no slash line.
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    VQDBObjectInfoList one = {Drop("t", "DROP TABLE t;")};
    Vqe::U8CString plain;
    d.ExportObject(plain, one.begin(), one.end());
    EXPECT_EQ(plain.str(), "\nDROP TABLE t;\n\n");

    // The renamed table replaces whole names only, never parts of longer
    // words; a commented drop writes nothing and still counts.
    d.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    // The name occurs three times. Those before ";" and "." stand alone and are replaced, while
    // "emp_hist" stays because the underscore continues the word.
    auto renamed = Drop("emp", "DROP TABLE emp; -- emp_hist stays, emp.x goes");
    SetText(renamed, "RENAMED", "staff");
    auto commented = Drop("dept", "DROP TABLE dept;");
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBObjectInfo>(commented), "COMMENTED", 1);
    // The last object is an ordinary drop of "dept", yet nothing is written for it, since the
    // commented one before it has already entered the table.
    VQDBObjectInfoList more = {renamed, commented, Drop("dept", "DROP TABLE dept;")};
    Vqe::U8CString text2;
    d.ExportObject(text2, more.begin(), more.end());
    EXPECT_EQ(text2.str(), "\nDROP TABLE staff; -- emp_hist stays, staff.x goes\n\n");
}

TEST(ExportObject, TeradataDelimiterLinesAndFirebirdGo)
{
    Host d;
    d.target = DB_VERSION_INFO{VQDB_DB_TERADATA, -1, 16, 0};
    // The delimiter lines depend on this session option as well as on the Teradata target. The
    // same objects are exported again below with "0" to show that the target alone is not enough.
    d.session->SetText("EXPORT_DATA", "1");
    VQDBObjectInfoList objects = {MakeObject("CheckConstraint", "", "c", "ALTER TABLE t ADD CHECK (a > 0);"),
                                  MakeObject("UniqueConstraint", "", "u", "ALTER TABLE t ADD UNIQUE (a);")};
    Vqe::U8CString text;
    d.ExportObject(text, objects.begin(), objects.end());
    EXPECT_EQ(text.str(),
              "----CREATE CHECK CONSTRAINT SCRIPT DELIMITER-----\n\nALTER TABLE t ADD CHECK (a > 0);\n\n"
              "----CREATE CHECK CONSTRAINT SCRIPT DELIMITER-----\n\nALTER TABLE t ADD UNIQUE (a);\n\n");
    d.session->SetText("EXPORT_DATA", "0");
    Vqe::U8CString none;
    d.ExportObject(none, objects.begin(), objects.end());
    EXPECT_EQ(none.str().find("DELIMITER"), std::string::npos);

    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_FIREBIRD, -1, 3, 0};
    d.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    // The comparison ignores case but takes the whole script, so "go" is dropped and "GO;" is
    // kept.
    VQDBObjectInfoList go = {MakeObject("Comment", "", "c", "go"), MakeObject("Comment", "", "c2", "GO;")};
    Vqe::U8CString text3;
    d.ExportObject(text3, go.begin(), go.end());
    EXPECT_EQ(text3.str(), "\nGO;\n\n");
}

// A table list whose end is the code 100. As ReadTableObjectStructure returns the code that ended
// its walk, a read that went through gives 100 here and not 0. The position comes from the base
// class, and `items` is open so that a test can add tables between two reads.
class InfoList : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo>>> {
public:
    int get_Next(std::shared_ptr<IVQDBObjectInfo>& item) override
    {
        if (m_position >= items.size())
            return 100;
        item = items[m_position++];
        return 0;
    }
    std::vector<std::shared_ptr<IVQDBObjectInfo>> items;
};

// A table whose sub-object lists answer as the test says.
class ListTable : public ddltest::Table {
public:
    // Returned together with a list that is never null, so a code set here is tested in the
    // branches that have a list at hand.
    int answer = 0;
    std::vector<std::string> kinds;  // "XMLName" of the combined list's items
    // The number and name asked for are ignored: each request gets a new list with the same
    // members. Picking out the right kind is thus left entirely to the code under test.
    int get_Objects(long, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        auto made = std::make_shared<CVQDBUnknownList>();
        for (const std::string& kind : kinds)
            made->Add(MakeObject(kind, "", "x"));
        list = made;
        return answer;
    }
};

TEST(ReadTableObjects, StatusTextsOfAKind)
{
    Host d;
    auto tables = std::make_shared<InfoList>();
    Vqe::U8CString status;
    EXPECT_EQ(d.ReadTableObjectStructure(tables, false, 21, &status), 100);
    // Only the start of the line is compared, because the milliseconds after it differ from run to
    // run.
    EXPECT_EQ(status.str().rfind("OK (0 keys, ", 0), 0u) << status.str();

    auto t1 = std::make_shared<ListTable>();
    // The foreign key maps to kind 22, so a read of kind 21 should count two of the three.
    t1->kinds = {"PrimaryKey", "ForeignKey", "PrimaryKey"};
    tables->items.push_back(t1);
    status.Empty();
    d.ReadTableObjectStructure(tables, false, 21, &status);
    EXPECT_EQ(status.str().rfind("OK (2 keys, ", 0), 0u) << status.str();

    // 300 for the first table: the rest is not read, and the kind is noted.
    t1->answer = 300;
    auto t2 = std::make_shared<ListTable>();
    tables->items.push_back(t2);
    status.Empty();
    // Kind 19 has a list of its own, unlike the keys above. The first table ends the walk with
    // 300, so the second, which would answer 0, cannot turn the outcome into "OK".
    EXPECT_EQ(d.ReadTableObjectStructure(tables, false, 19, &status), 300);
    EXPECT_EQ(status.str(), "Not supported");
    EXPECT_TRUE(d.CheckNotSupportedMap(19));
    EXPECT_TRUE(Morvane::RealTableObject(33));
    EXPECT_FALSE(Morvane::RealTableObject(19));
}

TEST(ReadTableObjects, LogLinesInOrder)
{
    Host d;
    // A SQL Server source brings in the headings for identities and rule bindings. Default
    // bindings would need an ASE target too, so their heading must be missing.
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    auto tables = std::make_shared<InfoList>();
    auto table = std::make_shared<ListTable>();
    tables->items.push_back(table);
    // Has to exist before the read starts. It keeps the log and the log file apart, which lets the
    // test tell the headings from the outcomes reported without a status string.
    morvane::testing::RecordingLog log;
    d.ReadTableObjects(tables, false);
    const std::string& text = log.sink().log;
    std::size_t at = 0;
    // Defaults and identities are searched with their outcome attached, which proves that the
    // held-back texts land right after their own headings.
    for (const char* heading : {"\nReading columns info:  ", "\nReading columns...", "\nReading default values...OK (0 defaults, ",
                                "\nReading identity properties...OK (0 identities, ", "\nReading primary keys...",
                                "\nReading foreign keys...", "\nReading unique constraints...",
                                "\nReading check constraints...", "\nReading indexes...", "\nReading comments...",
                                "\nReading rule bindings..."}) {
        const std::size_t found = text.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading << "\n" << text;
        // The next search starts behind this hit, so the headings have to appear in the order
        // given. Others may stand between them, such as the one for the largest identity values.
        at = found + 1;
    }
    EXPECT_EQ(text.find("default bindings"), std::string::npos);
    // Kind 17's outcome goes to the log file.
    EXPECT_NE(log.sink().logFile.find("OK (0 columns, "), std::string::npos) << log.sink().logFile;
}

} // namespace
