#!/bin/sh
# Writes to standard output the list of a target server's built-in
# functions that a converted script may call, read from the server's own
# catalogue, in the form the files beside this script hold:
#
#   generate-builtins.sh postgresql psql -h HOST -p PORT -U USER > PostgreSqlFunctions.inc
#   generate-builtins.sh mariadb mariadb --no-defaults -S SOCKET -u USER > MariaDbFunctions.inc
#
# The words after the family are the server's own client and how it
# reaches the server (no password is ever one of them: the client takes it
# from its option file or its environment). A test runs this script on the
# test servers and requires its output to be the committed file.
#
# Each name is a KNOWN line (a function a statement may call at any depth)
# or a WITHHELD one (a built-in function no converted script calls: a call
# of it is flagged even where the script creates a function of that name,
# since the server's own is found first).
#
# PostgreSQL 15: every function of pg_catalog (pg_proc), withheld:
#   - those whose EXECUTE the server does not grant to PUBLIC (its own
#     administrative functions: server files, configuration, backups,
#     replication origins, statistics resets, WAL control);
#   - large objects (lo_*, loread, lowrite), which the converter lets a
#     script call only on the large objects it makes itself;
#   - server files and directories (pg_read_*, pg_ls_*, pg_stat_file),
#     statistics resets (pg_stat_reset*);
#   - other sessions and the backend (pg_cancel_backend,
#     pg_terminate_backend, pg_notify, pg_sleep*, pg_log_backend_memory_*),
#     advisory locks (pg_advisory_*, pg_try_advisory_*);
#   - replication, WAL and backups (*replication*, pg_logical_*, pg_wal_*,
#     pg_switch_wal, pg_backup_*, pg_create_restore_point, pg_promote,
#     pg_export_snapshot), upgrades and extensions' internals
#     (binary_upgrade_*, pg_extension_config_dump, pg_nextoid,
#     pg_import_system_collations);
#   - configuration (set_config, which the converter checks itself, and
#     pg_reload_conf, pg_config, pg_control_*, pg_show_*settings*,
#     pg_hba_file_rules, pg_ident_file_mappings, pg_current_logfile,
#     pg_rotate_logfile);
#   - queries given as text (query_to_xml*, cursor_to_xml*, *_to_xml*,
#     ts_stat, ts_rewrite), the session's own query text (current_query);
#   - index maintenance (brin_summarize_*, brin_desummarize_range,
#     gin_clean_pending_list) and links to other servers (dblink*).
#
# MariaDB 10.11: the server's native functions (information_schema
# .SQL_FUNCTIONS) and the function topics of its HELP tables (categories
# named "... Functions", "Functions" and the geographic ones: a topic name
# of one word, "X Function" read as X), withheld: LOAD_FILE (a file of the
# server), SLEEP and BENCHMARK, the user-level locks (GET_LOCK,
# RELEASE_LOCK, RELEASE_ALL_LOCKS, IS_FREE_LOCK, IS_USED_LOCK), and the
# replication waits and positions (MASTER_POS_WAIT, MASTER_GTID_WAIT,
# SOURCE_POS_WAIT, BINLOG_GTID_POS, WSREP_*). A function of a library
# (CREATE FUNCTION ... SONAME, sys_exec and its like) is no built-in and so
# on neither list: it is flagged as every name the list does not hold.
set -eu

family=${1:?usage: generate-builtins.sh postgresql|mariadb CLIENT [OPTION...]}
shift
[ "$#" -gt 0 ] || { echo "generate-builtins.sh: no client given" >&2; exit 2; }

