// The converter's report model: owns the three roots of the element tree
// and the views, and passes every change on to the views while its
// auto-update flag is set.
#pragma once

#include "report/DataModelForAnOutside.h"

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

private:
    bool m_autoUpdate = true;
    std::map<std::string, std::shared_ptr<CDataModelElement>, std::less<> > m_roots;
    std::vector<std::unique_ptr<IViewForAnOutside> > m_views;
};

} // namespace ConversionReport
