// The target a conversion's scripts import into, as the target page named
// it when the conversion started, and its record in the results folder.
//
// The scripts of a run carry their target (client, host, port, database)
// in their own lines: an import of a finished run goes where that run was
// made for, whatever the target page says now. So the wizard records the
// page's target beside the run's marker when a conversion of its own
// finishes, bound to the marker's run id, and compares it with the page
// before an import: a run made for another target, or one whose target
// no record tells (a run of the command line, of another tool, of an
// older wizard), is never imported without the user's word.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace MorvaneDMWzd {

// The record's file in the results folder.
inline constexpr const char* kRunTargetFile = "morvane_run_target.txt";

struct RunTarget {
    // The DBMS as the converter names it (/TARGET=).
    QString dbms;
    // The connection values the page shows for that DBMS, by field name
    // (HOST, SERVER_NAME, PORT, DATABASE, SERVICE_NAME, INSTANCE_NUMBER),
    // in that order; values trimmed.
    QList<QPair<QString, QString>> values;

    bool isEmpty() const { return dbms.isEmpty() && values.isEmpty(); }
    // The same target: the same DBMS and the same values (a host name in
    // any letter case, as the resolver takes it).
    bool sameAs(RunTarget const& other) const;
    // For a message: "PostgreSQL, host 127.0.0.1, port 5432, database shop".
    QString describe() const;
};

// The record of a finished run: the run id of its marker and its target.
struct RunTargetRecord {
    bool found = false;
    QString runId;
    RunTarget target;
};

// Writes the record into the folder whole or not at all (temporary file,
// then rename); false with the reason when it cannot be written.
bool writeRunTarget(QString const& folder, QString const& runId, RunTarget const& target, QString* error);
// Reads the folder's record; found is false when there is none or it is
// not one (a file of another kind under that name).
RunTargetRecord readRunTarget(QString const& folder);
// Removes the folder's record, so that a conversion that does not finish
// leaves none behind that could vouch for what follows.
void removeRunTarget(QString const& folder);

} // namespace MorvaneDMWzd
