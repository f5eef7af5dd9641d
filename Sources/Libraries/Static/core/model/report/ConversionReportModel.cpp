/*
 * Routes changes from the element tree to the views, subject to the auto-update flag and the hold
 * count. Roots are made once, with the model as their owner, so a change in the tree ends in
 * Update.
 */
#include "report/ConversionReportModel.h"

namespace ConversionReport {

CModel::CModel()
{
    for (const char* name : {"GeneralInformation", "MigrationReport", "ObjectsInformation"})
        m_roots.emplace(name, std::make_shared<CDataModelElement>(this));
}

void CModel::AddView(std::unique_ptr<IViewForAnOutside> view)
{
    if (view)
        m_views.push_back(std::move(view));
}

IDataModelElement* CModel::Root(const char* name)
{
    const auto found = m_roots.find(std::string_view(name ? name : ""));
    return found == m_roots.end() ? nullptr : found->second.get();
}

IDataModelElement* CModel::Root(const char* name, bool autoUpdate)
{
    // The flag stays as set for later changes too, not just for this lookup.
    m_autoUpdate = autoUpdate;
    return Root(name);
}

void CModel::UpdateManual()
{
    m_autoUpdate = true;
    for (const auto& view : m_views)
        view->Update();
}

void CModel::Update()
{
    if (!m_autoUpdate)
        return;
    if (m_held > 0) {
        m_missed = true;
        return;
    }
    for (const auto& view : m_views)
        view->Update();
}

void CModel::ReleaseUpdates()
{
    // An unmatched release stops at the first test, so the count can't go negative.
    if (m_held == 0 || --m_held > 0 || !m_missed)
        return;
    m_missed = false;
    Update();
}

} // namespace ConversionReport
