// Compiled transformers for the plug-in's built-in stylesheets, one per
// resource number and session, kept until the session is told to let go.
#include "session/ODBCDatabaseSession.h"

#include "engine/XsltWrapper.h"
#include "runtime/errors/MorvaneError.h"

#include <string>

std::shared_ptr<xsltwrap::XMLTransform> CODBCDatabaseSession::GetTransformer(unsigned number)
{
    const auto found = m_transformers.find(static_cast<int>(number));
    if (found != m_transformers.end())
        return found->second;
    std::shared_ptr<xsltwrap::XMLTransform> transform = xsltwrap::createTransform();
    // An unregistered number makes the registry throw its own error.
    const std::string stylesheet = m_resources->getResource(number);
    if (!transform)
        throw Vqe::MorvaneError("stylesheet " + std::to_string(number), "making its transformer", "");
    if (!transform->SetStylesheet(stylesheet))
        throw Vqe::MorvaneError("stylesheet " + std::to_string(number), "compiling it", "");
    m_transformers[static_cast<int>(number)] = transform;
    return transform;
}
