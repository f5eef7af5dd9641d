// The target page's connection test: the target's own client, found in the
// client-tool folder, logs in once with the values on the page.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "pages/target/BinDirWidget.h"
#include "runs/TestImportTools.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QPushButton>

#include <memory>

namespace MorvaneDMWzd {

namespace {

struct SslOptionNames {
    const char* target;
    const char* prefix;
};

// The SSL options of the PostgreSQL family's advanced dialogs.
const SslOptionNames kSslOptions[] = {
    {"PostgreSQL", "TDB_POSTGRESQL_ADV_"},
    {"Postgres Pro", "TDB_POSTGRESPRO_ADV_"},
    {"Greenplum", "TDB_GREENPLUM_ADV_"},
    {"EnterpriseDB", "TDB_ENTERPRISEDB_ADV_"},
};

QString sslOption(QString const& target, const char* suffix)
{
    for (SslOptionNames const& names : kSslOptions)
        if (target == names.target)
            return OptionManager::getInstance(QString(), nullptr)
                ->getOptionValue(QString::fromLatin1(names.prefix) + suffix, QString());
    return {};
}

} // namespace

// The client of the target's import with the page's values, or none when
// the target has no client test.
std::unique_ptr<BaseTestImportTool> TargetPage::targetClient(QString* program)
{
    const QString target = getTargetName();
    const std::optional<TargetControlSet> set = getTargetControlSet(target);
    if (!set || set->toolName.isEmpty())
        return nullptr;
    const QString toolPath = binDirWidget()->tryGetUtilityPath(target);

    std::unique_ptr<BaseTestImportTool> runner;
    if (set->toolName == kPosgreSQLTool) {
        runner = std::make_unique<PostgreSQLTestImportTool>(
            nullptr, accessories::textToBool(sslOption(target, "USE_SSL")), sslOption(target, "SSL_MODE"),
            sslOption(target, "CLIENT_CERTIFICATE"), sslOption(target, "CLIENT_KEY"),
            sslOption(target, "ROOT_CERTIFICATE"));
    } else if (set->toolName == kMssqlTool) {
        runner = std::make_unique<MSSQLTestImportTool>(nullptr, trustedCheckBox()->isChecked());
    } else if (set->toolName == kMySQLTool) {
        runner = std::make_unique<MySQLTestImportTool>(nullptr);
    } else if (set->toolName == kOracleTool) {
        runner = std::make_unique<OracleBaseTestImportTool>(nullptr);
    } else {
        return nullptr;
    }

    trimLineEdits();
    runner->m_user = field("USER").toString();
    runner->m_password = field("PWD").toString();
    runner->m_host = field("HOST").toString();
    runner->m_database = field("DATABASE").toString();
    runner->m_port = field("PORT").toString();
    runner->m_serverName = field("SERVER_NAME").toString();
    runner->m_serviceName = field("SERVICE_NAME").toString();
    runner->m_toolPath = toolPath;
    if (program)
        *program = toolPath.contains('/') ? toolPath
                                          : QStandardPaths::findExecutable(toolPath.isEmpty() ? set->toolName : toolPath);
    return runner;
}

TargetPage::LoginCheck TargetPage::checkTargetLogin()
{
    LoginCheck result;
    QString program;
    const std::unique_ptr<BaseTestImportTool> runner = targetClient(&program);
    if (!runner)
        return result;
    result.tested = true;
    result.clientFound = !program.isEmpty() && QFileInfo(program).isExecutable();
    const bool ran = runner->run(this);
    result.error = runner->errorText().trimmed();
    result.loggedIn = ran && result.error.isEmpty();
    return result;
}

TargetPage::TargetRelations TargetPage::targetRelations()
{
    TargetRelations result;
    const std::unique_ptr<BaseTestImportTool> runner = targetClient(nullptr);
    const bool psql = dynamic_cast<PostgreSQLTestImportTool*>(runner.get()) != nullptr;
    const bool mysql = dynamic_cast<MySQLTestImportTool*>(runner.get()) != nullptr;
    if (!psql && !mysql)
        return result;
    // The whole catalogue of the database, matched by the caller: no name
    // of the run enters the query text.
    runner->m_query = psql ? QStringLiteral(
                                 "SELECT n.nspname, c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace "
                                 "n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND "
                                 "n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE "
                                 "'pg\\_toast%'")
                           : QStringLiteral("SELECT table_schema, table_name FROM information_schema.tables WHERE "
                                            "table_schema = DATABASE()");
    result.tested = true;
    if (!runner->run(this)) {
        result.error = runner->errorText().trimmed();
        return result;
    }
    const QByteArray out = runner->output();
    if (psql) {
        QList<QByteArray> values = out.split('\0');
        if (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            result.relations << qMakePair(QString::fromUtf8(values[i]), QString::fromUtf8(values[i + 1]));
        return result;
    }
    auto unescaped = [](QByteArray const& value) {
        QByteArray text;
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (value[i] != '\\' || i + 1 == value.size()) {
                text += value[i];
                continue;
            }
            const char next = value[++i];
            text += next == 't' ? '\t' : next == 'n' ? '\n' : next == '0' ? '\0' : next;
        }
        return QString::fromUtf8(text);
    };
    for (QByteArray const& line : out.split('\n')) {
        const QList<QByteArray> values = line.split('\t');
        if (values.size() == 2)
            result.relations << qMakePair(unescaped(values[0]), unescaped(values[1]));
    }
    return result;
}

void TargetPage::takeServerVersion()
{
    // Only where the user has not chosen one, and only a version the
    // target's list offers: the converter's rules know those.
    if (!m_versionCombo->currentText().trimmed().isEmpty() || m_versionCombo->count() == 0)
        return;
    const std::unique_ptr<BaseTestImportTool> runner = targetClient(nullptr);
    if (!dynamic_cast<PostgreSQLTestImportTool*>(runner.get()))
        return;
    runner->m_query = QStringLiteral("SHOW server_version_num");
    if (!runner->run(this))
        return;
    // 150005 is 15.5; before 10 the second part was the major version too
    // (90624 is 9.6), which the list names by its first part.
    bool ok = false;
    const int number = QString::fromUtf8(runner->output()).remove(QChar(0)).trimmed().toInt(&ok);
    if (!ok || number <= 0)
        return;
    const int index = m_versionCombo->findText(QString::number(number / 10000), Qt::MatchExactly);
    if (index >= 0)
        m_versionCombo->setCurrentIndex(index);
}

void TargetPage::onTestConnection()
{
    const LoginCheck check = checkTargetLogin();
    if (!check.tested)
        return;
    if (check.loggedIn)
        takeServerVersion();

    QMessageBox box(DMWizard::instance() ? static_cast<QWidget*>(DMWizard::instance()) : this);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(tr("Test connection"));
    box.setStandardButtons(QMessageBox::NoButton);
    if (check.loggedIn) {
        box.setIcon(QMessageBox::Information);
        box.setText(QString("<b>%1</b><br/>%2").arg(tr("Connection Successful!"), tr("OK")));
    } else {
        box.setIcon(QMessageBox::Critical);
        // The tester's message is the client's text (it may quote a host,
        // a database or a server reply): shown as text in the rich box.
        QString shown = check.error.toHtmlEscaped();
        shown.replace('\n', "<br/>");
        box.setText(QString("<b>%1</b><br/>%2").arg(tr("Connection Failed"), shown));
    }
    box.setTextFormat(Qt::RichText);
    QPushButton* close = box.addButton(tr("Close"), QMessageBox::RejectRole);
    close->setObjectName("to_test_btn_close");
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace MorvaneDMWzd
