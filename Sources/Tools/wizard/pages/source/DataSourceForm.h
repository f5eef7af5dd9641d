// A small form that makes a user data source of the driver manager: a name,
// a driver of those the driver manager lists as installed (what
// `odbcinst -q -d` prints), and the server, port and database the driver
// reads. It writes the data source into the user's odbc.ini (~/.odbc.ini,
// or the file ODBCINI names) through the installer library, since Debian's
// driver manager has no dialog of its own for it.
//
// No password field: a data source file is readable text, and the wizard
// asks for the password when it connects.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace MorvaneDMWzd {

class DataSourceForm : public QDialog {
    Q_OBJECT
public:
    explicit DataSourceForm(QWidget* parent);

    // The drivers the driver manager lists, in its order.
    static QStringList installedDrivers();

    // The attributes written for a driver: its key names for the server,
    // port and database, by the driver's family, with empty values left out.
    static QMap<QString, QString> attributes(QString const& driver, QString const& server, QString const& port,
                                             QString const& database, QString const& description);

    // Why a name or value cannot be written ("" when it can): a data source
    // name has no character the driver manager's syntax reserves, no value
    // a line break that would add lines of its own to the file.
    static QString nameProblem(QString const& name);
    static QString valueProblem(QString const& label, QString const& value);

    // Writes the data source as a user data source; false with the reason in
    // error. An existing data source of that name is left as it is.
    static bool write(QString const& name, QString const& driver, QMap<QString, QString> const& attributes,
                      QString& error);

    // The name of the data source the last accepted form wrote.
    QString createdName() const { return m_created; }

    void accept() override;

private:
    QLineEdit* m_name;
    QComboBox* m_driver;
    QLineEdit* m_server;
    QLineEdit* m_port;
    QLineEdit* m_database;
    QLineEdit* m_description;
    QLabel* m_error;
    QString m_created;
};

} // namespace MorvaneDMWzd
