// The converter's built-in stylesheets as entries of the stylesheet
// registry: each loads the embedded resource of its number.
#pragma once

#include "runtime/rules/XsltResourceManager.h"

#include <string>

class MorvaneXsltResource : public XsltResource {
public:
    explicit MorvaneXsltResource(unsigned int id) : XsltResource(id) {}
    ~MorvaneXsltResource() override = default;
    // Throws std::runtime_error "unknown resource id" for a number the
    // converter does not carry.
    std::string load() override;
};

// Registers the stylesheets that the driver's helper transforms and their
// imports need (1 to 12, 14 and 16; 13 and 15 have no transform here).
void RegisterMorvaneStylesheets(XsltResourceManager& registry);
