/*
 * Fetches a stylesheet's text from the resource manager by its id.
 */
#include "plugin/Resources.h"

#include "resources/VQParserRc/ResourceManager.h"

std::string CVQDBSQLParserXslt::load()
{
    return VQParserRc::ResourceManager::getInstance().getResource(id());
}
