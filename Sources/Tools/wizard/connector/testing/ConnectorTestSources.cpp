#include "connector/testing/ConnectorTestSources.h"

#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <fstream>

namespace MorvaneDMWzd::testing {
namespace {

const std::string kOdbcDir = "/usr/lib/x86_64-linux-gnu/odbc/";

} // namespace

void addDataSource(const WizardHome& home, const std::string& name, const std::string& lines)
{
    std::ofstream(home.path() / "odbc.ini", std::ios::app) << "[" << name << "]\n" << lines << "\n";
    forgetCachedDataSources();
}

std::string postgresSection(const std::string& database)
{
    auto& pg = morvane::testing::PgServer::instance();
    return "Driver=" + kOdbcDir + "psqlodbcw.so\nServername=127.0.0.1\nPort=" + std::to_string(pg.port()) +
           "\nDatabase=" + database + "\n";
}

void addPasswordRole()
{
    static bool done = false;
    if (done)
        return;
    auto& server = morvane::testing::PgServer::instance();
    const std::filesystem::path hba = server.folder() / "data" / "pg_hba.conf";
    const std::string old = morvane::testing::readFile(hba);
    std::ofstream(hba, std::ios::trunc) << "local all " << kPgRole << " scram-sha-256\nhost all " << kPgRole
                                        << " 127.0.0.1/32 scram-sha-256\n"
                                        << old;
    server.query(std::string("SET password_encryption = 'scram-sha-256'; CREATE ROLE ") + kPgRole +
                 " LOGIN PASSWORD '" + kPgPassword + "'");
    server.query("SELECT pg_reload_conf()");
    done = true;
}

std::string mariaDbSection(const std::string& database)
{
    auto& server = morvane::testing::MariaDbServer::instance();
    return "Driver=" + kOdbcDir + "libmaodbc.so\nSOCKET=" + server.socketPath() + "\nDATABASE=" + database + "\n";
}

std::string sqliteSection(const std::filesystem::path& file)
{
    return "Driver=" + kOdbcDir + "libsqlite3odbc.so\nDatabase=" + file.string() + "\n";
}

BoxCatcher::BoxCatcher(QString button, QString screenshot)
    : m_button(std::move(button)), m_screenshot(std::move(screenshot))
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &BoxCatcher::poll);
    timer->start(20);
}

void BoxCatcher::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    for (QAbstractButton* b : box->buttons()) {
        // A button is named by its text, or by its words without the Alt
        // letter's "&".
        if (b->text() != m_button && b->text().remove('&') != m_button)
            continue;
        if (m_texts.isEmpty() && !m_screenshot.isEmpty())
            keepScreenshot(box, m_screenshot);
        m_texts << box->text();
        b->click();
        return;
    }
}

} // namespace MorvaneDMWzd::testing
