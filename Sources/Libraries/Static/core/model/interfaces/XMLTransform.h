// The transformer that a database description hands out for its built-in
// stylesheets (the dependency analysis, the object stylesheet). The XSLT
// engine implements it; the model only drives it.
#pragma once

#include "dbms/DBMSTypes.h"

#include <string>

namespace xsltwrap {

class XMLTransform {
public:
    virtual ~XMLTransform() = default;

    // Parses the text as the source document, replacing any loaded before;
    // true when it parsed.
    virtual bool SetSource(const std::string& document, const std::string& second) = 0;
    // Sets or replaces a stylesheet parameter; true.
    virtual bool SetParam(const std::string& name, const std::string& value) = 0;
    // Applies the stylesheet to the loaded source; false without a transform
    // context.
    virtual bool Transform(DB_VERSION_INFO* version) = 0;
};

} // namespace xsltwrap
