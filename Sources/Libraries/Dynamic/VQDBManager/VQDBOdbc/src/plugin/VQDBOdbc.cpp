#include "plugin/VQDBOdbc.h"

#include "session/ODBCDatabaseSession.h"

#include "runtime/plugins/PluginExport.h"

long VQDBOdbc::Initialize(bool multiExport)
{
    m_multiExport = multiExport;
    return Initialize();
}

std::shared_ptr<IVQDBDatabaseSession> VQDBOdbc::CreateDatabaseSession()
{
    // One allocation with its count: the session hands out shared pointers
    // to itself.
    return std::make_shared<CODBCDatabaseSession>(m_multiExport);
}

namespace {

// It returns the interface its loader calls it for: a call through a
// pointer to a function of another type is undefined.
IVQDBManager2* pluginCreateInstanceVQDBOdbc()
{
    return new VQDBOdbc;
}

} // namespace

// The creation object the plug-in loader looks up by name, in the section
// where exported aliases of shared libraries are kept.
extern "C" {
VQE_PLUGIN_EXPORT __attribute__((section("boostdll"))) IVQDBManager2* (*CreateInstanceVQDBOdbc)() =
    &pluginCreateInstanceVQDBOdbc;
}
