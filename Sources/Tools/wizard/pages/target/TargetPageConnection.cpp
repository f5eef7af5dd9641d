// The target page's connection test: the target's own client, found in the
// client-tool folder, logs in once with the values on the page.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "pages/target/BinDirWidget.h"
#include "runs/TestImportTools.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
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

TargetPage::LoginCheck TargetPage::checkTargetLogin()
{
    LoginCheck result;
    const QString target = getTargetName();
    const std::optional<TargetControlSet> set = getTargetControlSet(target);
    if (!set || set->toolName.isEmpty())
        return result;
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
        return result;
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

    result.tested = true;
    const QString program =
        toolPath.contains('/') ? toolPath : QStandardPaths::findExecutable(toolPath.isEmpty() ? set->toolName : toolPath);
    result.clientFound = !program.isEmpty() && QFileInfo(program).isExecutable();
    const bool ran = runner->run(this);
    result.error = runner->errorText().trimmed();
    result.loggedIn = ran && result.error.isEmpty();
    return result;
}

void TargetPage::onTestConnection()
{
    const LoginCheck check = checkTargetLogin();
    if (!check.tested)
        return;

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
