// DBMS identification, version fields, query sets and the names of the
// sources and targets that have no server here.
#include "connector/DBConnector.h"
#include "testing/WizardTestSupport.h"

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::WizardHome;

namespace {

struct Identified {
    std::int64_t type;
    std::int64_t subtype;
    QString queryFile;
    QString wizardName;
};

Identified identify(const QString& dbmsName, const QString& description = {}, const QString& dbmsVersion = "1.0")
{
    DBConnector connector(nullptr);
    connector.dbmsName = dbmsName;
    connector.driverDescription = description;
    connector.dbmsVersion = dbmsVersion;
    const DB_VERSION_INFO v = connector.BuildDbVersionInfoStruct();
    return {v.dbmsType, v.dbmsSubType, DBConnector::ChooseQueryFile(v.dbmsType, v.dbmsSubType),
            connector.dbmsWizardName};
}

} // namespace

TEST(Identification, SourceDbmsSubtypeAndQuerySetByReportedName)
{
    WizardHome home;
    struct Case {
        QString name;
        QString description;
        std::int64_t type;
        std::int64_t subtype;
        QString file;
    } cases[] = {
        {"DB2/LINUXX8664", "", VQDB_DB_DB2, 0, "DB2.xml"},
        {"AS", "", VQDB_DB_DB2, 2, "DB2.xml"},
        {"DB2", "", VQDB_DB_DB2, 1, "DB2.xml"},
        {"DB2 UDB", "IBM iSeries Access", VQDB_DB_DB2, 2, "DB2.xml"},
        {"Adaptive Server Enterprise", "Adaptive Server Enterprise", VQDB_DB_SYBASE, 1, "Sybase.xml"},
        {"SQL Anywhere", "", VQDB_DB_SYBASE, 2, "Sybase.xml"},
        {"Sybase IQ", "", VQDB_DB_SYBASE, 3, "Sybase.xml"},
        {"Some SQL Server", "", VQDB_DB_SYBASE, -1, "Sybase.xml"},
        {"Microsoft SQL Server", "", VQDB_DB_MSSQL, -1, "MSSQL.xml"},
        {"MariaDB", "", VQDB_DB_MySQL, 1, "MariaDB.xml"},
        {"MySQL", "", VQDB_DB_MySQL, -1, "MySQL.xml"},
        {"PostgreSQL", "", VQDB_DB_POSTGRESQL, -1, "PostgreSQL.xml"},
        {"netezza", "", VQDB_DB_NETEZZA, -1, "All.xml"},
        {"", "Firebird and InterBase driver", VQDB_DB_FIREBIRD, -1, "Firebird.xml"},
        {"", "Adaptive Server Enterprise", VQDB_DB_SYBASE, 1, "Sybase.xml"},
        {"", "", kVQDBUnknownDatabaseType, -1, "All.xml"},
        {"SQLite", "", kVQDBUnknownDatabaseType, -1, "All.xml"},
        {"Oracle", "", VQDB_DB_ORA, -1, "Oracle.xml"},
        {"Teradata", "", VQDB_DB_TERADATA, -1, "Teradata.xml"},
        {"Informix Dynamic Server", "", VQDB_DB_INFORMIX, -1, "Informix.xml"},
        {"SAP HANA", "", VQDB_DB_SAP_HANA, -1, "SAPHANA.xml"},
    };
    for (const Case& c : cases) {
        const Identified id = identify(c.name, c.description);
        EXPECT_EQ(id.type, c.type) << c.name.toStdString();
        EXPECT_EQ(id.subtype, c.subtype) << c.name.toStdString();
        EXPECT_EQ(id.queryFile, c.file) << c.name.toStdString();
    }
    EXPECT_EQ(identify("Adaptive Server Enterprise", "Adaptive Server Enterprise").wizardName,
              "Sybase Adaptive Server Enterprise");
}

