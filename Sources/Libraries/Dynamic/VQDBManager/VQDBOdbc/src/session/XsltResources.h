// The plug-in's built-in stylesheets as entries of a session's stylesheet
// registry: each entry is a resource number whose text comes from the
// plug-in's embedded resources when the registry asks for it.
#pragma once

#include "runtime/rules/XsltResourceManager.h"

#include <string>

class CODBCXsltResource : public XsltResource {
public:
    explicit CODBCXsltResource(unsigned int number) : XsltResource(number) {}
    ~CODBCXsltResource() override = default;
    std::string load() override;

    // Registers resource `number`; the registry's errors (a missing or
    // duplicate stylesheet id) pass to the caller.
    static void define(XsltResourceManager& registry, unsigned int number);
};
