// The files of a run that the wizard opens for the user (the converter's
// report page, the launcher's import log, the conversion log, the results
// folder), where each program writes them, and the one way they are opened:
// a file that is not there, or that nothing on the desktop could open, is
// explained with its path instead of failing silently.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace MorvaneDMWzd {

// The converter's report page: always "reports/index.html" of the results
// folder.
QString conversionReportPath(QString const& resultsFolder);

// The launcher's HTML import log: "<report folder>/Import/import_log.html"
// beside the general script, the report folder being the one the wizard
// hands the launcher (RPTFILENAME).
QString importLogPath(QString const& resultsFolder, QString const& reportFolder);

// One table of the run as the report's data holds it: its conversion and
// import status, the rows exported and (once the import reported them)
// loaded, -1 when not known, and the failure's own message.
struct ReportTable {
    QString name;
    QString conversion;
    QString import;
    qint64 exported = -1;
    qint64 loaded = -1;
    QString message;
};

// The report's data of a run ("reports/data.js" of the results folder,
// which the converter writes and the launcher's /RPT completes): the source
// and target it names and its tables. found is false when there is no such
// file or it cannot be read.
// What a run left for manual work, as its report names it: "kind: object
// (note)" for each object or part the converter read and did not convert
// (a column's collation, a rule, an index), and for each object it converted
// without a part it names in its conversion error (a key left out).
// failedObjects counts the report's objects of every kind that failed to
// convert; convertedObjects those of every kind it converted ("Ok",
// "Ok(Warning)"): the objects the run's scripts create, which an import
// imports or fails or does not reach (a view as well as a table).
struct RunReport {
    bool found = false;
    QString source;
    QString target;
    QList<ReportTable> tables;
    QStringList manualWork;
    int failedObjects = 0;
    int convertedObjects = 0;
};
QString runReportDataPath(QString const& resultsFolder);
RunReport readRunReport(QString const& dataPath);

// The launcher's plain log beside the general script.
QString importEchoLogPath(QString const& resultsFolder);

// The advice of the end page when the objects failed on import only: the
// first cause found in the import log's error lines (a refused login,
// objects that exist already, a schema the target lacks; never a client's
// notice or warning), the log line that shows it,
// and what to do; without a known cause, where the log names them. Rich
// text, the log's words escaped.
QString importFailureAdvice(QString const& logText, QString const& logPath);

// Whether a line of an import log is a client's notice, warning or detail
// (psql's "NOTICE:", "DETAIL:", the MariaDB client's "Note (Code n)"), as
// against an error line.
bool isClientNotice(QString const& line);

// Whether a client's or driver's message refuses a login (a wrong user or
// password), as against a server that cannot be reached at all.
bool isLoginRefusal(QString const& message);

// How a file reaches the desktop; the tests put their own in place.
using DesktopOpener = std::function<bool(QUrl const&)>;
DesktopOpener& desktopOpener();

// Opens the file or folder with the desktop's handler. A path that does not
// exist shows missingText with the path; a handler that refuses says that
// nothing could open it, with the path. The box has parent as its parent.
// True when the desktop took the path.
bool openResultFile(QWidget* parent, QString const& path, QString const& missingText);

} // namespace MorvaneDMWzd
