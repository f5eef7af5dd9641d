// The embedded description document ":/options/advanceddialogs.xml": it is
// well formed, every one of its 28 dialogs builds and binds exactly the
// options of its target, every bound option is a wizard name of the option
// table, and the controls the special handlers look for are where they
// expect them.
#include "AdvancedDialog.h"
#include "AdvancedDialogsManager.h"
#include "XControls.h"
#include "testing/AdvancedTestApp.h"

#include "table/OptionTableResource.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::advancedApplication;

namespace {

const QString kEmbedded = QStringLiteral(":/options/advanceddialogs.xml");

struct Row {
    int number;
    const char* name;
    const char* permissions;
    QStringList options;
};

// The dialogs of the embedded document, in document order, with the options
// each binds (sorted, as the option map holds them).
const Row kRows[] = {
        {1, "Microsoft SQL Server", "", {"TDB_MSSQL_ADV_BATCH_SIZE", "TDB_MSSQL_ADV_CASE_SENSITIVE_COLLATION", "TDB_MSSQL_ADV_CODEPAGE", "TDB_MSSQL_ADV_HINT", "TDB_MSSQL_ADV_INDEX_FILEGROUPS", "TDB_MSSQL_ADV_MAX_ERRORS", "TDB_MSSQL_ADV_MS_QUOTED_IDENTIFIER", "TDB_MSSQL_ADV_TABLES_FILEGROUPS", "TDB_MSSQL_ADV_USE_ACTIVE_DIRECTORY", "TDB_MSSQL_ADV_USE_SEPARATE_FILEGROUPS", "TDB_MSSQL_ADV_USE_SOURCE_FILEGROUP_NAMES"}},
        {2, "Oracle", "", {"TDB_ORACLE_ADV_BINDSIZE", "TDB_ORACLE_ADV_CHARACTER_SET", "TDB_ORACLE_ADV_CONVERT_CHAR_TO_VARCHAR", "TDB_ORACLE_ADV_DIRECT", "TDB_ORACLE_ADV_FIXFMT_DECODE_NULLCHAR", "TDB_ORACLE_ADV_INDEX_TABLESPACE", "TDB_ORACLE_ADV_LENGTH_SEMANTICS", "TDB_ORACLE_ADV_LOAD_OPTION", "TDB_ORACLE_ADV_LOAD_UNRECOVERABLE", "TDB_ORACLE_ADV_MAXERRORS", "TDB_ORACLE_ADV_OPTIONSCLAUSE", "TDB_ORACLE_ADV_PREFETCH_SIZE", "TDB_ORACLE_ADV_READSIZE", "TDB_ORACLE_ADV_SQLLOADER", "TDB_ORACLE_ADV_SQLPLUS", "TDB_ORACLE_ADV_SQLPLUS_EXIT_CMD", "TDB_ORACLE_ADV_SQLPLUS_TO_DATE", "TDB_ORACLE_ADV_STREAMSIZE", "TDB_ORACLE_ADV_TABLESPACE", "TDB_ORACLE_ADV_USE_CONVERT_CHAR_TO_VARCHAR", "TDB_ORACLE_ADV_USE_SOURCE_TABLESPACE_NAMES"}},
        {3, "IBM DB2 for LUW", "", {"TDB_DB2_ADV_DB2CMD_FULL_PATH", "TDB_DB2_ADV_IMPORT_OPTION", "TDB_DB2_ADV_INDEX_TABLESPACE", "TDB_DB2_ADV_IXF_DB_CODE_PAGE", "TDB_DB2_ADV_IXF_SB_CODE_PAGE", "TDB_DB2_ADV_LOAD_FROM_CLIENT", "TDB_DB2_ADV_LOAD_OPTION", "TDB_DB2_ADV_LONG_TABLESPACE", "TDB_DB2_ADV_MODIFIEDBY_OPTIONS", "TDB_DB2_ADV_NONRECOVERABLE", "TDB_DB2_ADV_PREFETCH_SIZE", "TDB_DB2_ADV_TABLESPACE", "TDB_DB2_ADV_TABLESPACE_DATABASE_NAME", "TDB_DB2_ADV_TIMESTAMP_FORMAT", "TDB_DB2_ADV_USE_IMPORT_COMMAND", "TDB_DB2_ADV_USE_LOAD_COMMAND", "TDB_DB2_ADV_USE_SEPARATE_TABLESPACES", "TDB_DB2_ADV_USE_SOURCE_TABLESPACE_NAMES"}},
        {4, "SAP HANA", "", {"TDB_SAPHANA_ADV_APPLIANCE_DIR", "TDB_SAPHANA_ADV_CHARACTER_SET", "TDB_SAPHANA_COLUMN_STORE_TABLES"}},
        {5, "vFabric Postgres (vPostgres)", "", {"TDB_VPOSTGRES_ADV_INDEX_TABLESPACE", "TDB_VPOSTGRES_ADV_TABLESPACE", "TDB_VPOSTGRES_ADV_TABLES_WITH_OIDS", "TDB_VPOSTGRES_ADV_USE_SOURCE_TABLESPACE_NAMES"}},
        {6, "HiRDB", "", {"TDB_HIRDB_ADV_PREFETCH_SIZE"}},
        {7, "Neoview", "", {"TDB_NEOVIEW_ADV_CONVERT_VARCHAR_TO_CHAR", "TDB_NEOVIEW_ADV_RANGE_PART_XML_GEN", "TDB_NEOVIEW_ADV_USE_CONVERT_VARCHAR_TO_CHAR"}},
        {8, "NonStopSQLMX", "", {"TDB_HPNONSTOP_ADV_CONVERT_VARCHAR_TO_CHAR", "TDB_HPNONSTOP_ADV_RANGE_PART_XML_GEN", "TDB_HPNONSTOP_ADV_USE_CONVERT_VARCHAR_TO_CHAR", "TDB_HPNONSTOP_DATA_INSERT", "TDB_HPNONSTOP_SINGLE_INSERT_BUFFER_SIZE"}},
        {9, "Teradata", "", {"TDB_TERADATA_ADV_CHECKPOINT", "TDB_TERADATA_ADV_CONVERT_CHAR_TO_VARCHAR", "TDB_TERADATA_ADV_FLOAD_BIN", "TDB_TERADATA_ADV_FLOAD_ERRFILE1", "TDB_TERADATA_ADV_FLOAD_ERRFILE2", "TDB_TERADATA_ADV_FLOAD_ERRLIMIT", "TDB_TERADATA_ADV_FLOAD_SESSIONS", "TDB_TERADATA_ADV_FLOAD_SLEEP", "TDB_TERADATA_ADV_FLOAD_TENACITY", "TDB_TERADATA_ADV_LOGGING_MECHANISM", "TDB_TERADATA_ADV_QUERYBAND", "TDB_TERADATA_ADV_USE_CONVERT_CHAR_TO_VARCHAR", "TDB_TERADATA_ADV_USE_FLOAD_UTILITY"}},
        {10, "MySQL", "", {"TDB_MYSQL_ADV_CHARACTER_SET", "TDB_MYSQL_ADV_CREATE_CONDITION_HANDLER", "TDB_MYSQL_ADV_DATA_LOAD_OPTION", "TDB_MYSQL_ADV_ENABLE_LOCAL_LOAD", "TDB_MYSQL_ADV_IMPORT_FROM_CLIENT", "TDB_MYSQL_ADV_PRESERVE_COMMENTS", "TDB_MYSQL_ADV_SSL_CA", "TDB_MYSQL_ADV_SSL_MODE", "TDB_MYSQL_ADV_TABLE_TYPE"}},
        {11, "PostgreSQL", "", {"TDB_POSTGRESQL_ADV_CLIENT_CERTIFICATE", "TDB_POSTGRESQL_ADV_CLIENT_KEY", "TDB_POSTGRESQL_ADV_ENCODING", "TDB_POSTGRESQL_ADV_INDEX_TABLESPACE", "TDB_POSTGRESQL_ADV_ROOT_CERTIFICATE", "TDB_POSTGRESQL_ADV_SSL_MODE", "TDB_POSTGRESQL_ADV_TABLESPACE", "TDB_POSTGRESQL_ADV_TABLES_WITH_OIDS", "TDB_POSTGRESQL_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_POSTGRESQL_ADV_USE_SSL"}},
        {12, "Netezza", "", {"TDB_NETEZZA_ADV_INDEX_TABLESPACE", "TDB_NETEZZA_ADV_TABLESPACE", "TDB_NETEZZA_ADV_TABLES_WITH_OIDS", "TDB_NETEZZA_ADV_USE_SOURCE_TABLESPACE_NAMES"}},
        {13, "Greenplum", "", {"TDB_GREENPLUM_ADV_CLIENT_CERTIFICATE", "TDB_GREENPLUM_ADV_CLIENT_KEY", "TDB_GREENPLUM_ADV_INDEX_TABLESPACE", "TDB_GREENPLUM_ADV_ROOT_CERTIFICATE", "TDB_GREENPLUM_ADV_SSL_MODE", "TDB_GREENPLUM_ADV_TABLESPACE", "TDB_GREENPLUM_ADV_TABLES_WITH_OIDS", "TDB_GREENPLUM_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_GREENPLUM_ADV_USE_SSL"}},
        {14, "EnterpriseDB", "", {"TDB_ENTERPRISEDB_ADV_CLIENT_CERTIFICATE", "TDB_ENTERPRISEDB_ADV_CLIENT_KEY", "TDB_ENTERPRISEDB_ADV_INDEX_TABLESPACE", "TDB_ENTERPRISEDB_ADV_ROOT_CERTIFICATE", "TDB_ENTERPRISEDB_ADV_SSL_MODE", "TDB_ENTERPRISEDB_ADV_TABLESPACE", "TDB_ENTERPRISEDB_ADV_TABLES_WITH_OIDS", "TDB_ENTERPRISEDB_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_ENTERPRISEDB_ADV_USE_SSL"}},
        {15, "Sybase Adaptive Server Enterprise", "", {"TDB_SYBASE_ADV_CLIENT_SIDE_CHARACTER_SET_CONVERSION", "TDB_SYBASE_ADV_CLIENT_SIDE_PWD_ENCRYPTION", "TDB_SYBASE_ADV_PREFETCH_SIZE"}},
        {16, "Pervasive.SQL", "", {"TDB_PERVASIVE_ADV_CASEATTRIBUTEFORCHAR", "TDB_PERVASIVE_ADV_DATA_DIR"}},
        {17, "Ingres", "", {"TDB_INGRES_ADV_CHARACTER_SET", "TDB_INGRES_ADV_CREATE_CONDITION_HANDLER", "TDB_INGRES_ADV_DATA_LOAD_OPTION", "TDB_INGRES_ADV_ENABLE_LOCAL_LOAD", "TDB_INGRES_ADV_IMPORT_FROM_CLIENT", "TDB_INGRES_ADV_PRESERVE_COMMENTS", "TDB_INGRES_ADV_TABLE_TYPE"}},
        {18, "Amazon Redshift", "", {"TDB_REDSHIFT_ADV_ACCESS_KEY_ID", "TDB_REDSHIFT_ADV_CLOUD_PATH", "TDB_REDSHIFT_ADV_INDEX_TABLESPACE", "TDB_REDSHIFT_ADV_ROOT_CERTIFICATE", "TDB_REDSHIFT_ADV_SECRET_ACCESS_KEY", "TDB_REDSHIFT_ADV_SSL_MODE", "TDB_REDSHIFT_ADV_TABLESPACE", "TDB_REDSHIFT_ADV_TABLES_WITH_OIDS", "TDB_REDSHIFT_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_REDSHIFT_ADV_USE_SSL"}},
        {19, "Splice Machine", "", {"TDB_SPLICE_MACHINE_ADV_INDEX_TABLESPACE", "TDB_SPLICE_MACHINE_ADV_TABLESPACE", "TDB_SPLICE_MACHINE_ADV_TABLES_WITH_OIDS", "TDB_SPLICE_MACHINE_ADV_USE_SOURCE_TABLESPACE_NAMES"}},
        {20, "Microsoft Azure SQL Database", "", {"TDB_MSAZURESQL_ADV_BATCH_SIZE", "TDB_MSAZURESQL_ADV_CASE_SENSITIVE_COLLATION", "TDB_MSAZURESQL_ADV_CODEPAGE", "TDB_MSAZURESQL_ADV_INDEX_FILEGROUPS", "TDB_MSAZURESQL_ADV_MAX_ERRORS", "TDB_MSAZURESQL_ADV_MS_QUOTED_IDENTIFIER", "TDB_MSAZURESQL_ADV_TABLES_FILEGROUPS", "TDB_MSAZURESQL_ADV_USE_ACTIVE_DIRECTORY", "TDB_MSAZURESQL_ADV_USE_SEPARATE_FILEGROUPS", "TDB_MSAZURESQL_ADV_USE_SOURCE_FILEGROUP_NAMES"}},
        {21, "Azure Synapse Analytics", "", {"TDB_MSAZURESQLWAREHOUSE_ADV_BATCH_SIZE", "TDB_MSAZURESQLWAREHOUSE_ADV_CASE_SENSITIVE_COLLATION", "TDB_MSAZURESQLWAREHOUSE_ADV_CODEPAGE", "TDB_MSAZURESQLWAREHOUSE_ADV_INDEX_FILEGROUPS", "TDB_MSAZURESQLWAREHOUSE_ADV_MAX_ERRORS", "TDB_MSAZURESQLWAREHOUSE_ADV_MS_QUOTED_IDENTIFIER", "TDB_MSAZURESQLWAREHOUSE_ADV_TABLES_FILEGROUPS", "TDB_MSAZURESQLWAREHOUSE_ADV_USE_ACTIVE_DIRECTORY", "TDB_MSAZURESQLWAREHOUSE_ADV_USE_SEPARATE_FILEGROUPS", "TDB_MSAZURESQLWAREHOUSE_ADV_USE_SOURCE_FILEGROUP_NAMES"}},
        {22, "Amazon Aurora (compatibility with PostgreSQL)", "", {"TDB_POSTGRESQL_ADV_INDEX_TABLESPACE", "TDB_POSTGRESQL_ADV_ROOT_CERTIFICATE", "TDB_POSTGRESQL_ADV_SSL_MODE", "TDB_POSTGRESQL_ADV_TABLESPACE", "TDB_POSTGRESQL_ADV_TABLES_WITH_OIDS", "TDB_POSTGRESQL_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_POSTGRESQL_ADV_USE_SSL"}},
        {23, "Java", "Oracle", {"JDK", "MAIN_PACKAGE", "TDB_JAVA_CONNECTION", "TDB_JAVA_CONVERT_SQL_IN_CONST_STRING", "TDB_JAVA_CUSTOM_OBJECT_TYPES_MAPPING", "TDB_JAVA_DEPENDENCY_INJECTION", "TDB_JAVA_EXTRACT_PACKAGE_SP", "TDB_JAVA_EXTRACT_SQL", "TDB_JAVA_EXTRA_RETURN", "TDB_JAVA_OUTPUT_PARAM", "TDB_JAVA_OVERALL_TRY_CATCH", "TDB_JAVA_STATIC_OBJ", "TDB_JAVA_USE_DOUBLE", "TDB_JAVA_USE_LOGGER", "TDB_JAVA_VELMORA_PACKAGE"}},
        {24, "Java", "", {"EXTERNAL_DB_ROUTINE", "MAIN_PACKAGE", "TDB_JAVA_VELMORA_PACKAGE"}},
        {25, "Google Cloud SQL for PostgreSQL", "", {"TDB_POSTGRESQL_ADV_CLIENT_CERTIFICATE", "TDB_POSTGRESQL_ADV_CLIENT_KEY", "TDB_POSTGRESQL_ADV_ENCODING", "TDB_POSTGRESQL_ADV_INDEX_TABLESPACE", "TDB_POSTGRESQL_ADV_ROOT_CERTIFICATE", "TDB_POSTGRESQL_ADV_SSL_MODE", "TDB_POSTGRESQL_ADV_TABLESPACE", "TDB_POSTGRESQL_ADV_TABLES_WITH_OIDS", "TDB_POSTGRESQL_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_POSTGRESQL_ADV_USE_SSL"}},
        {26, "MariaDB", "", {"TDB_MARIADB_ADV_CHARACTER_SET", "TDB_MARIADB_ADV_CREATE_CONDITION_HANDLER", "TDB_MARIADB_ADV_DATA_LOAD_OPTION", "TDB_MARIADB_ADV_ENABLE_LOCAL_LOAD", "TDB_MARIADB_ADV_IMPORT_FROM_CLIENT", "TDB_MARIADB_ADV_PRESERVE_COMMENTS", "TDB_MARIADB_ADV_SSL_CA", "TDB_MARIADB_ADV_SSL_MODE", "TDB_MARIADB_ADV_TABLE_TYPE"}},
        {27, "Postgres Pro", "", {"TDB_POSTGRESPRO_ADV_CLIENT_CERTIFICATE", "TDB_POSTGRESPRO_ADV_CLIENT_KEY", "TDB_POSTGRESPRO_ADV_ENCODING", "TDB_POSTGRESPRO_ADV_INDEX_TABLESPACE", "TDB_POSTGRESPRO_ADV_ROOT_CERTIFICATE", "TDB_POSTGRESPRO_ADV_SSL_MODE", "TDB_POSTGRESPRO_ADV_TABLESPACE", "TDB_POSTGRESPRO_ADV_TABLES_WITH_OIDS", "TDB_POSTGRESPRO_ADV_USE_SOURCE_TABLESPACE_NAMES", "TDB_POSTGRESPRO_ADV_USE_SSL"}},
        {28, "SingleStoreDB", "", {"TDB_SINGLESTOREDB_ADV_CHARACTER_SET", "TDB_SINGLESTOREDB_ADV_CREATE_CONDITION_HANDLER", "TDB_SINGLESTOREDB_ADV_DATA_LOAD_OPTION", "TDB_SINGLESTOREDB_ADV_ENABLE_LOCAL_LOAD", "TDB_SINGLESTOREDB_ADV_IMPORT_FROM_CLIENT", "TDB_SINGLESTOREDB_ADV_PRESERVE_COMMENTS", "TDB_SINGLESTOREDB_ADV_SSL_CA", "TDB_SINGLESTOREDB_ADV_SSL_MODE", "TDB_SINGLESTOREDB_ADV_TABLE_TYPE"}},
};

class EmbeddedDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        advancedApplication();
        window = std::make_unique<QWidget>();
        manager.setMainWindow(window.get());
        manager.setXmlPath(kEmbedded);
    }
    AdvancedDialog* dialogOf(const Row& row)
    {
        const QStringList permissions = QString::fromUtf8(row.permissions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        return manager.getAdvancedDialog(QString::fromUtf8(row.name), permissions);
    }

    std::unique_ptr<QWidget> window;
    AdvancedDialogsManager manager{nullptr};
};