TEST(Identification, VersionFieldsFromTheVersionText)
{
    WizardHome home;
    struct Case {
        QString text;
        std::int64_t major, minor, fifth, sixth;
        QString minorText;
    } cases[] = {
        {"11.02.0040", 11, 2, 2, 40, "02"},
        {"15.00.2000", 15, 0, 0, 2000, "00"},
        {"5.7.30", 5, 7, 0, 30, "7"},
        {"12", 12, 0, 2, 12, ""},
        {"15.4", 15, 4, 0, 4, "4"},
        {"abc", 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        DBConnector connector(nullptr);
        connector.dbmsName = "PostgreSQL";
        connector.dbmsVersion = c.text;
        const DB_VERSION_INFO v = connector.BuildDbVersionInfoStruct();
        EXPECT_EQ(v.majorVersion, c.major) << c.text.toStdString();
        EXPECT_EQ(v.minorVersion, c.minor) << c.text.toStdString();
        EXPECT_EQ(v.subMinorVersion, c.fifth) << c.text.toStdString();
        EXPECT_EQ(v.extraVersion, c.sixth) << c.text.toStdString();
        EXPECT_EQ(connector.GetMinorDbmsVersion(), c.minorText) << c.text.toStdString();
        EXPECT_EQ(v.secondDbmsType, kVQDBUnknownDatabaseType);
    }
}

TEST(Identification, TargetNamesAndProducts)
{
    struct Case {
        QString name;
        enVQDB_DATABASE_TYPE type;
    } cases[] = {
        {"Microsoft SQL Server", VQDB_DB_MSSQL},  {"Oracle", VQDB_DB_ORA},
        {"oracle", kVQDBUnknownDatabaseType},     {"IBM DB2 for z/OS", VQDB_DB_DB2},
        {"SAP Sybase ASE", VQDB_DB_SYBASE},       {"MariaDB", VQDB_DB_MySQL},
        {"Postgres Pro", VQDB_DB_POSTGRESQL},     {"SingleStoreDB", VQDB_DB_SingleStoreDB},
        {"Jupyter Notebooks", VQDB_DB_JUPYTER_NOTEBOOKS}, {"Pervasive.SQL", VQDB_DB_PERVASIVE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBConnector::IdentifyTargetDbmsType(c.name), c.type) << c.name.toStdString();
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_DB2, "for iSeries and AS/400"), 2);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_SYBASE, "SAP Adaptive Server Enterprise 16"), 1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_MySQL, "MariaDB"), 1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_ENTERPRISEDB, "PPAS"), 1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_ORA, "PPAS"), -1);
    // Only the Enterprise text may stand within a longer name; the others
    // are the whole text, of their own type alone.
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_SYBASE, "Adaptive Server Anywhere 17"), -1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_SYBASE, "IQ"), 3);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_MySQL, "IQ"), -1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_POSTGRESQL,
                                                     "Amazon Aurora (compatibility with MySQL)"),
              -1);
    EXPECT_EQ(DBConnector::IdentifyTargetDbmsSubType(VQDB_DB_MySQL, "Amazon Aurora (compatibility with MySQL)"), 0);
}

TEST(Identification, SubtypeTextsAndTrimming)
{
    WizardHome home;
    DBConnector connector(nullptr);
    struct Case {
        std::int64_t type, subtype, major;
        QString forQuery, name;
        bool trim;
    } cases[] = {
        {VQDB_DB_DB2, 0, 11, "VQDB_DB2_UDB_FOR_LUW", "LUW", false},
        {VQDB_DB_DB2, 1, 7, "VQDB_DB2_UDB_FOR_zOS_AND_OS390", "zOS AND OS390", false},
        {VQDB_DB_DB2, 1, 8, "VQDB_DB2_UDB_FOR_zOS_AND_OS390", "zOS AND OS390", true},
        {VQDB_DB_DB2, 2, 7, "VQDB_DB2_UDB_FOR_AS400_AND_iSERIES", "AS400", true},
        {VQDB_DB_DB2, -1, 1, "VQDB_DB2_UDB_UNKNOWN", "UNKNOWN", true},
        {VQDB_DB_SYBASE, 3, 16, "VQDB_SYBASE_IQ", "SYBASE IQ", false},
        {VQDB_DB_MySQL, 1, 10, "MARIADB", "MARIADB", false},
        {VQDB_DB_MySQL, -1, 8, "", "", false},
        {VQDB_DB_TERADATA, -1, 16, "", "", true},
        {VQDB_DB_FIREBIRD, -1, 3, "", "", true},
        {VQDB_DB_POSTGRESQL, -1, 15, "", "", false},
    };
    for (const Case& c : cases) {
        connector.versionInfo.dbmsType = c.type;
        connector.versionInfo.dbmsSubType = c.subtype;
        connector.versionInfo.majorVersion = c.major;
        EXPECT_EQ(connector.GetSourceSubTypeForQuery(), c.forQuery) << c.type << "/" << c.subtype;
        EXPECT_EQ(connector.GetSourceSubTypeName(), c.name) << c.type << "/" << c.subtype;
        EXPECT_EQ(connector.GetDBTrimBlankSpaces(), c.trim) << c.type << "/" << c.subtype;
    }
}
