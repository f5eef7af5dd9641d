#!/bin/bash
# Time and peak memory of scripts of many short statements as their size
# grows, converted as a user converts a file of SQL (not run in CI), beside
# psql loading the same file into a throwaway PostgreSQL server:
#  - a pg_dump --inserts of three tables (one INSERT a row, a function the
#    grammar does not know, as sample databases hold) into MariaDB, of
#    SIZES_MB (1, 5 and 20 by default), and the real pg_dump --inserts of
#    the database psql loads it into;
#  - one CREATE TABLE and COUNTS statements
#    "SELECT a, b FROM t WHERE a = i AND (b < 2 OR c > 'x');" (2,000, 20,000
#    and 40,000 by default), MySQL into PostgreSQL;
#  - COUNTS statements of each other kind and dump form (KINDS, every one by
#    default): MySQL CREATE TABLEs with keys into PostgreSQL, MySQL views
#    into PostgreSQL, MySQL procedures and triggers into MariaDB,
#    PostgreSQL CREATE TABLEs and views into MySQL, mariadb-dump's form with
#    views (their stand-in tables) and procedures into PostgreSQL and into
#    MariaDB, sqlite3's .dump into PostgreSQL, MySQL INSERTs of one row
#    each into PostgreSQL, MySQL CREATE TABLEs each followed by an ALTER
#    TABLE ... ADD COLUMN (flagged for manual work) into PostgreSQL, MySQL
#    tables with rows of which every tenth is dropped and created again
#    with other columns into PostgreSQL, MySQL tables of 160 columns and
#    then one INSERT into each (a batch of the INSERTs names many tables of
#    earlier batches) into PostgreSQL, and the real pg_dump, plain and --inserts, of a
#    database with functions, a trigger every fifth table and a view every
#    tenth (loaded into the throwaway server by psql), into PostgreSQL and
#    into MariaDB, the plain pg_dump of a database whose views call its
#    aggregate and of one whose triggers call its functions, each into
#    PostgreSQL and into MariaDB, and pg_dump's form of a database of
#    functions into MySQL, mariadb-dump's form of tables with a trigger
#    each between the SETs of sql_mode it writes around every trigger into
#    PostgreSQL, and pg_dump's form before PostgreSQL 10 of tables of two
#    schemas, a SET search_path at each change, into MySQL,
#    mariadb-dump's form of tables whose rows of every tenth hold MySQL's \0
#    (a value PostgreSQL cannot hold) into PostgreSQL, mysqldump's
#    form of tables whose index names repeat (on other tables, as a name
#    the rules make, again after a DROP INDEX) into PostgreSQL, and a
#    PostgreSQL script of four tables each filled by one COPY ... FROM
#    stdin with options (COUNTS its rows), into PostgreSQL and into
#    MariaDB: CSV by the bracketed list (FORMAT csv, DELIMITER, NULL), CSV
#    by the old words (WITH DELIMITER AS ... NULL AS ... CSV), the text
#    form by the old words, FREEZE with ENCODING (into PostgreSQL; into
#    MariaDB the rules flag ENCODING) and CSV with a HEADER, their values
#    holding the delimiter, quotes, the NULL string and line breaks inside
#    quotes, and mariadb-dump --databases' form of many databases (one for
#    some 25 statements, each created and used, its tables, its USE again
#    before its view, which reads the next database's table) into
#    PostgreSQL, a SQLite script of tables with named foreign keys and at its end an ALTER
#    TABLE adding a key to each (by its schema's name, every tenth under
#    a name the rules would make) into PostgreSQL and into MariaDB, and
#    the real pg_dump of an application's schema whose tables name two or
#    three others each by a foreign key (every key an ALTER TABLE at the
#    dump's end) into PostgreSQL and into MariaDB, and the real pg_dump of
#    a database of a schema a tenant, each of one table, into PostgreSQL
#    (psql runs only the PostgreSQL ones);
#  - each kind and form above at about BPB_MB megabytes (1 by default; empty
#    for none), whose bytes of memory per byte the table's B/B gives.
# The files come from bench/script_growth_gen.py (the same bytes on every
# run). Prints per case the seconds and peak resident memory (GNU time) of
# the conversion, the bytes of memory per byte of script, psql's seconds,
# and per kind the growth of time and memory from the smallest case to the
# largest (linear time is their ratio; flat memory is 1).
#
#   bench/script-growth.sh
#   SIZES_MB="1 5" COUNTS="2000 20000" bench/script-growth.sh
#   SIZES_MB= bench/script-growth.sh             # the SELECT files alone
#   SIZES_MB= KINDS="mysql-tables mariadb-dump" COUNTS="2000 40000" bench/script-growth.sh
#   SIZES_MB= COUNTS= KINDS="pg-dump-mariadb" BPB_MB=1 bench/script-growth.sh
#   BIN=<release>/bin BEFORE=<an earlier build's bin> bench/script-growth.sh
#
# BEFORE adds the conversion by an earlier build beside each case (a case
# it would take longer than BEFORE_LIMIT seconds, 300 by default, for is
# cut there and shown as more than that), and whether the two converted
# scripts are the same bytes (same), differ (DIFF) or one is missing (-). Without BIN it builds an
# optimised tree of its own in build/bench. A case that the machine's free
# memory may not hold is skipped. Exits non-zero when a conversion wrote no
# script or psql failed; no time or memory figure is checked.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
sizes=${SIZES_MB-1 5 20}
counts=${COUNTS-2000 20000 40000}
kinds=${KINDS-mysql-tables mysql-views mysql-routines pg-tables mariadb-dump mariadb-dump-mariadb sqlite-dump mysql-inserts mysql-alters mysql-twice mysql-schema-rows pg-dump-pg pg-dump-mariadb pg-dump-aggregate-pg pg-dump-aggregate-mariadb pg-dump-triggers-pg pg-dump-triggers-mariadb pg-dump-inserts-pg pg-dump-inserts-mariadb pg-functions mariadb-dump-triggers pg-dump-paths mariadb-dump-nul mysql-index-names pg-routine-script-pg pg-routine-script-mariadb pg-copy-csv-pg pg-copy-csv-mariadb pg-copy-old-csv-pg pg-copy-old-csv-mariadb pg-copy-text-pg pg-copy-text-mariadb pg-copy-freeze-pg pg-copy-header-pg pg-copy-header-mariadb mariadb-dump-databases sqlite-keys-pg sqlite-keys-mariadb pg-dump-keys-pg pg-dump-keys-mariadb pg-dump-tenants-pg}
bpb=${BPB_MB-1}
limit=${BEFORE_LIMIT:-300}
fail() { echo "bench/script-growth.sh: $*" >&2; exit 1; }
[ -x /usr/bin/time ] || fail "GNU time (/usr/bin/time) is needed"
command -v psql >/dev/null || fail "psql is missing (run scripts/install-deps.sh)"

