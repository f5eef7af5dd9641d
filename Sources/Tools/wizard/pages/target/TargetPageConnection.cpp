// The target page's connection test: the target's own client, found in the
// client-tool folder, logs in once with the values on the page.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "connector/DBConnector.h"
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

// Builds the import client of the target from the values on the page and runs it to log in, to
// list tables and views, or to ask for the server's version. targetClient is the common first
// step: the catalogue's tool name picks the runner class, and a null result means the target has
// no client test. A caller then sets a query where it needs one, runs the client and reads its
// error text or output. onTestConnection joins the login check and the version choice and shows
// the outcome in a message box.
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

// The option name is prefix plus suffix: "Greenplum" with "USE_SSL" reads
// TDB_GREENPLUM_ADV_USE_SSL. A target outside the table gets an empty string. The values come from
// the option store, not from the dialog's controls.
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
    // The choice goes by the tool and not by the target, so targets that share a client share a
    // runner class. A tool without a branch here counts as no client test, like an empty tool
    // name.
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

    // Has to run before the fields are read, so that the client logs in with the same trimmed
    // values that saveTargetSettings stores.
    trimLineEdits();
    runner->m_user = field("USER").toString();
    runner->m_password = field("PWD").toString();
    runner->m_host = field("HOST").toString();
    runner->m_database = field("DATABASE").toString();
    runner->m_port = field("PORT").toString();
    runner->m_serverName = field("SERVER_NAME").toString();
    runner->m_serviceName = field("SERVICE_NAME").toString();
    runner->m_toolPath = toolPath;
    // A path with a slash is reported as it stands. A bare name is looked up on PATH, and an empty
    // one is replaced by the catalogue's tool name first. When the lookup finds nothing the
    // program is empty, which checkTargetLogin reports as clientFound false.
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
    // This only informs the caller: the client is run below whether or not the program was found
    // here.
    result.clientFound = !program.isEmpty() && QFileInfo(program).isExecutable();
    const bool ran = runner->run(this);
    result.error = runner->errorText().trimmed();
    // A successful run is not enough. If run() returns true but the client left text in errorText,
    // the login counts as failed and that text is the error.
    result.loggedIn = ran && result.error.isEmpty();
    return result;
}

TargetPage::TargetRelations TargetPage::targetRelations()
{
    TargetRelations result;
    const std::unique_ptr<BaseTestImportTool> runner = targetClient(nullptr);
    // A null runner makes both casts null, so the test below also covers targets without a client.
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
    // Set before the run, so a failed query returns tested true together with an error, unlike a
    // target that was not asked at all.
    result.tested = true;
    result.oneDatabase = mysql;
    if (!runner->run(this)) {
        result.error = runner->errorText().trimmed();
        return result;
    }
    const QByteArray out = runner->output();
    if (psql) {
        // The psql output is read as one flat run of values, each ended by a zero byte. "public",
        // "orders", "hr", "staff" split into five values, the last one empty; without it the
        // remaining four make two pairs.
        QList<QByteArray> values = out.split('\0');
        if (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        // Steps over schema and name together; the bound i + 1 leaves out a value without a
        // partner.
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            result.relations << qMakePair(QString::fromUtf8(values[i]), QString::fromUtf8(values[i + 1]));
        return result;
    }
    // The mysql client writes a tab, line break, zero byte or backslash inside a value as a
    // backslash and a second character. This turns such pairs back: backslash and t become a tab,
    // and two backslashes become one through the last branch.
    auto unescaped = [](QByteArray const& value) {
        QByteArray text;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // A backslash at the very end has no second character to read and is kept as it is.
            if (value[i] != '\\' || i + 1 == value.size()) {
                text += value[i];
                continue;
            }
            const char next = value[++i];
            text += next == 't' ? '\t' : next == 'n' ? '\n' : next == '0' ? '\0' : next;
        }
        return QString::fromUtf8(text);
    };
    // Splitting comes before unescaping: at this point a tab or line break inside a name is still
    // two ordinary characters, so the real ones can only be separators. The empty piece after the
    // last line break has one value and is dropped by the size check.
    for (QByteArray const& line : out.split('\n')) {
        const QList<QByteArray> values = line.split('\t');
        if (values.size() == 2)
            result.relations << qMakePair(unescaped(values[0]), unescaped(values[1]));
    }
    return result;
}

