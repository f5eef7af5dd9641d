// morvane_all.sh: run from the output folder, it sources every per-object
// and per-table script of the run in dependency order, optionally only the
// parts its arguments choose. It tests no exit status and has no exit
// command: the launcher follows the echo lines, and the script's status is
// that of its last echo.
//
// Every name a call line takes from the run (object and table scripts)
// stands in single quotes, so a name holding $(...) or a quote runs
// nothing; $table_import_arg stays unquoted on purpose, its words are the
// per-table scripts' arguments.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/mysql/CheckedForeignKeys.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "driver/ITablesExporter.h"
#include "encoding/SystemEncoding.h"
#include "files/Path.h"
#include "importscripts/GeneralScriptParts.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "dbms/vqdbDbNames.h"
#include "output/OutputPaths.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"
#include "tables/parallel/TablesExporterMulti.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace ImportScripts;

namespace {

std::string ArgumentBlock()
{
    std::string text = "table_import_arg=\"\"\nimport_table=0\n";
    for (const char* word : kObjectTypeWords)
        text += Printf("import_%s=0\n", word);
    text += "\nfor var in \"$@\"\ndo\n";
    for (const char* word : kTableStepWords)
        text += Printf("    if [ \"$var\" = \"%s\" ]; then\n        import_table=1\n"
                       "        table_import_arg+=\" %s\"\n    fi\n",
                       word, word);
    for (const char* word : kObjectTypeWords)
        text += Printf("    if [ \"$var\" = \"%s\" ]; then\n        import_%s=1\n    fi\n", word, word);
    text += "    if [ \"$var\" = \"all\" ]; then\n        table_import_arg+=\" all\"\n        import_table=1\n";
    for (const char* word : kObjectTypeWords)
        text += Printf("        import_%s=1\n", word);
    text += "    fi\ndone";
    return text;
}

// The tables load in parallel only where nothing ties one table's load to
// another's: keys and indexes come after the data (the Fast order), every
// foreign key waits in its own step after all tables (no custom SELECT
// moves them into the constraints), and the target's client is one whose
// table scripts hold just the table, data, constraint and index steps.
bool ParallelTableLoadFits(Morvane& morvane, const DB_VERSION_INFO& target, std::size_t tables, unsigned jobs)
{
    const bool family = target.dbmsType == VQDB_DB_POSTGRESQL || target.dbmsType == VQDB_DB_MySQL;
    return family && tables > 1 && jobs > 1 && morvane.GetImportOrder() == IMPORT_ORDER_FAST && !morvane.GetNoDDL() &&
           morvane.GetSelectClause() == nullptr;
}

// One table of a parallel load: its script's call word, whether it has
// foreign keys, whether they are checked by a step of their own, whether
// its indexes wait for the foreign keys that refer to it, whether its key
// step checks the rows in parts on several clients, the bytes of its data
// files and how long its load is reckoned to take.
struct ParallelTable {
    std::string script;
    bool foreignKeys = false;
    bool checksApart = false;
    bool indexesAfterKeys = false;
    bool keyCheckParts = false;
    std::int64_t bytes = 0;
    std::int64_t weight = 0;
};

// A table's load reckoned in bytes of its data files: a row costs about as
// much as 100 bytes (InnoDB loaded the bench's 4M customers of 300 MB in
// 14.9 s and its 8M order lines of 135 MB in 19.8 s), so that a table of
// many narrow rows is not taken for a short load.
std::int64_t LoadWeight(std::int64_t bytes, std::uint64_t rows)
{
    return bytes + static_cast<std::int64_t>(std::min<std::uint64_t>(rows, std::uint64_t{1} << 50)) * 100;
}

// The tables in the order their loads and key steps start: the longest
// first, so that the longest loads neither start last, when every other
// table is done, nor find no client slot free for a second client; tables
// of equal weight keep the order of their references.
std::vector<const ParallelTable*> LargestFirst(const std::vector<ParallelTable>& tables)
{
    std::vector<const ParallelTable*> order;
    for (const ParallelTable& table : tables)
        order.push_back(&table);
    std::stable_sort(order.begin(), order.end(),
                     [](const ParallelTable* a, const ParallelTable* b) { return a->weight > b->weight; });
    return order;
}

// The table calls of a parallel load. The tables are made first, one after
// another: a rerun drops each with CASCADE, and two such drops over the
// foreign keys between their tables, side by side, would deadlock. Then the
// data, keys and indexes of the tables with at most `jobs` clients at once,
// the largest first, each table in a subshell whose output is held in a
// private folder and shown whole, in the order the loads started, once it
// has ended: the launcher reads one table's lines after another as from the
// serial form. A table holds one client slot while it loads; a table script
// that runs two of its steps side by side (a large data file's two pieces,
// a PostgreSQL table's data and conflict files, its keys and indexes) takes
// a second slot for the second step when one is free. Without the table
// step in the words (the tables, and perhaps their foreign keys, stand from
// an earlier run) the tables load one after another in the order of their
// references; so they do when no private folder can be made.
// `keysSideBySide`: the foreign key steps of the tables run side by side the
// same way. `mostPieces`: the target's table scripts load a large data file
// in up to that many pieces (none below two), and such a table holds, as it
// starts, the slots paired with its own past the `jobs` the loads take, one
// for each piece past the first that its size allows: two large tables
// loading at once each load in pieces.
std::string ParallelTableLoad(const std::vector<ParallelTable>& tables, const std::string& serial, std::size_t jobs,
                              bool keysSideBySide, long long mostPieces)
{
    std::vector<std::string> scripts;
    bool keys = false;
    bool deferred = false;
    for (const ParallelTable& table : tables) {
        scripts.push_back(table.script);
        keys = keys || table.foreignKeys;
        deferred = deferred || table.indexesAfterKeys;
    }
    const std::size_t tablesAtOnce = std::min(jobs, scripts.size());
    const std::vector<const ParallelTable*> largestFirst = LargestFirst(tables);
    std::string text = "morvane_create=0\nmorvane_words=\"\"\nfor var in $table_import_arg\ndo\n"
                       "    case \"$var\" in\n"
                       "        all) morvane_create=1; morvane_words+=\" import cns idx\" ;;\n"
                       "        table) morvane_create=1 ;;\n"
                       "        ddl) morvane_create=1; morvane_words+=\" cns idx\" ;;\n"
                       "        import | cns | idx) morvane_words+=\" $var\" ;;\n"
                       "    esac\ndone\n"
                       "morvane_dir=\"\"\nif test $morvane_create -eq 1; then\n"
                       "    morvane_dir=$(mktemp -d \"${TMPDIR:-/tmp}/morvane_all.XXXXXX\" 2>/dev/null) || morvane_dir=\"\"\n"
                       "    if test -n \"$morvane_dir\" && ! mkdir -- \"$morvane_dir/slots\"; then\n"
                       "        rm -rf -- \"$morvane_dir\"\n"
                       "        morvane_dir=\"\"\n"
                       "    fi\n"
                       "    test -n \"$morvane_dir\" || echo No private folder for the output of parallel loads: "
                       "the tables load one after another\n"
                       "fi\n"
                       "if test -z \"$morvane_dir\"; then\n";
    text += serial;
    text += "else\n";
    text += "trap 'rm -rf -- \"$morvane_dir\"' EXIT\n";
    for (const std::string& script : scripts)
        text += Printf("%s%s table 2>&1\n", VQIMLA_SCRIPT_CALL, script.c_str());
    text += Printf("morvane_jobs=%zu\n", jobs);
    // A table script that gives back slots while it still runs (its key
    // checks' parts, a step beside another) wakes this shell from its wait
    // for a slot with SIGUSR1 to MORVANE_WAKE; without the wake-up the next
    // table would take them only once a whole table script had ended.
    text += "export MORVANE_SLOTS=\"$morvane_dir/slots\" MORVANE_SLOT_COUNT=$morvane_jobs\n"
            "trap : USR1\nexport MORVANE_WAKE=$$\n";
    if (deferred)
        text += "# The indexes of a table that other tables' foreign keys refer to are\n"
                "# put off from its load, to be built beside those keys' checks.\n"
                "morvane_first_words=$morvane_words\nmorvane_later_words=\"\"\n"
                "if test $morvane_fk_step -eq 1; then\n    morvane_first_words=\"\"\n"
                "    for var in $morvane_words\n    do\n"
                "        if test \"$var\" = idx; then\n            morvane_later_words=\" idx\"\n"
                "        else\n            morvane_first_words+=\" $var\"\n        fi\n    done\nfi\n";
    text += "morvane_count=0\nmorvane_shown=0\nmorvane_pids=()\n"
            "# Shows the held output of every ended load that no earlier one still\n"
            "# keeps waiting; with \"all\", waits for each in turn (a wake-up ends\n"
            "# a wait early).\n"
            "morvane_show() {\n"
            "    while [ \"$morvane_shown\" -lt \"$morvane_count\" ]; do\n"
            "        while [ ! -e \"$morvane_dir/$morvane_shown.done\" ]; do\n"
            "            [ \"$1\" = all ] || return 0\n"
            "            wait \"${morvane_pids[morvane_shown]}\"\n"
            "            [ $? -gt 128 ] || break\n"
            "        done\n"
            "        cat -- \"$morvane_dir/$morvane_shown\"\n"
            "        rm -f -- \"$morvane_dir/$morvane_shown\" \"$morvane_dir/$morvane_shown.done\"\n"
            "        morvane_shown=$((morvane_shown + 1))\n"
            "    done\n"
            "}\n"
            "# Takes a free client slot: a folder made in MORVANE_SLOTS, which a\n"
            "# table's load holds while it runs; a table script that runs two\n"
            "# steps side by side takes a second one for the second step.\n"
            "morvane_take() {\n"
            "    local n\n"
            "    for ((n = 1; n <= morvane_jobs; n++)); do\n"
            "        if mkdir -- \"$MORVANE_SLOTS/$n\" 2>/dev/null; then\n"
            "            morvane_slot=$n\n"
            "            return 0\n"
            "        fi\n"
            "    done\n"
            "    return 1\n"
            "}\n"
            "# Runs a table's script with the words after its name once fewer than\n"
            "# morvane_jobs clients run. With morvane_large=N (its data loads in\n"
            "# pieces) the table also holds the N slots paired with its own, past\n"
            "# morvane_jobs (its own plus one, two, ... times morvane_jobs), for its\n"
            "# side-by-side steps until it ends: the first is MORVANE_SPARE_SLOT, and\n"
            "# MORVANE_PIECES counts its own with those held. Its pieces past the\n"
            "# first are not among the loads, and none waits for another. The\n"
            "# loads started after a table would take every free slot before its\n"
            "# script asks for more, so with morvane_parts=N (its key step checks\n"
            "# the rows in parts) it takes up to N more as it starts, where they\n"
            "# are free, whose numbers the step is handed in MORVANE_PART_SLOTS and\n"
            "# gives back itself once its parts have ended.\n"
            "morvane_large=0\n"
            "morvane_parts=0\n"
            "morvane_load() {\n"
            "    local script=$1 own spare=\"\" parts=\"\" held=0\n"
            "    shift\n"
            "    morvane_slot=\"\"\n"
            "    until morvane_take; do\n"
            "        wait -n\n"
            "        [ $? -ne 127 ] || break\n"
            "    done\n"
            "    own=$morvane_slot\n"
            "    while test \"$held\" -lt \"$morvane_large\" -a -n \"$own\" &&\n"
            "        mkdir -- \"$MORVANE_SLOTS/$((own + (held + 1) * morvane_jobs))\" 2>/dev/null; do\n"
            "        held=$((held + 1))\n"
            "    done\n"
            "    test \"$held\" -eq 0 || spare=$MORVANE_SLOTS/$((own + morvane_jobs))\n"
            "    while test \"$morvane_parts\" -gt 0 -a -n \"$own\" && morvane_take; do\n"
            "        parts+=\" $morvane_slot\"\n"
            "        morvane_parts=$((morvane_parts - 1))\n"
            "    done\n"
            "    morvane_large=0\n"
            "    morvane_parts=0\n"
            "    {\n"
            "        # shellcheck source=/dev/null\n"
            "        (MORVANE_SPARE_SLOT=$spare MORVANE_PIECES=$((held + 1)) MORVANE_PART_SLOTS=$parts; . ./\"$script\" \"$@\") "
            ">\"$morvane_dir/$morvane_count\" 2>&1\n"
            "        for ((; held > 0; held--)); do rmdir -- \"$MORVANE_SLOTS/$((own + held * morvane_jobs))\"; done\n"
            "        test -z \"$own\" || rmdir -- \"$MORVANE_SLOTS/$own\"\n"
            "        : >\"$morvane_dir/$morvane_count.done\"\n"
            "    } &\n"
            "    morvane_pids[morvane_count]=$!\n"
            "    morvane_count=$((morvane_count + 1))\n"
            "    morvane_show\n"
            "}\n";
    // Into MariaDB the put-off indexes of a table with no key step of its own
    // start as soon as the table has loaded, beside the loads still running;
    // the key steps start once every load has ended, beside those builds
    // that still run.
    bool early = false;
    if (keys && keysSideBySide)
        for (const ParallelTable& table : tables)
            early = early || (table.indexesAfterKeys && !table.foreignKeys);
    if (early)
        text += "# Whether the step numbered $1 has ended (shown, or its marker left).\n"
                "morvane_ended() {\n"
                "    test \"$1\" -lt \"$morvane_shown\" -o -e \"$morvane_dir/$1.done\"\n"
                "}\n"
                "# Starts the put-off index builds, each as soon as the load of its\n"
                "# table (the step numbered in morvane_index_jobs) has ended.\n"
                "morvane_index_jobs=()\nmorvane_index_scripts=()\n"
                "morvane_index_early() {\n"
                "    local i started ended=0\n"
                "    while test ${#morvane_index_jobs[@]} -gt 0; do\n"
                "        started=0\n"
                "        for i in \"${!morvane_index_jobs[@]}\"; do\n"
                "            if test $ended -eq 1 || morvane_ended \"${morvane_index_jobs[i]}\"; then\n"
                "                morvane_load \"${morvane_index_scripts[i]}\" $morvane_later_words\n"
                "                unset 'morvane_index_jobs[i]' 'morvane_index_scripts[i]'\n"
                "                started=1\n"
                "            fi\n"
                "        done\n"
                "        if test $started -eq 0; then\n"
                "            wait -n\n"
                "            [ $? -ne 127 ] || ended=1\n"
                "        fi\n"
                "    done\n"
                "}\n"
                "# Waits until the first $1 steps (the loads) have ended.\n"
                "morvane_until_loaded() {\n"
                "    local n\n"
                "    for ((n = 0; n < $1; n++)); do\n"
                "        until morvane_ended \"$n\"; do\n"
                "            wait -n\n"
                "            [ $? -ne 127 ] || break\n"
                "        done\n"
                "    done\n"
                "    morvane_show\n"
                "}\n";
    text += Printf("if test -n \"$morvane_words\"; then\necho Loading the tables, up to %zu at a time\n\n",
                   tablesAtOnce);
    for (const ParallelTable* table : largestFirst) {
        // One piece of at least 16 MiB for each slot, at least two pieces.
        if (mostPieces >= 2 && table->bytes >= DDL::kTwoPiecesBytes)
            text += Printf("morvane_large=%lld\n",
                           std::clamp<long long>(table->bytes / DDL::kTwoPiecesBytes, 2, mostPieces) - 1);
        text += Printf("morvane_load %s %s\n", table->script.c_str(),
                       table->indexesAfterKeys ? "$morvane_first_words" : "$morvane_words");
        if (early && table->indexesAfterKeys && !table->foreignKeys)
            text += Printf("morvane_index_jobs+=($((morvane_count - 1)))\nmorvane_index_scripts+=(%s)\n",
                           table->script.c_str());
    }
    if (early)
        text += Printf("test -z \"$morvane_later_words\" || morvane_index_early\nmorvane_until_loaded %zu\nfi\n",
                       tables.size());
    else
        text += "morvane_show all\nfi\n";
    // MariaDB checks and adds a table's keys in one step (an anti-join,
    // then an in-place ALTER with the key checks off), which only takes the
    // tables' metadata locks: the steps of different tables run side by
    // side, a table's ALTER waiting for the checks that read it to end.
    if (keys && keysSideBySide) {
        text += Printf("if test $morvane_fk_step -eq 1; then\necho Creating the foreign keys of the tables, "
                       "up to %zu at a time\n\n",
                       tablesAtOnce);
        // The indexes put off from the loads are built beside the checks
        // of the keys that refer to their tables, started above as their
        // tables loaded: InnoDB builds an index while other sessions read
        // the table, and only its last moment waits for those reads to end
        // (a key's ALTER waits for the build). A table's own indexes come
        // before its keys, in its key step, which is handed no slots that
        // would wait idle for them (its checks still take the slots free
        // then).
        const std::string parts = Printf("morvane_parts=%d\n", DDL::kForeignKeyCheckExtraClients);
        for (const ParallelTable* table : largestFirst)
            if (table->foreignKeys)
                text += Printf("%smorvane_load %s %sfk\n",
                               table->keyCheckParts && !table->indexesAfterKeys ? parts.c_str() : "",
                               table->script.c_str(), table->indexesAfterKeys ? "$morvane_later_words " : "");
        text += "morvane_show all\n";
        text += "morvane_fk_step=0\nfi\n";
    } else if (keys) {
        // The foreign keys: each added unchecked, one after another (adding
        // one locks both its tables for a moment), then the checks, each on
        // the lane of the table that holds the key, beside the index builds
        // put off above. A check locks its own table against index builds,
        // so a table's own indexes come before it, and only the table it
        // refers to builds its indexes beside it. A key that could not be
        // split is added and checked at once, as before.
        text += "if test $morvane_fk_step -eq 1; then\necho Creating the foreign keys of the tables\n\n";
        for (const ParallelTable& table : tables)
            if (table.foreignKeys)
                text += Printf("%s%s %s 2>&1\n", VQIMLA_SCRIPT_CALL, table.script.c_str(),
                               table.checksApart ? "fk_add" : "fk");
        bool lanes = deferred;
        for (const ParallelTable& table : tables)
            lanes = lanes || table.checksApart;
        if (lanes) {
            text += Printf("echo Checking the foreign keys beside the remaining indexes, up to %zu at a time\n\n",
                           tablesAtOnce);
            for (const ParallelTable* table : largestFirst) {
                if (table->checksApart && table->indexesAfterKeys)
                    text += Printf("morvane_load %s $morvane_later_words fk_check\n", table->script.c_str());
                else if (table->checksApart)
                    text += Printf("morvane_load %s fk_check\n", table->script.c_str());
                else if (table->indexesAfterKeys)
                    text += Printf("test -z \"$morvane_later_words\" || morvane_load %s $morvane_later_words\n",
                                   table->script.c_str());
            }
            text += "morvane_show all\n";
        }
        text += "morvane_fk_step=0\nfi\n";
    }
    text += "unset MORVANE_SLOTS MORVANE_SLOT_COUNT MORVANE_WAKE\ntrap - USR1\nrm -rf -- \"$morvane_dir\"\n"
            "trap - EXIT\nfi\n";
    return text;
}

} // namespace

