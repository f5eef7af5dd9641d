// The launcher's writer of the import results into the report page's data
// file. Not built into the launcher yet: Init accepts the run's report
// folder and answers 0, CloseReport writes nothing, and the converter's
// data file stays as it is.
#pragma once

#include "strings/VQEstring.h"

namespace Vqa {

class CReportController {
public:
    static CReportController* GetInstance();

    int Init(bool useImportLogAnalyzer, const Vqe::VQEstring& workFolder, const Vqe::VQEstring& reportFolder,
             const Vqe::VQEstring& targetDbms);
    void CloseReport();

    bool IsInitialized() const { return m_initialized; }

    static CReportController* m_controller;

private:
    CReportController() = default;

    bool m_initialized = false;
};

} // namespace Vqa