case "$family" in
postgresql)
    version=$("$@" -X -At -v ON_ERROR_STOP=1 -c "SELECT current_setting('server_version_num')::int / 10000")
    [ "$version" = 15 ] || { echo "generate-builtins.sh: the server is PostgreSQL $version, not 15" >&2; exit 1; }
    title="PostgreSQL 15"
    rows=$("$@" -X -At -F ' ' -v ON_ERROR_STOP=1 <<'SQL'
SELECT DISTINCT lower(p.proname),
       CASE WHEN (p.proacl IS NOT NULL AND NOT EXISTS (SELECT 1 FROM aclexplode(p.proacl) a WHERE a.grantee = 0))
              OR p.proname ~ '^(lo_|loread$|lowrite$|pg_read_|pg_ls_|pg_stat_file$|pg_stat_reset)'
              OR p.proname ~ '^(pg_cancel_backend|pg_terminate_backend|pg_notify|pg_sleep|pg_log_backend_memory_|pg_advisory_|pg_try_advisory_)'
              OR p.proname ~ '(replication|^pg_logical_|^pg_wal_|^pg_switch_wal$|^pg_backup_|^pg_create_restore_point$|^pg_promote$|^pg_export_snapshot$)'
              OR p.proname ~ '^(binary_upgrade_|pg_extension_config_dump$|pg_nextoid$|pg_import_system_collations$)'
              OR p.proname ~ '^(set_config|pg_reload_conf|pg_config|pg_control_|pg_show_.*settings|pg_hba_file_rules|pg_ident_file_mappings|pg_current_logfile|pg_rotate_logfile)$'
              OR p.proname ~ '(^query_to_xml|^cursor_to_xml|_to_xml|^ts_stat$|^ts_rewrite$|^current_query$)'
              OR p.proname ~ '^(brin_summarize_|brin_desummarize_range$|gin_clean_pending_list$|dblink)'
            THEN 'WITHHELD' ELSE 'KNOWN' END
FROM pg_catalog.pg_proc p
WHERE p.pronamespace = 'pg_catalog'::regnamespace
ORDER BY 1, 2
SQL
)
    ;;
mariadb)
    version=$("$@" -N -B -e "SELECT SUBSTRING_INDEX(VERSION(), '.', 2)")
    case "$version" in
    10.11*) ;;
    *) echo "generate-builtins.sh: the server is $version, not MariaDB 10.11" >&2; exit 1 ;;
    esac
    title="MariaDB 10.11"
    rows=$("$@" -N -B <<'SQL'
SELECT DISTINCT n,
       IF(n IN ('load_file', 'sleep', 'benchmark', 'get_lock', 'release_lock', 'release_all_locks', 'is_free_lock',
                'is_used_lock', 'master_pos_wait', 'master_gtid_wait', 'source_pos_wait', 'binlog_gtid_pos')
          OR n LIKE 'wsrep\_%', 'WITHHELD', 'KNOWN')
FROM (SELECT LOWER(FUNCTION) AS n FROM information_schema.SQL_FUNCTIONS
      UNION
      SELECT LOWER(REGEXP_REPLACE(REPLACE(t.name, '\\_', '_'), ' (Function|FUNCTION)$', ''))
      FROM mysql.help_topic t JOIN mysql.help_category c ON c.help_category_id = t.help_category_id
      LEFT JOIN mysql.help_category up ON up.help_category_id = c.parent_category_id
      WHERE c.name LIKE '%Functions%' OR c.name = 'Functions' OR c.name LIKE 'Geographic%'
         OR up.name LIKE 'Geographic%') AS f
WHERE n REGEXP '^[a-z_][a-z0-9_]*$'
ORDER BY 1, 2
SQL
)
    ;;
*)
    echo "generate-builtins.sh: unknown family $family (postgresql or mariadb)" >&2
    exit 2
    ;;
esac

[ -n "$rows" ] || { echo "generate-builtins.sh: the server listed no functions" >&2; exit 1; }
echo "// The built-in functions of $title that a converted script may call"
echo "// (KNOWN) and those it never calls (WITHHELD), as the server's own"
echo "// catalogue lists them. Written by generate-builtins.sh from the server;"
echo "// edit the rule there (it says which families are withheld and why),"
echo "// not this file."
printf '%s\n' "$rows" | while read -r name kind; do
    # Only names of letters, digits and underscores become lines of C++.
    case "$name" in
    *[!a-z0-9_]* | "") echo "generate-builtins.sh: a function name of another form: $name" >&2; exit 1 ;;
    esac
    printf 'MORVANE_%s("%s")\n' "$kind" "$name"
done
