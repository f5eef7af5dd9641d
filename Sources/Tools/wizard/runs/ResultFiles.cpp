#include "runs/ResultFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>

namespace MorvaneDMWzd {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MorvaneDMWzd::ResultFiles", text);
}

// The box shows the path as text: a file name with "<" or "&" is shown as
// it is, not read as markup.
void explain(QWidget* parent, QString const& text)
{
    // A file that is not there, or that no program opens, is a warning:
    // its sign says so as its title does.
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace

QString conversionReportPath(QString const& resultsFolder)
{
    return QDir::cleanPath(resultsFolder + "/reports/index.html");
}

QString runReportDataPath(QString const& resultsFolder)
{
    return QDir::cleanPath(resultsFolder + "/reports/data.js");
}

RunReport readRunReport(QString const& dataPath)
{
    RunReport report;
    QFile file(dataPath);
    if (!file.open(QIODevice::ReadOnly))
        return report;
    // "const json = {...}": the object after the assignment.
    const QByteArray text = file.readAll();
    const qsizetype brace = text.indexOf('{');
    if (brace < 0)
        return report;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.mid(brace), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return report;
    report.found = true;
    const QJsonObject root = document.object();
    const QJsonObject general = root.value("general_information").toObject();
    report.source = general.value("source").toString();
    report.target = general.value("target").toString();
    const auto count = [](QJsonObject const& entry, const char* key) -> qint64 {
        const QJsonValue value = entry.value(QLatin1String(key));
        return value.isDouble() ? qint64(value.toDouble()) : -1;
    };
    for (const QJsonValue& value : root.value("objects").toArray()) {
        const QJsonObject entry = value.toObject();
        const QString status = entry.value("status").toString();
        const QString error = entry.value("conversion_error").toString().trimmed();
        if (status == QLatin1String("Failed"))
            ++report.failedObjects;
        if (status == QLatin1String("Ok") || status == QLatin1String("Ok(Warning)"))
            ++report.convertedObjects;
        else if (!error.isEmpty() && status != QLatin1String("Not finished") && status != QLatin1String("Terminated"))
            report.manualWork << entry.value("object_type").toString() + ": " + entry.value("object_name").toString() +
                                     " (" + error.section('\n', 0, 0).trimmed() + ")";
        if (entry.value("object_type").toString() != "table")
            continue;
        ReportTable table;
        table.name = entry.value("object_name").toString();
        table.conversion = entry.value("status").toString();
        table.import = entry.value("import_status").toString();
        table.exported = count(entry, "value_count");
        table.loaded = count(entry, "loaded_rows");
        // The conversion's error of a table that failed to convert; else
        // the error of the last import, when that import failed it. A
        // message beside any other outcome is an earlier run's.
        if (table.conversion == QLatin1String("Failed"))
            table.message = entry.value("conversion_error").toString();
        if (table.message.isEmpty() &&
            (table.import == QLatin1String("Failed") || table.import == QLatin1String("Not finished")))
            table.message = entry.value("error_message").toString();
        report.tables << table;
    }
    for (const QJsonValue& value : root.value("not_converted").toArray()) {
        const QJsonObject entry = value.toObject();
        const QString note = entry.value("note").toString().trimmed();
        // An object a failed or terminated run did not finish is no work
        // left for the user; the run's end says what became of it.
        if (note.startsWith(QLatin1String("the conversion failed ")) ||
            note.startsWith(QLatin1String("the conversion terminated ")))
            continue;
        report.manualWork << entry.value("kind").toString() + ": " + entry.value("object_name").toString() +
                                 (note.isEmpty() ? QString() : " (" + note + ")");
    }
    return report;
}

QString importLogPath(QString const& resultsFolder, QString const& reportFolder)
{
    return QDir::cleanPath(resultsFolder + "/" + reportFolder + "/Import/import_log.html");
}

QString importEchoLogPath(QString const& resultsFolder)
{
    return QDir::cleanPath(resultsFolder + "/morvane_imp.log");
}

namespace {

// The words the clients and drivers refuse a login with (psql and
// psqlODBC, the mariadb client and its driver, SQL Server's).
const char* const kLoginRefused = "(password authentication failed|Access denied for user|authentication failed|"
                                  "Login failed|no password supplied)";

} // namespace

bool isLoginRefusal(QString const& message)
{
    static const QRegularExpression pattern(QString::fromLatin1(kLoginRefused),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(message).hasMatch();
}

bool isClientNotice(QString const& line)
{
    // psql's and the server's levels below ERROR, as the first level word
    // of the line (after an echo log's "table> " and psql's "psql:file:3: "),
    // psql's own lowercase "psql: warning:", and the MariaDB client's
    // "Note (Code 1050): ..." and "Warning (Code 1265): ...".
    static const QRegularExpression level(
        QStringLiteral("\\b(ERROR|FATAL|PANIC|NOTICE|WARNING|INFO|HINT|DETAIL|CONTEXT|LOG|DEBUG[0-9]?|STATEMENT):"));
    static const QRegularExpression own(QStringLiteral("\\bpsql: (warning|notice|info|hint|detail):"));
    static const QRegularExpression note(QStringLiteral("(^|>\\s*)(Note|Warning) \\(Code [0-9]+\\)"));
    const QRegularExpressionMatch first = level.match(line);
    if (first.hasMatch()) {
        const QString word = first.captured(1);
        return word != QLatin1String("ERROR") && word != QLatin1String("FATAL") && word != QLatin1String("PANIC");
    }
    return own.match(line).hasMatch() || note.match(line).hasMatch();
}

QString importFailureAdvice(QString const& logText, QString const& logPath)
{
    struct Cause {
        const char* pattern;
        const char* advice;
    };
    // In the order a run meets them: no password, no login, no server,
    // then objects in the way, then a missing schema.
    static const Cause kCauses[] = {
        // The general script's own refusal, before any client ran.
        {"MORVANE_TARGET_PASSWORD is not set",
         QT_TRANSLATE_NOOP("MorvaneDMWzd::ResultFiles",
                           "The import had no password for the target: type it on the target page and run the "
                           "import again (a password not saved with the project is asked for in each session).")},
        {kLoginRefused,
         QT_TRANSLATE_NOOP("MorvaneDMWzd::ResultFiles",
                           "The target refused the login: correct the user and the password on the target page (its "
                           "Test connection gives the same answer) and run the import again.")},
        // A server that does not answer at all (down, a wrong host or
        // port, a network cut): no login was even tried.
        {"(failed: Connection refused|could not translate host name|Can't connect to (local )?(MySQL |MariaDB )?server|"
         "No route to host|Connection timed out|server closed the connection unexpectedly|Lost connection to "
         "(MySQL |MariaDB )?server|server has gone away)",
         QT_TRANSLATE_NOOP("MorvaneDMWzd::ResultFiles",
                           "The target could not be reached: check that its server runs and that the host and port on "
                           "the target page are right (its Test connection gives the same answer), then run the "
                           "import again.")},
        {"(already exists|Duplicate key name|There is already an object named)",
         QT_TRANSLATE_NOOP("MorvaneDMWzd::ResultFiles",
                           "Objects of the run exist in the target already: import into an empty database, or drop "
                           "them first, then run the import again.")},
        {"(schema \\S+ does not exist|no schema has been selected to create in|Unknown database)",
         QT_TRANSLATE_NOOP("MorvaneDMWzd::ResultFiles",
                           "A schema the objects go into does not exist in the target: create it, or map the objects "
                           "to a schema that exists, then convert and import again.")},
    };
    // Only what a client said as an error counts: psql's notices (every
    // import into PostgreSQL prints 'NOTICE:  extension "plpgsql" already
    // exists, skipping'), the lines that only say more of an error (a
    // duplicate key's "DETAIL:  Key (id)=(1) already exists.") and the
    // MariaDB client's notes and warnings would otherwise name a cause that
    // did not fail the import.
    QStringList lines;
    for (const QString& line : logText.split('\n'))
        if (!isClientNotice(line))
            lines << line;
    for (const Cause& cause : kCauses) {
        const QRegularExpression pattern(QString::fromLatin1(cause.pattern), QRegularExpression::CaseInsensitiveOption);
        for (const QString& line : lines)
            if (pattern.match(line).hasMatch())
                return QString("%1<br/><br/><i>%2</i>").arg(tr(cause.advice), line.trimmed().left(300).toHtmlEscaped());
    }
    return tr("The objects failed on import. The import log names the cause of each: %1")
        .arg(QDir::toNativeSeparators(logPath).toHtmlEscaped());
}

DesktopOpener& desktopOpener()
{
    static DesktopOpener opener = [](QUrl const& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

bool openResultFile(QWidget* parent, QString const& path, QString const& missingText)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        explain(parent, missingText + "\n\n" + tr("Looked for:") + " " + shown);
        return false;
    }
    if (desktopOpener()(QUrl::fromLocalFile(path)))
        return true;
    explain(parent, tr("No program of the desktop could open the file. Open it with a program of your choice:") +
                        "\n\n" + shown);
    return false;
}

} // namespace MorvaneDMWzd
