// The creation object of libVQParser.
#include "plugin/VQParser.h"
#include "runtime/plugins/PluginExport.h"

namespace {

IVQDBSQLParser* pluginCreateInstanceIVQDBSQLParser()
{
    return new CVQDBSQLParser;
}

} // namespace

VQE_CREATION_OBJECT(IVQDBSQLParser, CreateInstanceIVQDBSQLParser, pluginCreateInstanceIVQDBSQLParser);