if [ -n "${BIN:-}" ]; then
    # The conversions run in the work folder: a relative BIN is made whole.
    bin=$(cd "$BIN" && pwd)
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=OFF >/dev/null
    cmake --build "$build" --target Morvane VQDBOdbc VQDBSQLConverter VQParser VQDBSQLTranslator VQXSLTWrapper \
        VQDataProcessor ShippedGrammars ShippedRules --parallel "${JOBS:-3}" >/dev/null
    bin="$build/bin"
fi
[ -x "$bin/Morvane" ] || fail "no $bin/Morvane"
[ -z "${BEFORE:-}" ] || [ -x "$BEFORE/Morvane" ] || fail "no $BEFORE/Morvane"
[ -z "${BEFORE:-}" ] || BEFORE=$(cd "$BEFORE" && pwd)

# shellcheck source=bench/throwaway-servers.sh
. "$root/bench/throwaway-servers.sh"
bench_work morvane-growth-bench
port=$(free_port)
# pg_dump takes a lock of every table in one transaction.
start_pg "$work/pg" "$port" max_locks_per_transaction=1024
pq() { PGOPTIONS='-c client_min_messages=warning' psql -X -q -h "$work/pg" -p "$port" -U postgres "$@"; }
wait_pg "$work/pg" "$port"