void Morvane::WriteCalledFunctionsSection(const VQDBObjectInfoList& functions, const char* callers,
                                          Vqe::U8CString& text, const char* extension, const char* prefix,
                                          const char* afterLine, const char* separator, const char* commentMark)
{
    WriteBLObjectsStartLabel(text, VQDB_DBO_FUNCTION);
    text += Printf("echo Importing the functions that %s call, %zu function%s\n\n", callers, functions.size(),
                   functions.size() == 1 ? "" : "s").c_str();
    WriteObjectsImportInitializationShellSection(functions, text, extension, prefix, afterLine, separator,
                                                 commentMark);
    WriteBLObjectsFinishLabel(text, VQDB_DBO_FUNCTION);
    for (const auto& function : functions)
        CVQDBOptionWrapper::SetParam<bool>(function, "TABLE_REF_FUNCTIONS", true);
}

void Morvane::WriteObjectsImportInitializationShellSection(const VQDBObjectInfoList& objects, Vqe::U8CString& text,
                                                           const char* extension, const char* prefix,
                                                           const char* afterLine, const char* separator,
                                                           const char* commentMark)
{
    const DDL::ScriptDialect& dialect =
        std::string(extension) == ".sh" ? DDL::ScriptDialect::Shell() : DDL::ScriptDialect::Cmd();
    std::string out;
    for (const auto& object : objects) {
        const std::string ddlFile = ObjectText(object, "DDLFile");
        CLogWrapper::WriteTraceF("\nINFO param %s (value: %s)", "DDLFile", ddlFile.c_str());
        if (ddlFile.empty() || !ConvertStatusOkP(object))
            continue;
        std::string script = ddlFile;
        for (std::size_t at = script.find(".sql"); at != std::string::npos; at = script.find(".sql", at + 1))
            script.replace(at, 4, extension);
        script = Vqe::Path::GetFileName(Vqe::U8CString(script), false).c_str();
        out += Printf("%s%s\n", prefix, dialect.CallWord(script).c_str());
        if (afterLine && *afterLine)
            out += Printf("%s\n", afterLine);
    }
    if (!objects.empty())
        out += Printf("\n%s%s\n", commentMark, separator);
    text += out.c_str();
}

