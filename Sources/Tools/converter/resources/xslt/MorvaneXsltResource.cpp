/*
 * Links the stylesheet registry to the embedded resources: an entry is created from its number
 * alone, and load() fetches the text.
 */
#include "resources/xslt/MorvaneXsltResource.h"

#include "resources/MorvaneRc/ResourceManager.h"

#include <memory>

std::string MorvaneXsltResource::load() { return MorvaneRc::ResourceManager::getInstance().getResource(id()); }

void RegisterMorvaneStylesheets(XsltResourceManager& registry)
{
    for (unsigned int id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 16u})
        registry.defineResource(std::make_shared<MorvaneXsltResource>(id));
}