failed=0
# Whether report keeps a case's figures for the growth of its kind.
record=1
# convert BIN FILE SOURCE TARGET [LIMIT [KEEP]]: "seconds peak_kb", or "> LIMIT -" when cut;
# the converted script is kept as KEEP.
convert() {
    local program=$1 file=$2 source=$3 target=$4 cut=${5:-0} keep=${6:-} out
    out=$(mktemp -d "$work/out-XXXXXX")
    local run=("$program/Morvane" "/SOURCE=$source" "/TARGET=$target" "/F=$file" "/DIR=$out/")
    [ "$cut" -gt 0 ] && run=(timeout "$cut" "${run[@]}")
    local status=0
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$out.time" "${run[@]}" >"$out.txt" 2>&1) || status=$?
    if [ "$cut" -gt 0 ] && [ "$status" -eq 124 ]; then
        echo ">$cut -"
    elif ! find "$out" -name "$(basename "$file")" -size +0 | grep -q .; then
        echo "bench/script-growth.sh: $source to $target of $(basename "$file"): no converted script" >&2
        tail -n 5 "$out.txt" >&2
        echo "- -"
        return 1
    else
        # Kept before the figures are given: the caller reads them as the
        # sign that the conversion is done.
        [ -z "$keep" ] || find "$out" -name "$(basename "$file")" -size +0 -exec mv {} "$keep" \; -quit
        tail -n 1 "$out.time"
    fi
    rm -rf "$out"
}
# psql FILE: seconds of psql running it into a database of its own.
peer() {
    local file=$1 db
    db=bench_$RANDOM$RANDOM
    pq -c "CREATE DATABASE $db" >/dev/null
    local start end
    start=$(date +%s.%N)
    pq -d "$db" -v ON_ERROR_STOP=0 -f "$file" >/dev/null 2>"$work/psql.err" || failed=1
    end=$(date +%s.%N)
    pq -c "DROP DATABASE $db" >/dev/null
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }'
}

printf '%-26s %9s %10s %9s %9s %6s %11s %11s %5s %8s\n' case size bytes seconds peak_MB B/B before_s before_MB equal psql_s
report() {
    local kind=$1 size=$2 file=$3 source=$4 target=$5 seconds peak before_s before_kb bytes
    bytes=$(stat -c %s "$file")
    # A whole-script conversion has taken up to some 430 bytes a byte.
    if [ $((bytes * 450 / 1024)) -gt "$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)" ]; then
        echo "$kind $size: skipped: not enough free memory" >&2
        return 0
    fi
    rm -f "$work/now.sql" "$work/before.sql"
    read -r seconds peak < <(convert "$bin" "$file" "$source" "$target" 0 "$work/now.sql") || failed=1
    before_s=- before_kb=- equal=-
    if [ -n "${BEFORE:-}" ]; then
        read -r before_s before_kb < <(convert "$BEFORE" "$file" "$source" "$target" "$limit" "$work/before.sql") || failed=1
        if [ -f "$work/now.sql" ] && [ -f "$work/before.sql" ]; then
            if cmp -s "$work/now.sql" "$work/before.sql"; then equal=same; else equal=DIFF; fi
        fi
    fi
    # A caller that checks the converted script keeps it (KEEP_CONVERTED names where).
    [ -z "${KEEP_CONVERTED:-}" ] || [ ! -f "$work/now.sql" ] || mv "$work/now.sql" "$KEEP_CONVERTED"
    rm -f "$work/now.sql" "$work/before.sql"
    local psql_s=-
    [ "$source" = PostgreSQL ] && psql_s=$(peer "$file")
    awk -v c="$kind" -v n="$size" -v size="$bytes" -v s="$seconds" -v k="$peak" -v bs="$before_s" -v bk="$before_kb" \
        -v p="$psql_s" -v e="$equal" 'BEGIN {
            bm = (bk == "-" ? "-" : sprintf("%.0f", bk / 1024))
            printf "%-26s %9s %10d %9.1f %9.0f %6.0f %11s %11s %5s %8s\n", c, n, size, s, k / 1024, k * 1024 / size, bs, bm, e, p }'
    [ "$record" -eq 0 ] || echo "${kind// /_} $size $seconds $peak" >>"$work/figures"
}

