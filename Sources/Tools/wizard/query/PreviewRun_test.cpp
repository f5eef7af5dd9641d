// The preview run with the real converter: a PostgreSQL view of a
// one-object project converted into PostgreSQL in the scratch folder, which
// keeps only its log files afterwards.
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDatabase.h"
#include "model/ProjectFile.h"
#include "query/DBCollector.h"
#include "shell/DMWizard.h"
#include "support/DbServers.h"
#include "testing/WizardTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

TEST(PreviewRun, TheRealConverterGivesTheViewsConvertedText)
{
    WizardHome home;
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE wz_prev");
    pg.query("CREATE TABLE emp (id int, name text); CREATE VIEW emp_names AS SELECT name FROM emp WHERE id > 1",
             "wz_prev");
    addDataSource(home, "pgprev", postgresSection("wz_prev"));

    DBConnector connector(nullptr);
    connector.versionInfo.dbmsType = VQDB_DB_POSTGRESQL;
    connector.versionInfo.majorVersion = 15;
    connector.nameHelper = NameHelper{'"', '"', false};
    DMWizard::m_dbConnector = &connector;
    DbStruct read;
    DbObject view;
    view.name = view.uniqueName = "emp_names";
    read["Views"].schemas["public"].objects.append(view);
    {
        DMDatabase database(read, nullptr);
        ProjectSourceFacts facts;
        facts.databaseName = "wz_prev";
        facts.dbmsType = QString::number(VQDB_DB_POSTGRESQL);
        facts.dbmsName = "PostgreSQL";
        facts.dbmsVersion = "15";
        facts.majorDbmsVersion = "15";
        facts.dataSourceName = "pgprev";
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(projectFile::buildFull(facts, QString(), &database, bytes, error)) << error.toStdString();
        const QString scratch = home.qpath() + "/project/dmtmp";
        QDir().mkpath(scratch);
        QFile project(scratch + "/morvane.xml");
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(bytes);
        project.close();

        CommandLine line;
        line.program = QStringLiteral(MORVANE_BIN_DIR "/Morvane");
        line.arguments = QStringList{"/D=pgprev", "/U=postgres", "/PRJF=" + scratch + "/morvane.xml",
                                     "/TARGET=PostgreSQL", "/TVER=15", "/IMPS=Unix", "/EMPS", "/DIR=" + scratch + "/"};
        line.environment.insert("MORVANE_SOURCE_PASSWORD", "");
        line.environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        const QString result = DBCollector::runPreview(scratch, line, "Views\npublic\nemp_names", nullptr);
        EXPECT_NE(result, DBCollector::kFailed) << QDir(scratch).entryList().join(" ").toStdString();
        EXPECT_TRUE(result.contains("emp_names", Qt::CaseInsensitive)) << result.toStdString();
        for (const QString& name : QDir(scratch).entryList(QStringList{"*.*"}, QDir::Files))
            EXPECT_TRUE(name.endsWith(".log")) << name.toStdString();
    }
    DMWizard::m_dbConnector = nullptr;
}
