// The usage text at the head of a table's script: the same words in the
// shell script and the command file, each dialect writing its own comments.
#include "ddl/generator/GeneratorText.h"

#include "ddl/files/ScriptDialect.h"
#include "interfaces/KrvOut.h"

#include <utility>
#include <vector>

namespace DDL {

namespace {

using Entries = std::vector<std::pair<const char*, const char*>>;

Entries EntriesOf(short importOrder, bool dataOnly, bool ddlOnly)
{
    if (dataOnly)
        return {{"To import data into the table run:", "import"}};
    switch (importOrder) {
    case IMPORT_ORDER_READY:
        if (ddlOnly)
            return {{"To execute DDL statements run:", "ddl"}};
        return {{"To execute DDL statements and import data into the table run:", "all"},
                {"To execute DDL statements for the table only run:", "ddl"},
                {"To create indexes for the table run:", "idx"},
                {"To import data into the table run:", "import"}};
    case IMPORT_ORDER_CLEAN:
        return {{"To create table, constraints, import data and create indexes run:", "all"},
                {"To create table and its constraints run:", "table"},
                {"To import data into the table run:", "import"},
                {"To create indexes for the table run:", "idx"},
                {"To execute all DDL statements for the table run:", "ddl"}};
    case IMPORT_ORDER_FAST:
        return {{"To create table, import data, create constraints and indexes run:", "all"},
                {"To create table only run:", "table"},
                {"To import data into the table run:", "import"},
                {"To create table constraints run:", "cns"},
                {"To create indexes for the table run:", "idx"},
                {"To execute all DDL statements for the table run:", "ddl"}};
    default:
        return {};
    }
}

} // namespace

std::string TableScriptUsage(const ScriptDialect& dialect, const std::string& shownName, short importOrder,
                             bool dataOnly, bool ddlOnly, bool foreignKeys)
{
    const std::string file = shownName + dialect.Extension() + " ";
    std::string text = dialect.UsageHead();
    for (const auto& [caption, word] : EntriesOf(importOrder, dataOnly, ddlOnly))
        text += dialect.Usage(caption, file + word);
    // The foreign keys run on their own word, after every table of the run.
    if (foreignKeys)
        text += dialect.Usage("To create the table's foreign keys (once every table they refer to exists) run:",
                              file + "fk");
    return text;
}

} // namespace DDL
