// The views of the report model.
//
// CView keeps the report page of a database run: InitFullReport makes the
// "reports" folder of the results with the page and the chart library it
// draws with (chart.min.js, from the program's resources), and every update writes
// the page's data file "reports/data.js" ("const json =" and one JSON
// object), which the import launcher later completes with the import's
// results. CViewnQuillet is the same for an application-conversion run.
//
// CObjectsToWizzard sends the object list with each object's status to the
// parent process (the wizard) on every update; CObjectsToQuillet does the
// same for an application-conversion run.
//
// The views read the model under the report manager's lock.
#pragma once

#include "report/DataModelForAnOutside.h"
#include "report/model/ReportSnapshot.h"

#include "channel/IEvent.h"
#include "kinds/ObjectsReport.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

class IMorvaneInternal;

namespace ConversionReport {

// The run's report folder: "reports" in its results folder.
std::filesystem::path ReportFolderOf(const char* exportDir);

// The report of one object of the snapshot, by the name the model gives it:
// {"object": its entry as the page's data holds it, "errors": the errors
// given for it}, as JSON; empty when the snapshot has no such object.
std::string ObjectText(const ReportSnapshot& snapshot, const Vqe::U8CString& name);

class CView : public IViewForAnOutside {
public:
    explicit CView(IMorvaneInternal* host);

    // Writes the data file whole (a temporary file renamed over the old
    // one): the launcher and the page never see half of it.
    void Update() override;

    // Deletes and re-creates the report folder and writes the page under
    // the product label, with the chart library beside it. Returns 0, or -1
    // after an error line (a missing chart library only costs the chart).
    int InitFullReport(const char* label);

    std::filesystem::path ReportFolder() const;
    // The data file's text for a snapshot.
    std::string DataText(const ReportSnapshot& snapshot) const;
    // The same text written into an open file as it is made: a run of many
    // findings (a script's statements written back for manual work) makes
    // a text of megabytes, which would stand whole beside the model it
    // comes from, and again while it was joined to its head.
    bool WriteData(std::FILE* file, const ReportSnapshot& snapshot) const;

protected:
    // The JSON of the data file (after its head) for a snapshot.
    template <class Writer>
    void WriteJson(Writer& writer, const ReportSnapshot& snapshot) const;

    IMorvaneInternal* m_host;
    std::string m_label = "Velmora Morvane";
    bool m_failReported = false;
    std::filesystem::path m_folder;
};

class CViewnQuillet : public CView {
public:
    using CView::CView;
};

class CObjectsToWizzard : public IViewForAnOutside {
public:
    CObjectsToWizzard(IMorvaneInternal* host, std::shared_ptr<IEventSender> sender);
    void Update() override;

    static ObjectsToWED Items(const ReportSnapshot& snapshot);

protected:
    virtual std::shared_ptr<IEvent> MakeEvent(ObjectsToWED items);

    IMorvaneInternal* m_host;
    std::shared_ptr<IEventSender> m_sender;
    bool m_sendFailed = false;
};

class CObjectsToQuillet : public CObjectsToWizzard {
public:
    using CObjectsToWizzard::CObjectsToWizzard;

protected:
    std::shared_ptr<IEvent> MakeEvent(ObjectsToWED items) override;
};

} // namespace ConversionReport