void Morvane::CreateGeneralShellScript()
{
    const DB_VERSION_INFO target = GetOutTargetDB();
    if (VQDB::NamesHelper::getInstance().isApp(target.dbmsType))
        return;
    const std::string name = GetGeneralCmdFile();
    const std::string path = Vqe::CreatePath(GetDirExportFiles(), name.c_str()).str();
    CLogWrapper::WriteLog(("\nCreating general shell script (" + name + ").").c_str());

    const DDL::ScriptDialect& sh = DDL::ScriptDialect::Shell();
    const char* sep = kShellSeparator;
    std::string out = Printf("#!%s\n%s", GetUnixShellLocation(), DDL::kOwnersAloneUmask);
    // Files of SQL of which no script converted (each failed, or none was
    // read) leave the import nothing to run: a general script without a
    // part would end cleanly and tell the launcher an import was made. This
    // one ends failing with the reason, and stands in the place of a
    // script an earlier run left here.
    if (ScriptFilesImportNothing()) {
        out += "echo 'Error: nothing to import: no script of the conversion converted (its log, morvane.log, names "
               "the scripts and the reasons)' >&2\nexit 1\n";
        if (!WriteGeneralScript(*this, path, out, true, "Creating general shell script")) {
            m_importScriptFailed = true;
            return;
        }
        CLogWrapper::WriteLogF("\nGeneral shell script (%s) created: it refuses the import, since no script of the "
                               "run converted.",
                               name.c_str());
        return;
    }
    if (GetGenerateVersionTimestamp())
        out += sh.GeneratedBy(GetSignVerInfo().c_str(), GetEndTime());
    out += "echo Importing database objects to " + sh.EchoWord(GetOutTargetDBStr().c_str()) + "\n\n";
    std::shared_ptr<ITablesExporter> tables = GetTablesExporter();
    out += GeneralScriptUsage(sh, DDL::CommentText(name), GetNoDDL(), m_totalTabCount, GetImportOrder());
    out += sh.Rule() + "\n\n";
    out += ArgumentBlock();
    out += Printf("\n%s\n\n", sep);

    // The password file is sourced before anything below connects to the
    // target (the initialization objects already do).
    const PasswordTarget password = FindPasswordTarget(target);
    if (target.dbmsType == VQDB_DB_POSTGRESQL && password.section &&
        !GetTargetServerName(password.section).IsEmpty())
        out += DirectPsql() + "\n" + sep + "\n\n";
    // Their password step shows no client output either.
    const bool psqlFamilyQuiet = target.dbmsType == VQDB_DB_VPOSTGRES || target.dbmsType == VQDB_DB_GREENPLUM ||
                                 target.dbmsType == VQDB_DB_ENTERPRISEDB;
    if (PasswordStepWanted(*this, password, true)) {
        out += "echo Specifies Password\n\n";
        out += Printf("%s%s%s\n\n", VQIMLA_SCRIPT_CALL, sh.CallWord("password_info.sh").c_str(),
                      psqlFamilyQuiet ? "" : " 2>&1");
        out += Printf("%s\n", sep);
    }

    // Before the first step that imports anything, the language's and the
    // initialization objects' included.
    out += FreshPlacesChecks(*this);

    Vqe::U8CString text(out.c_str());
    const VQDBObjectInfoList initial = InitializationObjects(*this);
    if (!initial.empty()) {
        text += "echo Import initialization\n";
        WriteObjectsImportInitializationShellSection(initial, text, ".sh", VQIMLA_SCRIPT_CALL, "", sep, "#");
    }

    std::shared_ptr<IVQDBDatabaseSession> session = GetDatabaseSession();

    // PostgreSQL into PostgreSQL, the functions a domain's CHECK or
    // DEFAULT calls, before the types and domains; those a table's DEFAULT
    // or CHECK or a view's text calls, before the tables (their section
    // leaves them out then).
    VQDBObjectInfoList calledFirst, calledByTypes;
    for (const auto& function : GetOutObjects(VQDB_DBO_FUNCTION))
        if (ObjectText(function, "CalledBeforeTypes") == "1")
            calledByTypes.push_back(function);
        else if (ObjectText(function, "CalledBeforeTables") == "1")
            calledFirst.push_back(function);
    // They come after the language step, before the types step that
    // makes the domains.
    const auto writeCalledByTypes = [&]() {
        if (calledByTypes.empty())
            return;
        WriteCalledFunctionsSection(calledByTypes, "domains", text, ".sh", VQIMLA_SCRIPT_CALL, "", sep, "#");
        calledByTypes.clear();
    };
    for (const TargetStep& step : PsqlFamilyTargetSteps(*this, sh)) {
        if (step.script == "create_types")
            writeCalledByTypes();
        text += Printf("%s%s%s%s\n%s\n", step.echo, VQIMLA_SCRIPT_CALL, sh.CallWord(step.script + ".sh").c_str(),
                       step.clientOutput ? " 2>&1" : "", step.ruleAfter ? (std::string(sep) + "\n").c_str() : "")
                    .c_str();
    }
    writeCalledByTypes();

    WriteObjectTypeSections(
        *this, [&](int type) { WriteTypeSection(*this, type, text, ".sh", VQIMLA_SCRIPT_CALL, "", sep, "#"); });

    if (!calledFirst.empty())
        WriteCalledFunctionsSection(calledFirst, "tables and views", text, ".sh", VQIMLA_SCRIPT_CALL, "", sep, "#");

    if (m_totalTabCount != 0) {
        std::string block = "\nif test $import_table -eq 1; then\n";
        const std::uint64_t exported = tables ? tables->GetTotalTabExported() : 0;
        const bool one = exported == 1;
        block += Printf("echo Importing tables%s \\(%zd table%s\\)\n\n",
                        GetNoDDL() || one ? "" : " ordered by referential constraints",
                        static_cast<ssize_t>(exported), one ? "" : "s");
        const ITablesExporter::TableList noTables;
        const ITablesExporter::TableList& list = tables ? tables->GetTableLists() : noTables;
        // Every foreign key of the run after every table with its keys: a
        // key that refers to its own table or closes a cycle of tables
        // needs no order of the tables then.
        std::string keys;
        for (const std::string& script : ForeignKeyTableScripts(*this, list, false))
            keys += Printf("%s%s fk 2>&1\n", VQIMLA_SCRIPT_CALL, sh.CallWord(script + ".sh").c_str());
        if (!keys.empty()) {
            std::string words;
            for (const char* word : ForeignKeyWords(GetImportOrder()))
                words += std::string(words.empty() ? "" : "|") + word;
            block += "morvane_fk_step=0\nfor var in $table_import_arg\ndo\n"
                     "    case \"$var\" in\n        " + words + ") morvane_fk_step=1 ;;\n    esac\ndone\n";
        }
        const bool mariaDb = target.dbmsType == VQDB_DB_MySQL && target.dbmsSubType == VQDB_MySQL_FOR_MariaDB;
        std::vector<ParallelTable> loads;
        for (const auto& table : list) {
            if (!ConvertStatusOkP(table))
                continue;
            ParallelTable load;
            load.script = sh.CallWord(TableScriptName(*this, table) + ".sh");
            int foreignKeys = 0, checks = 0, indexes = 0;
            CVQDBOptionWrapper::GetParam<int>(table, "ForeignKeyScript", foreignKeys);
            CVQDBOptionWrapper::GetParam<int>(table, "ForeignKeyCheckScript", checks);
            CVQDBOptionWrapper::GetParam<int>(table, "IndexesApartFromKeys", indexes);
            CVQDBOptionWrapper::GetParam<std::int64_t>(table, "DataBytes", load.bytes);
            std::uint64_t rows = 0;
            CVQDBOptionWrapper::GetParam<std::uint64_t>(table, "RowsCount", rows);
            load.weight = LoadWeight(load.bytes, rows);
            int keyParts = 0;
            CVQDBOptionWrapper::GetParam<int>(table, "ForeignKeyPartsScript", keyParts);
            load.foreignKeys = !keys.empty() && foreignKeys == 1 && !GetNoDDL();
            load.checksApart = load.foreignKeys && checks == 1;
            load.keyCheckParts = load.foreignKeys && keyParts == 1;
            // An index may be what another table's key refers to: such a
            // table's indexes come before the keys.
            load.indexesAfterKeys = !keys.empty() && indexes == 1 && ReferredToByAnotherTable(*this, list, table) &&
                                    !ReferredToThroughAnIndex(*this, list, table,
                                                              mariaDb ? KeyIndexNeed::AnyLeadingWithTheColumns
                                                                      : KeyIndexNeed::UniqueOfTheColumns);
            loads.push_back(load);
        }
        std::string serial;
        for (const ParallelTable& load : loads)
            serial += Printf("%s%s $table_import_arg 2>&1\n", VQIMLA_SCRIPT_CALL, load.script.c_str());
        const unsigned jobs = CTablesExporterMulti::DownloadThreads(session);
        if (ParallelTableLoadFits(*this, target, loads.size(), jobs))
            block += ParallelTableLoad(loads, serial, jobs, mariaDb,
                                       mariaDb || target.dbmsType == VQDB_DB_POSTGRESQL ? DDL::kMostPieces : 0);
        else
            block += serial;
        if (!keys.empty())
            block += "if test $morvane_fk_step -eq 1; then\n"
                     "echo Creating the foreign keys of the tables\n\n" + keys + "fi\n";
        block += "\nfi\n";
        block += Printf("\n#%s\n", sep);
        text += block.c_str();
    }

    WriteObjectsShellSectionAll(text, ".sh", VQIMLA_SCRIPT_CALL, "", sep, "#");
    for (const TargetStep& step : PsqlFamilyClosingSteps(*this, sh)) {
        const std::string call = Printf("%s%s%s%s\n%s\n", step.echo, VQIMLA_SCRIPT_CALL,
                                        sh.CallWord(step.script + ".sh").c_str(), step.clientOutput ? " 2>&1" : "",
                                        step.ruleAfter ? (std::string(sep) + "\n").c_str() : "");
        // A table's properties wait for a run that makes its tables whole,
        // keys, checks and indexes with them (all, ddl): a run of the
        // tables alone in the Fast order makes neither the check nor the
        // index a property's statement alters.
        if (step.kind.empty())
            text += call.c_str();
        else if (step.kind == "table")
            text += ("case \" $table_import_arg \" in\n    *\" all \"*|*\" ddl \"*)\n" + call + ";;\nesac\n").c_str();
        else
            text += ("if test $import_" + step.kind + " -eq 1; then\n" + call + "fi\n").c_str();
    }
    text += Printf(VQIMLA_IMPORT_SCRIPT_FINISH_FORMAT_STR, sh.EchoWord(name).c_str()).c_str();
    // A file of SQL refused whole (a --tab data file of a form the run does
    // not read, rows of tables no file creates, ...) left its statements
    // and rows out while the rest imported: the import names each and ends
    // failing, so that neither VQImLA nor a run by hand reports success.
    std::string refused;
    if (const std::shared_ptr<ReportManager> reports = ReportManager::GetObj())
        for (const std::shared_ptr<IVQDBObjectInfo>& object : reports->GetFailedObjects()) {
            const std::string why = object ? ObjectText(object, "SourceFileError") : std::string();
            if (!why.empty())
                refused += "echo " + sh.EchoWord("Error: not imported: " + why) + " >&2\n";
        }
    if (!refused.empty())
        text += (refused + "exit 1\n").c_str();

    if (!WriteGeneralScript(*this, path, Vqe::UTF8ToSystem(text).str(), true, "Creating general shell script")) {
        m_importScriptFailed = true;
        return;
    }
    CLogWrapper::WriteLogF("\nGeneral shell script (%s) successfully created.", name.c_str());
}