# real_dump FILE OUT [OPTION]: the real pg_dump (--inserts unless OPTION is
# given; "plain" for none) of a database FILE was loaded into.
real_dump() {
    local file=$1 out=$2 option=${3:---inserts} db
    [ "$option" = plain ] && option=
    db=bench_$RANDOM$RANDOM
    pq -c "CREATE DATABASE $db" >/dev/null
    local status=0
    pq -d "$db" -v ON_ERROR_STOP=1 -f "$file" >/dev/null 2>"$work/load.err" &&
        "$pg_bin/pg_dump" -h "$work/pg" -p "$port" -U postgres ${option:+"$option"} -f "$out" "$db" 2>"$work/dump.err" || status=1
    pq -c "DROP DATABASE $db" >/dev/null
    [ "$status" -eq 0 ] || echo "bench/script-growth.sh: pg_dump of $(basename "$file") failed: $(cat "$work/load.err" "$work/dump.err")" >&2
    return "$status"
}

for mb in $sizes; do
    file="$work/dump-${mb}mb.sql"
    python3 "$root/bench/script_growth_gen.py" inserts $((mb * 1024 * 1024)) "$file" >/dev/null
    report "pg-inserts>MariaDB" "${mb}MB" "$file" PostgreSQL MariaDB
    # The same database as pg_dump itself writes it.
    real="$work/pg_dump-${mb}mb.sql"
    if real_dump "$file" "$real"; then
        report "pg_dump>MariaDB" "${mb}MB" "$real" PostgreSQL MariaDB
    else
        failed=1
    fi
    rm -f "$real"
done
for count in $counts; do
    file="$work/selects-$count.sql"
    python3 "$root/bench/script_growth_gen.py" selects "$count" "$file" >/dev/null
    report "selects MySQL>PG" "$count" "$file" MySQL PostgreSQL
    rm -f "$file"
