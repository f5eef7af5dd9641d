// The command lines of the two programs the wizard starts: the converter
// Morvane and the import launcher VQImLA. This is the one place they are
// made, so that what the summary page shows, what is saved in the results
// folder and what runs stay the same line.
//
// A command line is a program and an argument vector: it is handed to
// QProcess as it is, never through a shell. Passwords never go into the
// vector: they travel in the environment variables the converter reads in
// place of /P and /TP, so that no other local user can read them from
// /proc/<pid>/cmdline and no shown, logged or saved line holds them.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>

namespace MorvaneDMWzd {

struct CommandLine {
    QString program;
    QStringList arguments;
    // Variables added to the wizard's own environment for this child: the
    // passwords, for the launcher the target's alone.
    QProcessEnvironment environment;

    // The program, a blank and the arguments joined by blanks.
    QString oneLine() const;
};

// What a composition reads. The wizard fills it from its fields, its option
// store and its target page at each call, so a line always reflects the
// pages as they are.
struct CmdLineInputs {
    // A wizard field by name; an unset field gives an invalid QVariant,
    // read as empty text, false or 0.
    std::function<QVariant(QString const&)> field;
    // The target's name for /TARGET= and the launcher's /D=.
    QString targetCLName;
    // The target version in the converter's form (empty: no /TVER=).
    QString targetVersion;
    // Converter switch name (TD, TH, TU, TP...) to its value, key order.
    std::map<QString, QString> targetOptions;
    // The import argument words of the import options.
    QStringList importArguments;
    // The wizard's program path as it was started (its first argument).
    QString wizardProgram;
    // The wizard's application directory (the launcher lives there).
    QString applicationDir;
};

// forConverter: the converter, else the launcher. forPreview (converter
// only): the output, project and options paths point into PROJECT_DIR's
// "dmtmp". hidePasswords: a secret switch that reaches the arguments is
// masked; user names stay readable, so that a shown line can be used. The
// passwords go into the environment of the converter's line in both forms;
// the launcher's line carries the target's alone, for the password script.
CommandLine composeCmdLine(CmdLineInputs const& in, bool forConverter, bool forPreview, bool hidePasswords);

// The value of each argument that is a password switch (/P=, /TP=, or a
// switch the option table names a secret) becomes one "*" per character.
// Only a whole argument starting with the switch counts.
QStringList maskArguments(QStringList arguments);

// A path in double quotes for the converter's parser: a quote inside is
// doubled, as its unquoting expects.
QString quotedPath(QString const& path);

// Writes the launcher's one-line form into OUTFILESDIR/morvane_imp_cmd.txt
// (truncated, UTF-8, no line end). accessCheck is asked first whether the
// folder exists or can be made and is writable (it shows its own message);
// false when it says no or the file cannot be written.
bool saveImportCommandLine(CmdLineInputs const& in, std::function<bool(QString const&)> const& accessCheck);
void removeImportCommandLine(CmdLineInputs const& in);

inline constexpr const char* kImportCommandFile = "morvane_imp_cmd.txt";

} // namespace MorvaneDMWzd
