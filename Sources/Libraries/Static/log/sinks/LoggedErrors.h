// LoggedErrors: the error lines the run's sink writes for one thread while
// an object is converted, so that the report can say what failed it in the
// words of the step that failed (the driver's message, the rule's reason)
// rather than send the user to the log.
//
// The sink sees every deliverable's lines (each plug-in writes through the
// one sink its host attached), so the capture sits here and not in a
// facade. A capture belongs to the thread that opens it; captures nest:
// while an inner one is open, the lines written are its alone (a table's
// DDL step does not add to what its data step wrote).
#pragma once

#include <string>
#include <vector>

class LoggedErrors {
public:
    LoggedErrors();
    ~LoggedErrors();
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    // The first error line written on this thread since the capture
    // opened, without its "Error:" or "Error(kind):" word; empty if none.
    std::string First() const;

    // Called by the sink with each text it writes to the log.
    static void Note(const char* text);

private:
    std::vector<std::string> m_lines;
    LoggedErrors* m_outer;
};