done
# kind_of KIND: label, generator, source and target of a kind, and the
# pg_dump option of a dump form ("" for a generated file).
kind_of() {
    generator=$1 dump=""
    case $1 in
    mysql-tables) label="tables MySQL>PG" source=MySQL target=PostgreSQL ;;
    mysql-views) label="views MySQL>PG" source=MySQL target=PostgreSQL ;;
    mysql-routines) label="routines MySQL>MariaDB" source=MySQL target=MariaDB ;;
    pg-tables) label="tables+views PG>MySQL" source=PostgreSQL target=MySQL ;;
    mariadb-dump) label="mariadb-dump>PG" source=MySQL target=PostgreSQL ;;
    mariadb-dump-mariadb) label="mariadb-dump>MariaDB" source=MySQL target=MariaDB generator=mariadb-dump ;;
    sqlite-dump) label="sqlite3 .dump>PG" source=SQLite target=PostgreSQL ;;
    mysql-inserts) label="INSERTs MySQL>PG" source=MySQL target=PostgreSQL ;;
    mysql-alters) label="ALTERs MySQL>PG" source=MySQL target=PostgreSQL ;;
    mysql-twice) label="tables twice MySQL>PG" source=MySQL target=PostgreSQL ;;
    mysql-schema-rows) label="schema, rows MySQL>PG" source=MySQL target=PostgreSQL generator=mysql-schema-then-rows ;;
    pg-dump-pg) label="pg_dump plain>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-plain dump=plain ;;
    pg-dump-mariadb) label="pg_dump plain>MariaDB" source=PostgreSQL target=MariaDB generator=pg-database-plain dump=plain ;;
    pg-dump-inserts-pg) label="pg_dump --inserts>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-inserts dump=--inserts ;;
    pg-dump-inserts-mariadb) label="pg_dump --inserts>MariaDB" source=PostgreSQL target=MariaDB generator=pg-database-inserts dump=--inserts ;;
    pg-dump-aggregate-pg) label="pg_dump aggregate>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-aggregate dump=plain ;;
    pg-dump-aggregate-mariadb) label="pg_dump aggregate>MariaDB" source=PostgreSQL target=MariaDB generator=pg-database-aggregate dump=plain ;;
    pg-dump-triggers-pg) label="pg_dump triggers>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-triggers dump=plain ;;
    pg-dump-triggers-mariadb) label="pg_dump triggers>MariaDB" source=PostgreSQL target=MariaDB generator=pg-database-triggers dump=plain ;;
    pg-functions) label="pg functions>MySQL" source=PostgreSQL target=MySQL ;;
    mariadb-dump-triggers) label="mariadb-dump triggers>PG" source=MySQL target=PostgreSQL ;;
    pg-dump-paths) label="pg_dump search_paths>MySQL" source=PostgreSQL target=MySQL ;;
    mariadb-dump-nul) label="mariadb-dump NUL>PG" source=MySQL target=PostgreSQL ;;
    mysql-index-names) label="index names repeat MySQL>PG" source=MySQL target=PostgreSQL ;;
    pg-routine-script-pg) label="routine forms script>PG" source=PostgreSQL target=PostgreSQL generator=pg-routine-script ;;
    pg-routine-script-mariadb) label="routine forms script>MariaDB" source=PostgreSQL target=MariaDB generator=pg-routine-script ;;
    pg-copy-csv-pg) label="COPY csv options>PG" source=PostgreSQL target=PostgreSQL generator=pg-copy-csv ;;
    pg-copy-csv-mariadb) label="COPY csv options>MariaDB" source=PostgreSQL target=MariaDB generator=pg-copy-csv ;;
    pg-copy-old-csv-pg) label="COPY WITH CSV>PG" source=PostgreSQL target=PostgreSQL generator=pg-copy-old-csv ;;
    pg-copy-old-csv-mariadb) label="COPY WITH CSV>MariaDB" source=PostgreSQL target=MariaDB generator=pg-copy-old-csv ;;
    pg-copy-text-pg) label="COPY DELIMITER AS>PG" source=PostgreSQL target=PostgreSQL generator=pg-copy-text ;;
    pg-copy-text-mariadb) label="COPY DELIMITER AS>MariaDB" source=PostgreSQL target=MariaDB generator=pg-copy-text ;;
    pg-copy-freeze-pg) label="COPY FREEZE ENCODING>PG" source=PostgreSQL target=PostgreSQL generator=pg-copy-freeze ;;
    pg-copy-header-pg) label="COPY csv HEADER>PG" source=PostgreSQL target=PostgreSQL generator=pg-copy-header ;;
    pg-copy-header-mariadb) label="COPY csv HEADER>MariaDB" source=PostgreSQL target=MariaDB generator=pg-copy-header ;;
    mariadb-dump-databases) label="mariadb-dump databases>PG" source=MySQL target=PostgreSQL ;;
    sqlite-keys-pg) label="SQLite altered keys>PG" source=SQLite target=PostgreSQL generator=sqlite-altered-keys ;;
    sqlite-keys-mariadb) label="SQLite altered keys>MariaDB" source=SQLite target=MariaDB generator=sqlite-altered-keys ;;
    pg-dump-keys-pg) label="pg_dump of keys>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-keys dump=plain ;;
    pg-dump-keys-mariadb) label="pg_dump of keys>MariaDB" source=PostgreSQL target=MariaDB generator=pg-database-keys dump=plain ;;
    pg-dump-tenants-pg) label="pg_dump of tenants>PG" source=PostgreSQL target=PostgreSQL generator=pg-database-tenants dump=plain ;;
    *) fail "unknown kind $1" ;;
    esac
}
# make_case COUNT FILE: the file of a kind (kind_of first) of COUNT
# statements; false when its pg_dump failed.
make_case() {
    local count=$1 file=$2
    if [ -z "$dump" ]; then
        python3 "$root/bench/script_growth_gen.py" "$generator" "$count" "$file" >/dev/null
        return 0
    fi
    python3 "$root/bench/script_growth_gen.py" "$generator" "$count" "$work/database.sql" >/dev/null
    local status=0
    real_dump "$work/database.sql" "$file" "$dump" || status=1
    rm -f "$work/database.sql"
    return "$status"
}
for kind in $kinds; do
    kind_of "$kind"
    for count in $counts; do
        file="$work/$kind-$count.sql"
        if make_case "$count" "$file"; then
            report "$label" "$count" "$file" "$source" "$target"
        else
            failed=1
        fi
        rm -f "$file"
    done