// One pass over the list, where the first entry that matches wins at once. For entries "12", "14",
// "16" and server 15.4, the first two are below and the third above, so the result is 1 ("14");
// for server 11 none is below and the lowest, 0, is returned.
int TargetPage::nearestVersionEntry(QStringList const& entries, QList<int> const& server)
{
    if (server.isEmpty())
        return -1;
    // Reads numbers up to the first part that is not one: "9.6" gives 9 and 6, "8.0.x" gives 8 and
    // 0, and "11g" gives nothing.
    auto parts = [](QString const& text) {
        QList<int> numbers;
        for (QString const& part : text.trimmed().split('.')) {
            bool ok = false;
            const int number = part.toInt(&ok);
            if (!ok)
                break;
            numbers << number;
        }
        return numbers;
    };
    // Compared as far as the entry goes: "8.0" is every 8.0.x.
    auto compare = [&server](QList<int> const& entry) {
        for (qsizetype i = 0; i < entry.size(); ++i) {
            // A part the server did not give counts as zero: server 15 matches entry "15.0" but
            // lies below "15.2".
            const int have = i < server.size() ? server[i] : 0;
            if (entry[i] != have)
                return entry[i] < have ? -1 : 1;
        }
        return 0;
    };
    int below = -1, lowest = -1;
    QList<int> belowParts, lowestParts;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QList<int> entry = parts(entries[i]);
        // Entries without a leading number can't be compared. If the list holds nothing else, the
        // result is -1.
        if (entry.isEmpty())
            continue;
        const int order = compare(entry);
        if (order == 0)
            return int(i);
        // The lists compare number by number, so 9.6 is below 10, where text order would say
        // otherwise. Of equal entries the first is kept.
        if (order < 0 && (below < 0 || belowParts < entry)) {
            below = int(i);
            belowParts = entry;
        }
        if (lowest < 0 || entry < lowestParts) {
            lowest = int(i);
            lowestParts = entry;
        }
    }
    return below >= 0 ? below : lowest;
}

