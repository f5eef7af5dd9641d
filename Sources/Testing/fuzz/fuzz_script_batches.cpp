// The plug-in's hand-written readers of a script on any bytes, as a
// libFuzzer harness (built with MORVANE_FUZZ beside those of
// Sources/Testing/fuzz): the cutting of long INSERTs, and the look for
// tables or views of one name in two of a script's places, the naming of a
// script's tables by its USEs and the marking of the names in the schemas
// it creates, which read the parse tree's text and must take any text. None
// may crash or read past its text; a cut script answers the statements it
// added, and one that added none is left empty; a tree qualified or marked
// keeps every byte of the tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plugin/LongInserts.h"
#include "plugin/ScriptPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    for (const longinserts::Dialect dialect :
         {longinserts::Dialect::MySql, longinserts::Dialect::PostgreSql, longinserts::Dialect::Sqlite}) {
        std::string cut;
        const std::size_t added = longinserts::CutLongInserts(script, dialect, 16, 8, cut);
        if (added == 0 && !cut.empty())
            std::abort();
    }
    for (const scriptplacement::Direction direction :
         {scriptplacement::Direction::FromMySqlFamily, scriptplacement::Direction::PostgreSqlToPostgreSql,
          scriptplacement::Direction::PostgreSqlToMySqlFamily})
        scriptplacement::SameNameInTwoPlaces(script, direction);
    // The databases a script creates, and its names qualified by its USEs,
    // which only add to the tree: every byte of it stays, in its order.
    scriptplacement::CreatesSeveralDatabases(script);
    scriptplacement::PlacesSchemasApart(script);
    for (const std::string& added : {scriptplacement::QualifiedByUse(script), scriptplacement::SchemasMarkedApart(script)}) {
        std::size_t at = 0;
        for (const char c : script) {
            at = added.find(c, at);
            if (at == std::string::npos)
                std::abort();
            ++at;
        }
    }
    return 0;
}