QString readEmbedded()
{
    advancedApplication();
    AdvancedDialogsManager registers(nullptr); // registers the library's resources
    QFile file(kEmbedded);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(EmbeddedDocument, PassesXmllint)
{
    const QString text = readEmbedded();
    ASSERT_FALSE(text.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile copy(dir.filePath(QStringLiteral("advanceddialogs.xml")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(text.toUtf8());
    copy.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), copy.fileName()});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    EXPECT_TRUE(lint.readAllStandardError().isEmpty());
}

TEST(EmbeddedDocument, BindsOnlyWizardNamesOfTheOptionTable)
{
    QDomDocument table;
    ASSERT_TRUE(table.setContent(QString::fromStdString(Vqo::ReadOptionTableResource())));
    QSet<QString> wizardNames;
    const QDomNodeList rows = table.elementsByTagName(QStringLiteral("Option"));
    for (int i = 0; i < rows.size(); ++i) {
        const QDomElement row = rows.at(i).toElement();
        if (row.attribute(QStringLiteral("Hidden")).isEmpty())
            wizardNames.insert(row.attribute(QStringLiteral("nameWzd")));
    }
    QDomDocument dialogs;
    ASSERT_TRUE(dialogs.setContent(readEmbedded()));
    int bound = 0;
    for (const QString& tag : {QStringLiteral("CheckBox"), QStringLiteral("ComboBox"), QStringLiteral("LineEdit")}) {
        const QDomNodeList controls = dialogs.elementsByTagName(tag);
        for (int i = 0; i < controls.size(); ++i) {
            const QString option = controls.at(i).toElement().attribute(QStringLiteral("optionName"));
            ASSERT_FALSE(option.isEmpty()) << tag.toStdString() << " " << i;
            EXPECT_TRUE(wizardNames.contains(option)) << option.toStdString();
            ++bound;
        }
    }
    EXPECT_GT(bound, 200);
}

TEST_F(EmbeddedDialogs, EveryDialogBuildsAndBindsExactlyItsOptions)
{
    ASSERT_EQ(manager.names().size(), 28);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.number);
        AdvancedDialog* dialog = dialogOf(row);
        ASSERT_NE(dialog, nullptr) << row.name;
        EXPECT_EQ(dialog->getPermissions().join(QLatin1Char(';')), QString::fromUtf8(row.permissions));
        EXPECT_EQ(dialog->getXTree()->optionsMap().keys(), row.options);
        for (XWidget* control : dialog->getXTree()->optionsMap())
            EXPECT_NE(control->getQWidget(), nullptr) << control->getOptionName().toStdString();
    }
}

