// Compiled transformers for the plug-in's built-in stylesheets, one per
// resource number and session, kept until the session is told to let go.
#include "session/ODBCDatabaseSession.h"

#include "engine/XsltWrapper.h"

std::shared_ptr<xsltwrap::XMLTransform> CODBCDatabaseSession::GetTransformer(unsigned number)
{
    const auto found = m_transformers.find(static_cast<int>(number));
    if (found != m_transformers.end())
        return found->second;
    std::shared_ptr<xsltwrap::XMLTransform> transform = xsltwrap::createTransform();
    // An unregistered number makes the registry throw its own error.
    const std::string stylesheet = m_resources->getResource(number);
    if (!transform || !transform->SetStylesheet(stylesheet))
        throw -1;
    m_transformers[static_cast<int>(number)] = transform;
    return transform;
}
