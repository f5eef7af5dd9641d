// The two stylesheets built into the parser: "res/CommonMatch.xslt" (1) and
// "res/Tree2Serial.xslt" (2), which puts parse trees into serial form.
#pragma once

#include "runtime/rules/XsltResourceManager.h"

class CVQDBSQLParserXslt : public XsltResource {
public:
    explicit CVQDBSQLParserXslt(unsigned int id) : XsltResource(id) {}
    std::string load() override;
};
