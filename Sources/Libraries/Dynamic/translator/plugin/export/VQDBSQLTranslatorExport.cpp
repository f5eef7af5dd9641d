// The creation object of libVQDBSQLTranslator.
#include "plugin/VQDBSQLTranslator.h"
#include "runtime/plugins/PluginExport.h"

namespace {

IVQDBSQLTranslator* pluginCreateInstanceIVQDBSQLTranslator()
{
    return new CVQDBSQLTranslator;
}

} // namespace

VQE_CREATION_OBJECT(IVQDBSQLTranslator, CreateInstanceIVQDBSQLTranslator, pluginCreateInstanceIVQDBSQLTranslator);
