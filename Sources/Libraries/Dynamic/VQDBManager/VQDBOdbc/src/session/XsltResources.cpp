/*
 * Loads a stylesheet's text by number from the embedded ResourceManager singleton and enters such
 * numbers in a registry.
 */
#include "session/XsltResources.h"

#include "resources/VQDBOdbcRc/ResourceManager.h"

#include <memory>

std::string CODBCXsltResource::load()
{
    return VQDBOdbcRc::ResourceManager::getInstance().getResource(id());
}

void CODBCXsltResource::define(XsltResourceManager& registry, unsigned int number)
{
    registry.defineResource(std::make_shared<CODBCXsltResource>(number));
}
