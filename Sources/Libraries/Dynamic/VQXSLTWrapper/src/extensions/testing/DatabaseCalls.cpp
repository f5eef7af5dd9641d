#include "extensions/testing/DatabaseCalls.h"

#include <gtest/gtest.h>

#include "extensions/Bindings.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBManager.h"
#include "objects/StrValue.h"
#include "runtime/plugins/PluginHelpers.h"

namespace xsltwrap::testing {

namespace {

std::string Attribute(const std::string& text)
{
    std::string quoted;
    for (char c : text)
        quoted += c == '"' ? std::string("&quot;") : c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return quoted;
}

StylesheetRun Copy(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts)
{
    std::string params;
    RunOptions options;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        params += "<xsl:param name=\"" + name + "\"/>";
        options.stringParams[name] = texts[i];
    }
    const std::string stylesheet =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\""
        " xmlns:db=\"urn:DatabaseInfo\" exclude-result-prefixes=\"db\">" +
        params + "<xsl:template match=\"/\"><out><xsl:copy-of select=\"" + Attribute(expression) +
        "\"/></out></xsl:template></xsl:stylesheet>";
    return RunStylesheet(context, stylesheet, options);
}

// The driver's own message of the session's last error.
std::string NativeError(IVQDBDatabaseSession& session)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    session.get_LastError(error);
    if (!error)
        return "<none>";
    return VQDB::ReadTextOut([&](char* b, unsigned long s, unsigned long* l) { return error->get_NativeInfo(b, s, l); })
        .str();
}

} // namespace

std::string Value(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts)
{
    StylesheetRun run = RunTextCall(context, TextCall{expression, texts});
    EXPECT_TRUE(run.ok) << expression << run.logs;
    EXPECT_TRUE(run.xpathErrors.empty()) << expression << run.traces;
    return run.output;
}

std::string Nodes(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts)
{
    StylesheetRun run = Copy(context, expression, texts);
    EXPECT_TRUE(run.ok) << expression << run.logs;
    EXPECT_TRUE(run.xpathErrors.empty()) << expression << run.traces;
    std::string out = run.output;
    auto start = out.find("<out");
    return start == std::string::npos ? out : out.substr(start);
}

std::string Traces(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts)
{
    return RunTextCall(context, TextCall{expression, texts}).traces;
}

std::shared_ptr<RecordingSession> SourceSession(TransformContext& context, int64_t dbmsType, int64_t subType,
                                                int64_t major)
{
    auto session = std::make_shared<RecordingSession>();
    DB_VERSION_INFO version;
    version.dbmsType = dbmsType;
    version.dbmsSubType = subType;
    version.majorVersion = major;
    session->Connected(version, "u");
    context.set_SourceDatabaseInfo(session);
    return session;
}

std::shared_ptr<IVQDBDatabaseSession> NewSession()
{
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto made = PluginHelpers::CreateDatabaseManager(0);
        if (made)
            made->Initialize(false);
        // The plug-in brings the engine library, which registers its own
        // copy of the functions; this program tests the copy it compiled.
        RegisterBindings();
        return made;
    }();
    EXPECT_TRUE(manager);
    return manager ? manager->CreateDatabaseSession() : nullptr;
}

std::shared_ptr<IVQDBDatabaseSession> Connected(const std::string& dsn, const char* user, const char* password)
{
    auto session = NewSession();
    EXPECT_TRUE(session) << dsn;
    if (!session)
        return nullptr;
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName(user);
    session->set_Password(password);
    const int connected = session->Connect();
    EXPECT_EQ(connected, 0) << dsn << ": " << NativeError(*session);
    return connected == 0 ? session : nullptr;
}

} // namespace xsltwrap::testing
