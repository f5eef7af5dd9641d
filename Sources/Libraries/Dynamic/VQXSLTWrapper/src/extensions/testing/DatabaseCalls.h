// Test support for the database-side extension functions: one call through
// a real transform, its texts bound as $a, $b ...; the string value, or the
// nodes it answers copied into the result; sessions of the ODBC access
// plug-in for the tests against real servers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "extensions/testing/StylesheetHarness.h"
#include "extensions/testing/TextCalls.h"
#include "session/testing/FakeCatalogueSession.h"

namespace xsltwrap::testing {

// The string value of the expression; the test fails on an XPath error.
std::string Value(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {});
// The nodes of the expression copied into <out>, as serialised text.
std::string Nodes(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {});
// The traces of one call.
std::string Traces(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {});

// A catalogue session whose statements, read-only transactions included,
// are recorded; a statement that changes data is answered as a read-only
// server answers it.
class RecordingSession : public VQDBTesting::FakeCatalogueSession {
public:
    std::vector<std::string> direct;
    int ExecuteDirect(const char* statement) override
    {
        direct.push_back(statement ? statement : "");
        return 0;
    }
};

// A session of the DBMS, made the context's source; the context keeps it.
std::shared_ptr<RecordingSession> SourceSession(TransformContext& context, int64_t dbmsType, int64_t subType = 0,
                                                int64_t major = 10);

// A new session of the ODBC access plug-in, loaded from the program folder
// as the converter loads it (one manager for the whole process); null, and
// the test failed, when the plug-in does not load.
std::shared_ptr<IVQDBDatabaseSession> NewSession();
// A new session logged in to the data source `dsn` of this process. Null
// when there is no session or the login failed; the test has then failed
// with the data source and the driver's message.
std::shared_ptr<IVQDBDatabaseSession> Connected(const std::string& dsn, const char* user, const char* password);

} // namespace xsltwrap::testing
