// The converter's report model: owns the three roots of the element tree
// and the views, and passes every change on to the views while its
// auto-update flag is set.
#pragma once

#include "report/DataModelForAnOutside.h"
#include "report/ErrorTable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ConversionReport {

class CModel : public IDataModelForAnOutside, public IDataModelElementOwner {
public:
    CModel();

    void AddView(std::unique_ptr<IViewForAnOutside> view) override;
    IDataModelElement* Root(const char* name) override;
    IDataModelElement* Root(const char* name, bool autoUpdate) override;
    void UpdateManual() override;
    void Update() override;
    // From HoldUpdates to its ReleaseUpdates (they nest) a change is not
    // passed on at once; the release passes on the changes held, once. A
    // view writes the whole report at each change: many changes in a row
    // (each finding of a long script) would write it once for each.
    void HoldUpdates() { ++m_held; }
    void ReleaseUpdates();
    // The run's errors, kept apart from the element tree (ErrorTable.h);
    // a change of the table is passed on by the caller (Update).
    ErrorTable& Errors() { return m_errors; }
    const ErrorTable& Errors() const { return m_errors; }

private:
    bool m_autoUpdate = true;
    int m_held = 0;
    bool m_missed = false;
    std::map<std::string, std::shared_ptr<CDataModelElement>, std::less<> > m_roots;
    std::vector<std::unique_ptr<IViewForAnOutside> > m_views;
    ErrorTable m_errors;
};

} // namespace ConversionReport
