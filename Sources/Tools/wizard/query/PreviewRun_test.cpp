// The preview run with the real converter: a PostgreSQL view of a
// one-object project converted into PostgreSQL in the scratch folder, which
// keeps only its log files afterwards.
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "model/DMRootObject.h"
#include "model/ProjectFile.h"
#include "query/DBCollector.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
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

// Convert with a whole wizard around it: the preview line is the wizard's
// own (its program folder, its fields, its target), the one-object project
// and options files are the wizard's, and the real converter answers.
TEST(PreviewRun, ConvertThroughAWholeWizardWindow)
{
    WizardHome home;
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE wz_prevw");
    pg.query("CREATE TABLE dept (id int, title text); CREATE VIEW dept_titles AS SELECT title FROM dept WHERE id < 9",
             "wz_prevw");
    addDataSource(home, "pgprevw", postgresSection("wz_prevw"));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    std::string program = MORVANE_BIN_DIR "/MorvaneWzd";
    char* argv[] = {program.data(), nullptr};
    {
        DMWizard wizard(1, argv, nullptr);
        ASSERT_TRUE(wizard.hasPages());
        wizard.show();
        DBConnector* connector = DMWizard::dbConnector();
        ASSERT_TRUE(connector->Connect("pgprevw", "postgres", ""));
        wizard.setField("SOURCEDATABASE_DSN", "pgprevw");
        wizard.setField("SOURCEDATABASE_USERNAME", "postgres");
        wizard.setField("SOURCEDATABASE_USERPASSWORD", "not-a-real-secret");
        // A user reaches the preview past the target page, which always
        // names a target: without one the converter has no direction.
        wizard.setField("TARGETDATABASE_TYPE", "PostgreSQL");
        DbStruct read;
        DbObject view;
        view.name = view.uniqueName = "dept_titles";
        read["Views"].schemas["public"].objects.append(view);
        DMObjectsModel* target = wizard.targetObjectsModel();
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->dmDatabase(), nullptr);
        DMDatabase* database = target->dmDatabase();
        auto* views = new DMRootObject("Views", read["Views"], database);
        ASSERT_NE(database->find("Views\npublic\ndept_titles", 0), nullptr) << views->childs().size();

        const CommandLine line = wizard.composeCmdLine(true, true, false);
        EXPECT_EQ(line.program, QString(MORVANE_BIN_DIR "/Morvane"));
        EXPECT_FALSE(line.arguments.join(" ").contains("not-a-real-secret"));
        EXPECT_EQ(line.environment.value("MORVANE_SOURCE_PASSWORD"), "not-a-real-secret");

        const QString result = DBCollector::GetInstance().Convert("Views\npublic\ndept_titles");
        const QString scratch = wizard.field("PROJECT_DIR").toString() + "/dmtmp";
        EXPECT_NE(result, DBCollector::kFailed) << QDir(scratch).entryList().join(" ").toStdString();
        EXPECT_TRUE(result.contains("dept_titles", Qt::CaseInsensitive)) << result.toStdString();
        EXPECT_TRUE(result.contains("title", Qt::CaseInsensitive)) << result.toStdString();
        for (const QString& name : QDir(scratch).entryList(QStringList{"*.*"}, QDir::Files))
            EXPECT_TRUE(name.endsWith(".log")) << name.toStdString();
        keepScreenshot(&wizard, "preview-convert-in-wizard");
    }
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    setPreviousHandlers();
}
