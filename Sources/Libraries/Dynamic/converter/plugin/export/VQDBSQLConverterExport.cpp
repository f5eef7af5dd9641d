// The creation object of libVQDBSQLConverter.
#include "plugin/VQDBSQLConverter.h"
#include "runtime/plugins/PluginExport.h"

namespace {

IVQDBSQLConverter2* pluginCreateInstanceIVQDBSQLConverter2()
{
    return new CVQDBSQLConverter;
}

} // namespace

VQE_CREATION_OBJECT(IVQDBSQLConverter2, CreateInstanceIVQDBSQLConverter2, pluginCreateInstanceIVQDBSQLConverter2);