done
# Each kind at about BPB_MB megabytes: the count scaled from the bytes of
# 2,000 statements.
if [ -n "$bpb" ]; then
    record=0
    for kind in $kinds; do
        kind_of "$kind"
        file="$work/$kind-sized.sql"
        make_case 2000 "$file" || { failed=1; continue; }
        count=$(awk -v b="$(stat -c %s "$file")" -v mb="$bpb" 'BEGIN { printf "%d", 2000 * mb * 1048576 / b + 0.5 }')
        if make_case "$count" "$file"; then
            report "$label" "${bpb}MB" "$file" "$source" "$target"
        else
            failed=1
        fi
        rm -f "$file"
    done
fi
# --- pg_dump of Firebird's EMPLOYEE sample ---------------------------------------
# SAMPLE_FORMS (every one by default; empty for none): the real pg_dump,
# plain and --inserts, of a PostgreSQL database that bench/employee_sample.py
# makes from Firebird's public EMPLOYEE sample (its domains, generators as
# sequences, tables, view, grants, rows and updates; its triggers and
# procedures translated into PL/pgSQL), converted into PostgreSQL and into
# MariaDB. The sample comes at bench time from Debian's package
# firebird3.0-examples (apt-get download; nothing is installed). Its rows
# are repeated with fresh keys: COUNTS gives the statements of the
# database's --inserts dump, and the plain dump of each count is of the same
# database (its rows in COPY); BPB_MB sizes each form's own dump. Every
# converted script is loaded by its target's client into an empty database
# (psql; the mariadb client with --force and the sql_mode of the import
# script the conversion writes) and every table's and the view's rows are compared by value with
# psql's own load of the dump (bench/sample_rows.py); the statements the
# conversion flagged are listed by their first words.
sample_forms=${SAMPLE_FORMS-employee-plain-pg employee-plain-mariadb employee-inserts-pg employee-inserts-mariadb}
# sample_sql: the sample's script, unpacked from its package into the work folder.
sample_sql() {
    mkdir -p "$work/sample"
    (cd "$work/sample" && apt-get download firebird3.0-examples) >"$work/sample/apt.log" 2>&1 ||
        fail "apt-get download firebird3.0-examples failed: $(tail -n 3 "$work/sample/apt.log")"
    dpkg -x "$work"/sample/firebird3.0-examples_*.deb "$work/sample/files"
    gzip -dc "$work/sample/files/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz" \
        >"$work/sample/employee.sql" || fail "the package holds no employee.sql.gz"
}
# sample_case COUNT FILE OPTION: the pg_dump (OPTION: plain or --inserts) of
# the sample's database sized for COUNT statements of its --inserts dump.
sample_case() {
    python3 "$root/bench/employee_sample.py" "$work/sample/employee.sql" "$1" "$work/database.sql" >/dev/null
    local status=0
    real_dump "$work/database.sql" "$2" "$3" || status=1
    rm -f "$work/database.sql"
    return "$status"
}
my() { mariadb --no-defaults --batch --skip-column-names --default-character-set=utf8mb4 -uroot \
    --socket="$work/my/mysqld.sock" "$@"; }
