// Data sources of the connector's server tests in the test's own HOME
// (odbc.ini there, drivers by library path), the roles they log in with,
// and a catcher of the message boxes the connector shows.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace MorvaneDMWzd::testing {

class WizardHome;

// A PostgreSQL role checked by scram-sha-256 whose password holds the
// characters of the connection-string syntax and a percent sign.
inline constexpr const char* kPgRole = "wz_role";
inline constexpr const char* kPgPassword = "p;w}x{y =z%1";

// Appends a data source section to the HOME's odbc.ini.
void addDataSource(const WizardHome& home, const std::string& name, const std::string& lines);
// The PostgreSQL data source of a database (the throwaway server started).
std::string postgresSection(const std::string& database);
// The role above on the throwaway server, once per process.
void addPasswordRole();
std::string mariaDbSection(const std::string& database);
std::string sqliteSection(const std::filesystem::path& file);

// Answers every modal message box with the button of that text, keeping
// the texts shown and a picture of the first box under the given name.
class BoxCatcher : public QObject {
public:
    BoxCatcher(QString button, QString screenshot = {});
    const QStringList& texts() const { return m_texts; }

private:
    void poll();
    QString m_button;
    QString m_screenshot;
    QStringList m_texts;
};

} // namespace MorvaneDMWzd::testing
