#include "runs/CommandLine.h"

#include "access/SecretOptions.h"
#include "accessories/Accessories.h"
#include "runtime/PasswordVariables.h"

#include <QDir>
#include <QFile>

namespace MorvaneDMWzd {

namespace {

QString text(CmdLineInputs const& in, const char* name)
{
    return in.field ? in.field(QString::fromLatin1(name)).toString() : QString();
}

bool flag(CmdLineInputs const& in, const char* name)
{
    return in.field && in.field(QString::fromLatin1(name)).toBool();
}

int number(CmdLineInputs const& in, const char* name)
{
    return in.field ? in.field(QString::fromLatin1(name)).toInt() : 0;
}

QString directoryOf(QString const& program)
{
    const qsizetype slash = program.lastIndexOf('/');
    return slash < 0 ? QString() : program.left(slash + 1);
}

// A switch that is always written. The converter's parser takes the words
// after an empty "=" as the value, so "/LOG= /TARGET=x" would swallow the
// next switch; an empty value is written as "" instead.
QString always(const char* prefix, QString const& value)
{
    return QString::fromLatin1(prefix) + (value.isEmpty() ? QStringLiteral("\"\"") : value);
}

void addIfSet(QStringList& arguments, const char* prefix, QString const& value)
{
    if (!value.isEmpty())
        arguments << QString::fromLatin1(prefix) + value;
}

CommandLine converterLine(CmdLineInputs const& in, bool forPreview)
{
    CommandLine line;
    line.program = directoryOf(in.wizardProgram) + "Morvane";
    QStringList& a = line.arguments;
    const QString projectDir = text(in, "PROJECT_DIR");
    const QString previewDir = projectDir + "/dmtmp";

    a << always("/IMPORD=", text(in, "IMPORT_ORDER"));
    a << always("/D=", flag(in, "SOURCEDATABASE_DSN_TYPE") ? text(in, "SOURCEDATABASE_DSN")
                                                           : text(in, "SOURCEDATABASE_DSN_FILE"));
    addIfSet(a, "/U=", text(in, "SOURCEDATABASE_USERNAME"));
    // The source password goes to the environment, never into /P=.
    if (const QString password = text(in, "SOURCEDATABASE_USERPASSWORD"); !password.isEmpty())
        line.environment.insert(QString::fromLatin1(kSourcePasswordVariable), password);
    if (flag(in, "EXPORTDATA")) {
        addIfSet(a, "/SROW=", text(in, "STARTROW"));
        addIfSet(a, "/CNROWS=", text(in, "ROWSCOUNT"));
        addIfSet(a, "/R=", text(in, "PREFETCHCOUNT"));
    } else {
        a << "/DDL";
    }
    if (flag(in, "USE_STATEMENTDELIMITER"))
        addIfSet(a, "/STDEL=", text(in, "STATEMENTDELIMITER"));
    addIfSet(a, "/DECPT=", text(in, "DECIMALPOINT"));
    if (flag(in, "REPLICATION_CONVERT"))
        a << "/RC";
    if (!flag(in, "EXPORTDDL"))
        a << "/NODDL";
    a << "/DIR=" + quotedPath(QDir::toNativeSeparators(forPreview ? previewDir : text(in, "OUTFILESDIR")));
    a << always("/LOG=", text(in, "LOGFILENAME"));
    a << always("/TARGET=", in.targetCLName);
    if (flag(in, "NSTOP"))
        a << "/NSTOP";
    if (flag(in, "TRACEMODE"))
        a << "/TRACE";
    addIfSet(a, "/RPT=", text(in, "RPTFILENAME"));
    addIfSet(a, "/TVER=", in.targetVersion);
    if (!flag(in, "GENERATEIMPORTSCRIPTS"))
        a << "/NOCMD";
    if (number(in, "USEQUERYFOREXPORT") == 1) {
        // The query file is the project's, also for a preview.
        const QString queries = flag(in, "EXPORTQUERYFROMFILE")
                                    ? text(in, "EXPORTQUERYFILE")
                                    : QDir::toNativeSeparators(projectDir) + "/morvane_db_select.sql";
        a << "/SF=" + quotedPath(queries);
        // The converter refuses a switch given twice: with replication on,
        // its /RC already stands.
        if (!a.contains("/RC"))
            a << "/RC";
    }
    const QString folder = forPreview ? previewDir : projectDir;
    a << "/PRJF=" + quotedPath(QDir::toNativeSeparators(QString("%0/%1").arg(folder, "morvane.xml")));
    a << "/INI=" + quotedPath(QDir::toNativeSeparators(QString("%0/%1").arg(folder, "morvane_db.ini")));
    a << "/IMPS=Unix";
    a << "/GCMD=morvane_all.sh";
    for (auto const& [key, value] : in.targetOptions) {
        if (value.isEmpty())
            continue;
        // The target password goes to the environment, never into /TP=.
        if (key.compare("TP", Qt::CaseInsensitive) == 0) {
            line.environment.insert(QString::fromLatin1(kTargetPasswordVariable), value);
            continue;
        }
        a << QString("/%0=%1").arg(key, value);
    }
    return line;
}

CommandLine launcherLine(CmdLineInputs const& in)
{
    CommandLine line;
    line.program = in.applicationDir + "/VQImLA";
    QStringList& a = line.arguments;
    a << "/BAT=" + QDir::toNativeSeparators(text(in, "OUTFILESDIR") + "/morvane_all.sh");
    QString words;
    for (QString const& word : in.importArguments)
        words += word + ";";
    a << "/ARG=" + words;
    a << "/RPT";
    const QString host = text(in, "HOST").isEmpty() ? text(in, "SERVER_NAME") : text(in, "HOST");
    addIfSet(a, "/H=", host);
    a << "/D=" + in.targetCLName;
    addIfSet(a, "/RPT_DIR=", text(in, "RPTFILENAME"));
    // The import's password script takes the target password from this
    // variable: the one the target page holds now (or the saved one), never
    // one an earlier session left in the output folder.
    for (auto const& [key, value] : in.targetOptions)
        if (key.compare("TP", Qt::CaseInsensitive) == 0 && !value.isEmpty())
            line.environment.insert(QString::fromLatin1(kTargetPasswordVariable), value);
    return line;
}

QString commandFilePath(CmdLineInputs const& in)
{
    return QDir::toNativeSeparators(text(in, "OUTFILESDIR")) + "/" + kImportCommandFile;
}

} // namespace

QString CommandLine::oneLine() const
{
    return arguments.isEmpty() ? program + " " : program + " " + arguments.join(' ');
}

QString quotedPath(QString const& path)
{
    QString doubled = path;
    doubled.replace('"', "\"\"");
    return '"' + doubled + '"';
}

QStringList maskArguments(QStringList arguments)
{
    for (QString& argument : arguments) {
        // A switch is a whole argument "/NAME=value": a path or value that
        // merely holds "/P=" is no switch of its own.
        if (!argument.startsWith('/'))
            continue;
        const qsizetype equals = argument.indexOf('=');
        if (equals < 2)
            continue;
        const QString name = argument.mid(1, equals - 1);
        const bool secret = name.compare("P", Qt::CaseInsensitive) == 0 ||
                            name.compare("TP", Qt::CaseInsensitive) == 0 ||
                            Vqo::IsSecretOptionName(name.toUtf8().constData());
        if (!secret)
            continue;
        const qsizetype from = equals + 1;
        argument.replace(from, argument.size() - from, QString(argument.size() - from, '*'));
    }
    return arguments;
}

CommandLine composeCmdLine(CmdLineInputs const& in, bool forConverter, bool forPreview, bool hidePasswords)
{
    CommandLine line = forConverter ? converterLine(in, forPreview) : launcherLine(in);
    if (hidePasswords)
        line.arguments = maskArguments(line.arguments);
    return line;
}

bool saveImportCommandLine(CmdLineInputs const& in, std::function<bool(QString const&)> const& accessCheck)
{
    const QString folder = QDir::toNativeSeparators(text(in, "OUTFILESDIR"));
    if (accessCheck && !accessCheck(folder))
        return false;
    // The owner's alone: it is the command line the import is started with.
    return accessories::writeWholeFile(commandFilePath(in), composeCmdLine(in, false, false, false).oneLine().toUtf8(),
                                       0600);
}

void removeImportCommandLine(CmdLineInputs const& in)
{
    QFile::remove(commandFilePath(in));
}

} // namespace MorvaneDMWzd