# sample_rows FOLDER DB: each table's and view's rows of a PostgreSQL database
# as COPY writes them, and its columns' types, in FOLDER; the names on stdout.
sample_rows() {
    local folder=$1 db=$2 table
    mkdir -p "$folder"
    for table in $(pq -d "$db" -At -c "SELECT table_name FROM information_schema.tables
                                          WHERE table_schema = 'public' ORDER BY 1"); do
        pq -d "$db" -At -c "SELECT data_type FROM information_schema.columns WHERE table_schema = 'public'
                              AND table_name = '$table' ORDER BY ordinal_position" >"$folder/$table.types"
        pq -d "$db" -c "COPY (SELECT * FROM public.\"$table\") TO STDOUT" >"$folder/$table.tsv"
        echo "$table"
    done
}
# sample_loads FILE TARGET: loads the script that report kept of the dump
# FILE converted into TARGET by the target's client and compares its rows
# with psql's own load of FILE; prints what was flagged and each table's
# verdict.
sample_loads() {
    local file=$1 target=$2 converted="$work/sample-converted.sql" check="$work/sample-check" db tables table status=0
    rm -rf "$check"
    mkdir -p "$check"
    [ -f "$converted" ] || { echo "  no converted script"; return 1; }
    db=bench_$RANDOM$RANDOM
    pq -c "CREATE DATABASE ${db}_ref" >/dev/null
    pq -d "${db}_ref" -v ON_ERROR_STOP=0 -f "$file" >/dev/null 2>"$check/psql-dump.err"
    tables=$(sample_rows "$check/ref" "${db}_ref")
    if [ "$target" = PostgreSQL ]; then
        pq -c "CREATE DATABASE $db" >/dev/null
        pq -d "$db" -v ON_ERROR_STOP=0 -f "$converted" >/dev/null 2>"$check/load.err"
        sample_rows "$check/got" "$db" >/dev/null
        pq -c "DROP DATABASE $db" >/dev/null
    else
        my -e "CREATE DATABASE $db CHARACTER SET utf8mb4"
        # As the generated import script runs it.
        my --force --init-command="SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')" \
            "$db" <"$converted" >/dev/null 2>"$check/load.err" || true
        mkdir -p "$check/got"
        touch "$check/got/mariadb"
        for table in $tables; do
            local columns
            columns=$(awk 'NR > 1 { printf ", " } { printf "`%s`", $0 }' <(pq -d "${db}_ref" -At -c \
                "SELECT column_name FROM information_schema.columns WHERE table_schema = 'public'
                   AND table_name = '$table' ORDER BY ordinal_position"))
            my "$db" -e "SELECT $columns FROM \`$table\`" >"$check/got/$table.tsv" 2>>"$check/load.err" ||
                rm -f "$check/got/$table.tsv"
        done
        my -e "DROP DATABASE $db"
    fi
    pq -c "DROP DATABASE ${db}_ref" >/dev/null
    echo "  psql's own load of the dump: $(grep -c 'ERROR' "$check/psql-dump.err" || true) errors;" \
        "the converted script's load: $(grep -c 'ERROR' "$check/load.err" || true) errors:"
    grep 'ERROR' "$check/load.err" | sed -e 's/ at line [0-9]*//' -e 's/^psql:[^:]*:[0-9]*: //' | sort | uniq -c | sort -rn |
        sed 's/^/    /'
    # The flagged statements by their kind and name.
    grep -A1 -- '-- Unconverted statement (line' "$converted" | grep -v '^--$' |
        sed -e 's/.*needs manual work:.*: \(CREATE\|ALTER\|INSERT\|DROP\|COMMENT\|GRANT\)/\1/' -e '/needs manual work:$/d' \
            -e 's/^-- *//' | awk '{ name = $3; sub(/\(.*/, "", name); kind = $1 " " $2
                                 n[kind]++; if (index(names[kind], name " ") == 0) names[kind] = names[kind] name " " }
            END { for (k in n) printf "  flagged: %s %d (%s)\n", k, n[k], substr(names[k], 1, length(names[k]) - 1) }' | sort
    # shellcheck disable=SC2086 # the table names are words
    python3 "$root/bench/sample_rows.py" "$check/ref" "$check/got" $tables || status=1
    rm -rf "$check" "$converted"
    return "$status"
}
if [ -n "$sample_forms" ]; then
    sample_sql
    start_mariadb "$work/my" "$(free_port)"
    wait_mariadb "$work/my"
    # sample_form FORM: label, target and pg_dump option of a form.
    sample_form() {
        case $1 in
        employee-plain-pg) label="EMPLOYEE pg_dump>PG" target=PostgreSQL dump=plain ;;
        employee-plain-mariadb) label="EMPLOYEE pg_dump>MariaDB" target=MariaDB dump=plain ;;
        employee-inserts-pg) label="EMPLOYEE --inserts>PG" target=PostgreSQL dump=--inserts ;;
        employee-inserts-mariadb) label="EMPLOYEE --inserts>MariaDB" target=MariaDB dump=--inserts ;;
        *) fail "unknown form $1" ;;
        esac
    }
    loads="$work/sample-loads.txt"
    for form in $sample_forms; do
        sample_form "$form"
        record=1
        for count in $counts; do
            file="$work/$form-$count.sql"
            if sample_case "$count" "$file" "$dump"; then
                KEEP_CONVERTED="$work/sample-converted.sql" report "$label" "$count" "$file" PostgreSQL "$target"
                { echo "$label $count:"; sample_loads "$file" "$target"; } >>"$loads" || failed=1
            else
                failed=1
            fi
            rm -f "$file"
        done
        if [ -n "$bpb" ]; then
            record=0
            file="$work/$form-sized.sql"
            sample_case 2000 "$file" "$dump" || { failed=1; continue; }
            count=$(awk -v b="$(stat -c %s "$file")" -v mb="$bpb" 'BEGIN { printf "%d", 2000 * mb * 1048576 / b + 0.5 }')
            if sample_case "$count" "$file" "$dump"; then
                KEEP_CONVERTED="$work/sample-converted.sql" report "$label" "${bpb}MB" "$file" PostgreSQL "$target"
                { echo "$label ${bpb}MB:"; sample_loads "$file" "$target"; } >>"$loads" || failed=1
            else
                failed=1
            fi
            rm -f "$file"
        fi
    done
    echo "The converted EMPLOYEE dumps loaded, each table's rows beside psql's own load of the dump:"
    cat "$loads"
fi
# The growth of each kind from its first case to its last.
if [ -f "$work/figures" ]; then
    awk '{ if (!($1 in first)) { first[$1] = $2; fs[$1] = $3; fk[$1] = $4 } last[$1] = $2; ls[$1] = $3; lk[$1] = $4 }
        END { for (k in first) if (last[k] != first[k])
            printf "%-26s %s -> %s: time %.2fx, peak memory %.2fx\n", k, first[k], last[k],
                (fs[k] > 0 ? ls[k] / fs[k] : 0), (fk[k] > 0 ? lk[k] / fk[k] : 0) }' "$work/figures"
fi
exit "$failed"
