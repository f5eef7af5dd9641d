// Test support for the extension functions: runs a stylesheet through the
// engine's transform runner over a prepared transform context and gives
// back the output, the XPath errors raised on the way (their numbers) and
// what went to the trace and the log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "testing/TestDatabaseInfo.h"

namespace xsltwrap::testing {

struct StylesheetRun {
    bool ok = false;             // the runner reported success
    std::string output;          // the result document, or its text
    std::vector<int> xpathErrors; // XPath error numbers (XPATH_INVALID_ARITY ...)
    std::string traces;
    std::string logs;
};

// A database description of the given DBMS with an option bag, for the
// source or the target of a context.
std::shared_ptr<morvane::testing::TestDatabaseInfo> MakeDatabase(int64_t dbmsType, int64_t majorVersion = 1);

// Stylesheet text with the prefixes db ("urn:DatabaseInfo") and ms
// ("urn:schemas-microsoft-com:xslt") bound, whose one template writes the
// given body inside <out>.
std::string StylesheetWith(const std::string& body, const std::string& extraNamespaces = std::string());
// A stylesheet that writes the string value of one XPath expression.
std::string ValueOf(const std::string& expression);

struct RunOptions {
    std::string source = "<r/>";
    std::map<std::string, std::string> stringParams; // bound as texts
    bool textOnly = false;                           // the result's text, not its markup
};

StylesheetRun RunStylesheet(TransformContext& context, const std::string& stylesheet,
                            const RunOptions& options = RunOptions());

} // namespace xsltwrap::testing
