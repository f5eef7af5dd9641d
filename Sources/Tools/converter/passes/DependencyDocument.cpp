// The dependency document of the run's tables, built once from the table
// list and handed to the source session for each table the conversion
// reaches.
#include "driver/Morvane.h"

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "xml/ObjectLists.h"

int Morvane::MakeDepend(std::shared_ptr<IVQDBDatabaseSession> session, long id, VQDBObjectInfoListPtr list)
{
    if (id == -1) {
        CXMLDatabaseInfoBuilder builder(session);
        if (list && builder.Build(list, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, false) >= 0)
            if (const char* xml = builder.get_Xml(); xml && *xml)
                m_dependencyDocument = xml;
        m_dependencyDocument = VQDBBuildDependXML(m_projectDocument, m_dependencyDocument);
    }
    if (!m_spDatabaseSession)
        return -1;
    return m_spDatabaseSession->MakeDepend(m_dependencyDocument.c_str(), static_cast<int>(id));
}