TEST_F(EmbeddedDialogs, HandlersFindTheirControls)
{
    const QStringList fullSsl = {"SSL_CONNECTION_CHECK_BOX", "SSL_MODE_CB", "CLIENT_CERTIFICATE_LE",
                                 "CLIENT_CERTIFICATE_BUTTON", "CLIENT_KEY_LE", "CLIENT_KEY_BUTTON",
                                 "ROOT_CERTIFICATE_LE", "ROOT_CERTIFICATE_BUTTON"};
    const QStringList rootSsl = {"SSL_CONNECTION_CHECK_BOX", "SSL_MODE_CB", "ROOT_CERTIFICATE_LE",
                                 "ROOT_CERTIFICATE_BUTTON"};
    struct Case {
        const char* name;
        const char* permissions;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"PostgreSQL", "", fullSsl + QStringList{"POSTGERSQL_ENCODING"}, {}},
        {"Google Cloud SQL for PostgreSQL", "", fullSsl + QStringList{"POSTGERSQL_ENCODING"}, {}},
        {"Postgres Pro", "", fullSsl + QStringList{"POSTGERSQL_ENCODING"}, {}},
        {"Greenplum", "", fullSsl, {"POSTGERSQL_ENCODING"}},
        {"EnterpriseDB", "", fullSsl, {"POSTGERSQL_ENCODING"}},
        {"Amazon Redshift", "", rootSsl, {"CLIENT_CERTIFICATE_LE", "CLIENT_KEY_LE"}},
        {"Amazon Aurora (compatibility with PostgreSQL)", "", rootSsl, {"CLIENT_CERTIFICATE_LE", "CLIENT_KEY_LE"}},
        {"Java", "Oracle", {"STATIC_OBJ_CTRL"}, {"EXTERNAL_DB_ROUTINE_CTRL"}},
        {"Java", "", {"EXTERNAL_DB_ROUTINE_CTRL", "VELMORA_PACKAGE_LABEL", "VELMORA_PACKAGE_CTRL"}, {"STATIC_OBJ_CTRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.permissions);
        AdvancedDialog* dialog = manager.getAdvancedDialog(
            QString::fromUtf8(c.name), QString::fromUtf8(c.permissions).split(QLatin1Char(';'), Qt::SkipEmptyParts));
        ASSERT_NE(dialog, nullptr);
        for (const QString& name : c.present)
            EXPECT_NE(dialog->getXTree()->getXWidgetByName(name), nullptr) << name.toStdString();
        for (const QString& name : c.absent)
            EXPECT_EQ(dialog->getXTree()->getXWidgetByName(name), nullptr) << name.toStdString();
    }
    AdvancedDialog* java = manager.getAdvancedDialog(QStringLiteral("Java"), {});
    ASSERT_NE(java, nullptr);
    EXPECT_NE(java->getXTree()->getXLayoutByName(QStringLiteral("VELMORA_PACKAGE_LAYOUT")), nullptr);
    AdvancedDialog* postgres = manager.getAdvancedDialog(QStringLiteral("PostgreSQL"), {});
    ASSERT_NE(postgres, nullptr);
    EXPECT_NE(postgres->getXTree()->getXLayoutByName(QStringLiteral("SSL_LAYOUT")), nullptr);
}

TEST_F(EmbeddedDialogs, SslModeStartsDisabledAndSecretsAreMasked)
{
    AdvancedDialog* postgres = manager.getAdvancedDialog(QStringLiteral("PostgreSQL"), {});
    ASSERT_NE(postgres, nullptr);
    auto* mode = qobject_cast<QComboBox*>(postgres->getXTree()->getXWidgetByName(QStringLiteral("SSL_MODE_CB"))->getQWidget());
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(mode->count(), 6);

    AdvancedDialog* redshift = manager.getAdvancedDialog(QStringLiteral("Amazon Redshift"), {});
    ASSERT_NE(redshift, nullptr);
    const auto options = redshift->getXTree()->optionsMap();
    for (const char* name : {"TDB_REDSHIFT_ADV_ACCESS_KEY_ID", "TDB_REDSHIFT_ADV_SECRET_ACCESS_KEY"}) {
        ASSERT_TRUE(options.contains(QString::fromUtf8(name))) << name;
        auto* edit = qobject_cast<QLineEdit*>(options.value(QString::fromUtf8(name))->getQWidget());
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name;
    }
    auto* path = qobject_cast<QLineEdit*>(options.value(QStringLiteral("TDB_REDSHIFT_ADV_CLOUD_PATH"))->getQWidget());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->echoMode(), QLineEdit::Normal);
}