// Runs the client once more with a version query. Each way out that chooses nothing returns an
// empty string, which onTestConnection shows as no note.
QString TargetPage::takeServerVersion()
{
    // Only where the user has not chosen one.
    if (!m_versionCombo->currentText().trimmed().isEmpty())
        return QString();
    const std::unique_ptr<BaseTestImportTool> runner = targetClient(nullptr);
    const bool psql = dynamic_cast<PostgreSQLTestImportTool*>(runner.get()) != nullptr;
    const bool mysql = dynamic_cast<MySQLTestImportTool*>(runner.get()) != nullptr;
    if (!psql && !mysql)
        return QString();
    runner->m_query = psql ? QStringLiteral("SHOW server_version_num") : QStringLiteral("SELECT VERSION()");
    if (!runner->run(this))
        return QString();
    // The zero byte that ends a psql value has to go, or toInt below would refuse the number.
    const QString answer = QString::fromUtf8(runner->output()).remove(QChar(0)).trimmed();
    QList<int> server;
    QString reported;
    if (psql) {
        // 150005 is 15.5; before 10 the second part was the major version
        // too (90624 is 9.6), which the list names by its first part.
        bool ok = false;
        const int number = answer.toInt(&ok);
        // Anything below 1.0 is no server's answer.
        if (!ok || number < 10000)
            return QString();
        // From 10 on the last four digits are the minor version: 120017 gives 12 and 17. Below
        // that the middle pair counts: 90624 / 100 is 906, and 906 % 100 is 6.
        server = {number / 10000, number >= 100000 ? number % 10000 : number / 100 % 100};
        reported = QString::number(server[0]) + "." + QString::number(server[1]);
    } else {
        // "10.11.6-MariaDB-0+deb12u1", "8.0.36": the numbers before the
        // first character that is neither a digit nor a dot.
        reported = answer.section('\n', 0, 0).trimmed();
        // For "10.11.6-MariaDB" the scan stops at the hyphen, and the text before it gives 10, 11
        // and 6. An answer that starts with another character yields no number and no choice.
        qsizetype end = 0;
        while (end < reported.size() && (reported[end].isDigit() || reported[end] == '.'))
            ++end;
        for (QString const& part : reported.left(end).split('.', Qt::SkipEmptyParts))
            server << part.toInt();
        if (server.isEmpty())
            return QString();
        // This is text from the server and ends up in a rich text box. The psql branch needs no
        // escaping, as it builds the text from numbers.
        reported = reported.toHtmlEscaped();
    }
    QString chosen;
    if (m_versionCombo->count() > 0) {
        QStringList entries;
        for (int i = 0; i < m_versionCombo->count(); ++i)
            entries << m_versionCombo->itemText(i);
        // All items were copied in order, so the index found is also the combo box's index.
        const int index = nearestVersionEntry(entries, server);
        if (index < 0)
            return QString();
        m_versionCombo->setCurrentIndex(index);
        chosen = m_versionCombo->itemText(index);
    } else {
        // MySQL's and MariaDB's lists name no versions: the converter reads
        // major and minor from the text. Other targets without a list (a
        // server speaking another's protocol reports that one's version)
        // keep theirs empty.
        const enVQDB_DATABASE_TYPE type = DBConnector::IdentifyTargetDbmsType(getTargetName());
        if (psql || (type != VQDB_DB_MySQL && type != VQDB_DB_MARIADB))
            return QString();
        // Keeps two parts at most: 10, 11, 6 becomes "10.11", and a lone 8 stays "8".
        chosen = QString::number(server[0]) + (server.size() > 1 ? "." + QString::number(server[1]) : QString());
        m_versionCombo->setCurrentText(chosen);
    }
    // Both values go into one arg() call, so a percent sign in the first is not taken for a place
    // marker of the second.
    return tr("Version %1 chosen for the server's %2.").arg(chosen.toHtmlEscaped(), reported);
}

// For a target without a client test nothing is shown. The version is asked for after a successful
// login only, since that query needs the same login.
void TargetPage::onTestConnection()
{
    const LoginCheck check = checkTargetLogin();
    if (!check.tested)
        return;
    const QString versionNote = check.loggedIn ? takeServerVersion() : QString();

    QMessageBox box(DMWizard::instance() ? static_cast<QWidget*>(DMWizard::instance()) : this);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(tr("Test connection"));
    // No standard button: the box gets its own Close button below, whose object name lets it be
    // found, and whose reject role lets Escape close the box.
    box.setStandardButtons(QMessageBox::NoButton);
    if (check.loggedIn) {
        box.setIcon(QMessageBox::Information);
        box.setText(QString("<b>%1</b><br/>%2").arg(tr("Connection Successful!"), tr("OK")) +
                    (versionNote.isEmpty() ? QString() : "<br/>" + versionNote));
    } else {
        box.setIcon(QMessageBox::Critical);
        // The tester's message is the client's text (it may quote a host,
        // a database or a server reply): shown as text in the rich box.
        QString shown = check.error.toHtmlEscaped();
        // Comes after the escaping, which would otherwise turn these tags into visible text.
        shown.replace('\n', "<br/>");
        box.setText(QString("<b>%1</b><br/>%2").arg(tr("Connection Failed"), shown));
    }
    box.setTextFormat(Qt::RichText);
    QPushButton* close = box.addButton(tr("&Close"), QMessageBox::RejectRole);
    close->setObjectName("to_test_btn_close");
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace MorvaneDMWzd
