/*
 * Keeps the target of a run as a small text file in a folder, reads it back and compares two
 * targets. writeRunTarget() puts a heading first, then a run line, a dbms line and one line per
 * connection value; readRunTarget() takes these lines apart again and reports a record only when
 * both the heading and a run id are there. sameAs() compares values by position, so their order in
 * the file is part of the data.
 */
#include "runs/RunTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include "accessories/Accessories.h"

#include <QStringList>
#include <QUrl>

namespace MorvaneDMWzd {

namespace {

// The first line of a record; a file that does not start so is no record.
const char* const kHeading = "morvane-run-target";

QString recordPath(QString const& folder)
{
    return QDir::cleanPath(folder + "/" + kRunTargetFile);
}

// One value per line: a value is percent-encoded, so that no line break or
// "=" in it can make a line of its own or move the key.
QByteArray encoded(QString const& value)
{
    // The line break in "two\nlines" becomes %0A and the "=" in "db=host" becomes %3D, which gives
    // "two%0Alines" and "db%3Dhost".
    return QUrl::toPercentEncoding(value);
}

QString decoded(QByteArray const& bytes)
{
    return QUrl::fromPercentEncoding(bytes);
}

QString shownName(QString const& field)
{
    static const QPair<const char*, const char*> kNames[] = {
        {"HOST", QT_TRANSLATE_NOOP("RunTarget", "host")},
        {"SERVER_NAME", QT_TRANSLATE_NOOP("RunTarget", "server")},
        {"PORT", QT_TRANSLATE_NOOP("RunTarget", "port")},
        {"DATABASE", QT_TRANSLATE_NOOP("RunTarget", "database")},
        {"SERVICE_NAME", QT_TRANSLATE_NOOP("RunTarget", "service")},
        {"INSTANCE_NUMBER", QT_TRANSLATE_NOOP("RunTarget", "instance")},
    };
    for (auto const& [name, shown] : kNames)
        if (field == QLatin1String(name))
            return QCoreApplication::translate("RunTarget", shown);
    return field.toLower();
}

} // namespace

bool RunTarget::sameAs(RunTarget const& other) const
{
    if (dbms.compare(other.dbms, Qt::CaseInsensitive) != 0 || values.size() != other.values.size())
        return false;
    // The sizes are equal here, so the index is valid in both lists. The same pairs in another
    // order count as a different target.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& [name, value] = values[i];
        const auto& [otherName, otherValue] = other.values[i];
        if (name != otherName)
            return false;
        const bool host = name == QLatin1String("HOST") || name == QLatin1String("SERVER_NAME");
        if (value.compare(otherValue, host ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
            return false;
    }
    return true;
}

QString RunTarget::describe() const
{
    QStringList parts;
    parts << (dbms.isEmpty() ? QCoreApplication::translate("RunTarget", "no DBMS named") : dbms);
    for (auto const& [name, value] : values)
        parts << shownName(name) + " " + (value.isEmpty() ? QCoreApplication::translate("RunTarget", "(none)") : value);
    return parts.join(", ");
}

bool writeRunTarget(QString const& folder, QString const& runId, RunTarget const& target, QString* error)
{
    QByteArray bytes = QByteArray(kHeading) + "\nrun=" + encoded(runId) + "\ndbms=" + encoded(target.dbms) + "\n";
    for (auto const& [name, value] : target.values)
        bytes += "value." + encoded(name) + "=" + encoded(value) + "\n";
    // The owner's alone: which target the scripts go into decides whether
    // Start Import runs them.
    return accessories::writeWholeFile(recordPath(folder), bytes, 0600, error);
}

RunTargetRecord readRunTarget(QString const& folder)
{
    RunTargetRecord record;
    QFile file(recordPath(folder));
    // A record is a few short lines; anything far longer is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return record;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The whole first line must match, so a file that begins with "run=abc123" ends here with
    // found still false.
    if (lines.isEmpty() || lines.first() != kHeading)
        return record;
    bool sawRun = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype equals = line.indexOf('=');
        // What follows the last line break is an empty line without "=", and is passed over here.
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = decoded(line.mid(equals + 1));
        if (key == "run") {
            // A repeated run or dbms line replaces the earlier one, while value lines add up in
            // file order.
            record.runId = value;
            sawRun = true;
        } else if (key == "dbms") {
            record.target.dbms = value;
        } else if (key.startsWith("value.")) {
            // 6 is the length of "value.", so "value.PORT=5433" gives the pair PORT and 5433.
            record.target.values << qMakePair(decoded(key.mid(6)), value);
        }
    }
    // An empty run id leaves found false although the target may already be filled, so a caller
    // must test found before using the rest.
    record.found = sawRun && !record.runId.isEmpty();
    return record;
}

void removeRunTarget(QString const& folder)
{
    QFile::remove(recordPath(folder));
}

} // namespace MorvaneDMWzd
