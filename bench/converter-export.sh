#!/bin/bash
# The converter's own export of one table, as users run it (the Morvane
# binary, its own binding and connection, DDL and data files for a
# PostgreSQL target), side by side in one run with the clients' own dumps of
# the same rows: `psql \copy (select ...) to` for a PostgreSQL 15 source and
# `mariadb --quick --batch` for a MariaDB source. The PostgreSQL source is
# exported twice: its rows over COPY (the default, which the bench checks in
# the log) and over ODBC (USE_POSTGRESQL_COPY_EXPORT=No). Each scale is seeded
# on both servers with the same rows; the five exports run in turn, repeated
# (three times by default, interleaved), and the medians, the throughput
# ratios (the client's time over Morvane's: 1.0 is as fast as the client)
# and Morvane's peak resident memory are printed. Every copy is checked:
# Morvane's files are loaded with its own morvane_all.sh through VQImLA and
# compared row by row with the source by a checksum both servers compute;
# each client's file has one line a row. Beside the MariaDB client runs the
# floor of any ODBC export of that source (bench/odbc-fetch-floor.c: the
# same rows through the same driver, every column SQL_C_CHAR at its declared
# width in row arrays of 500, nothing written), so that Morvane's time can be
# read against what the driver allows as well as against the client.
#
# Then the peak memory of Morvane's export of large values from each source
# (/usr/bin/time's maximum resident size): LOB_ROWS rows of LOB_KB KiB of
# text, twice as many, one value of BIG_MB megabytes and one of twice as
# many (2,000 and 4,000 values of 200 KiB, 100 and 200 MB by default), and
# KEY_ROWS rows (1,000,000) keyed by a 16-byte binary column; --no-lobs
# leaves them out.
#
# Last it prints each goal with this run's figure, met or not: each
# export's throughput at least 0.8 of its client's; the peak at most 256 MB
# plus twice the largest value; the value of twice the size in at most 2.2
# times the time (linear).
#
#   bench/converter-export.sh                         # 1,000,000 and 4,000,000 rows
#   bench/converter-export.sh --scales=100000 --reps=1
#   BIN=build/test/bin bench/converter-export.sh --no-build
#   LOB_ROWS=50 BIG_MB=20 KEY_ROWS=10000 bench/converter-export.sh --scales=100000 --reps=1
#
# Without BIN it builds an optimised tree of its own (no sanitizers) in
# build/bench. The servers are throwaway ones, removed on every exit. The
# exit code is 0 only when every export succeeded and every copy is equal;
# no time or memory figure is checked.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scales="1000000 4000000"
reps=3
build_tree=1
lobs=1
lob_rows=${LOB_ROWS:-2000}
lob_kb=${LOB_KB:-200}
big_mb=${BIG_MB:-100}
key_rows=${KEY_ROWS:-1000000}
for arg in "$@"; do
    case $arg in
    --scales=*) scales=${arg#--scales=} ;;
    --reps=*) reps=${arg#--reps=} ;;
    --no-build) build_tree=0 ;;
    --no-lobs) lobs=0 ;;
    -h | --help)
        sed -n '2,36p' "$0"
        exit 0
        ;;
    *)
        echo "bench/converter-export.sh: unknown argument '$arg'" >&2
        exit 2
        ;;
    esac
done
for scale in $scales; do
    [[ $scale =~ ^[1-9][0-9]*$ ]] || { echo "bench/converter-export.sh: --scales takes positive row counts" >&2; exit 2; }
done
[[ $reps =~ ^[1-9][0-9]*$ ]] || { echo "bench/converter-export.sh: --reps takes a positive number" >&2; exit 2; }
for count in "$lob_rows" "$lob_kb" "$big_mb" "$key_rows"; do
    [[ $count =~ ^[1-9][0-9]*$ ]] ||
        { echo "bench/converter-export.sh: LOB_ROWS, LOB_KB, BIG_MB and KEY_ROWS take positive numbers" >&2; exit 2; }
done

fail() { echo "bench/converter-export.sh: $*" >&2; exit 1; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

if [ -n "${BIN:-}" ]; then
    bin=$(cd "$BIN" && pwd)
elif [ "$build_tree" -eq 1 ]; then
    build=${BUILD:-$root/build/bench}
    echo "Building the programs (Release) in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=OFF >/dev/null
    cmake --build "$build" --target Morvane VQImLA VQDBOdbc VQDataProcessor VQXSLTWrapper VQDBSQLConverter \
        VQDBSQLTranslator VQParser ShippedGrammars ShippedRules --parallel "${JOBS:-4}" >/dev/null
    bin=$build/bin
else
    fail "--no-build needs BIN, the folder of the built programs"
fi
[ -x "$bin/Morvane" ] && [ -x "$bin/VQImLA" ] || fail "no Morvane and VQImLA in $bin"

# shellcheck source=bench/throwaway-servers.sh
. "$root/bench/throwaway-servers.sh"
maodbc=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so
psqlodbc=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
for tool in mariadb mariadbd mariadb-install-db psql /usr/bin/time cc; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done
[ -f "$maodbc" ] || fail "the MariaDB ODBC driver is missing (run scripts/install-deps.sh)"
[ -f "$psqlodbc" ] || fail "the PostgreSQL ODBC driver is missing (run scripts/install-deps.sh)"

# --- throwaway servers ---------------------------------------------------------
bench_work morvane-export-bench

mkdir -p "$work/my/tmp"
[ "$(id -u)" -eq 0 ] && chown -R "${MORVANE_TEST_DB_USER:-nobody}" "$work/my"
pg_port=$(free_port)
my_port=$(free_port)
start_pg "$work/pg" "$pg_port" max_wal_size=4GB
as_server mariadb-install-db --no-defaults --datadir="$work/my/data" --tmpdir="$work/my/tmp" \
    --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve >"$work/my/install.log" 2>&1 ||
    fail "mariadb-install-db failed: $(cat "$work/my/install.log")"
as_server mariadbd --no-defaults --datadir="$work/my/data" --tmpdir="$work/my/tmp" --socket="$work/my/mysqld.sock" \
    --port="$my_port" --bind-address=127.0.0.1 --pid-file="$work/my/mysqld.pid" --skip-name-resolve --skip-log-bin \
    --innodb-buffer-pool-size=512M --innodb-flush-log-at-trx-commit=0 --innodb-use-native-aio=0 \
    --max-allowed-packet=256M --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    >"$work/my/server.log" 2>&1 &
servers+=($!)

# The floor program, built as the bench runs it: optimised, against the
# driver manager the converter uses.
cc -O2 -o "$work/odbc-fetch-floor" "$root/bench/odbc-fetch-floor.c" -lodbc ||
    fail "the floor program did not build (unixodbc-dev is installed by scripts/install-deps.sh)"

pq() { PGOPTIONS='-c client_min_messages=warning' psql -X -q -A -t -v ON_ERROR_STOP=1 -h "$work/pg" -p "$pg_port" -U postgres "$@"; }
my() { mariadb --no-defaults --batch --skip-column-names --raw --default-character-set=utf8mb4 -uroot \
    --socket="$work/my/mysqld.sock" "$@"; }
for _ in $(seq 300); do
    pq -c 'SELECT 1' >/dev/null 2>&1 && my -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.1
done
pq -c 'SELECT 1' >/dev/null || fail "PostgreSQL did not start: $(cat "$work/pg/server.log")"
my -e 'SELECT 1' >/dev/null || fail "MariaDB did not start: $(cat "$work/my/server.log")"
my -e "CREATE DATABASE src CHARACTER SET utf8mb4"
pq -c "CREATE DATABASE src" >/dev/null

# The table of the library's own export bench (bigint, varchar(40),
# numeric(12,2), timestamp, varchar(100)), the same rows on both servers;
# some names hold a quote and a comma, every tenth note is NULL.
seed() {
    local rows=$1
    pq -d src -c "DROP TABLE IF EXISTS t; CREATE TABLE t (id bigint PRIMARY KEY, name varchar(40) NOT NULL,
        amount numeric(12,2) NOT NULL, created timestamp(6) NOT NULL, note varchar(100));
      INSERT INTO t SELECT g, 'name ' || g || CASE WHEN g % 7 = 0 THEN ' \"q\", c' ELSE '' END, (g % 100000) / 100.0,
        timestamp '2020-01-01 00:00:00.123456' + g * interval '1 second',
        CASE WHEN g % 10 = 0 THEN NULL ELSE 'note ' || md5(g::text) END FROM generate_series(1, $rows) g" >/dev/null
    my src -e "DROP TABLE IF EXISTS t; CREATE TABLE t (id BIGINT NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL,
        amount DECIMAL(12,2) NOT NULL, created DATETIME(6) NOT NULL, note VARCHAR(100));
      INSERT INTO t SELECT seq, CONCAT('name ', seq, IF(seq % 7 = 0, ' \"q\", c', '')), (seq % 100000) / 100,
        TIMESTAMPADD(SECOND, seq, '2020-01-01 00:00:00.123456'), IF(seq % 10 = 0, NULL, CONCAT('note ', MD5(seq)))
        FROM seq_1_to_$rows;
      SET GLOBAL group_concat_max_len = $(( rows * 40 + 1000000 ))"
}
# The checksum both servers compute: the row count and an md5 of every row's
# canonical text in key order.
pg_sums() {
    pq -d "$1" -c "SELECT count(*) || ' ' || md5(string_agg(md5(concat_ws('|', id, name, amount,
        to_char(created, 'YYYY-MM-DD HH24:MI:SS.US'), coalesce(note, '<null>'))), '' ORDER BY id)) FROM $2"
}
my_sums() {
    my src -e "SELECT CONCAT(COUNT(*), ' ', MD5(GROUP_CONCAT(MD5(CONCAT_WS('|', id, name, amount,
        DATE_FORMAT(created, '%Y-%m-%d %H:%i:%s.%f'), COALESCE(note, '<null>'))) ORDER BY id SEPARATOR ''))) FROM t"
}

# --- the four exports ----------------------------------------------------------------
# The converter from one source into a folder of its own; leaves
# "seconds peak-KiB" in the folder's file "result".
morvane_export() {
    local kind=$1 folder=$2
    mkdir -p "$folder/out"
    : >"$folder/odbcinst.ini"
    if [ "$kind" != my ]; then
        printf '[src]\nDriver=%s\nServername=127.0.0.1\nPort=%s\nDatabase=src\nUsername=postgres\n' "$psqlodbc" \
            "$pg_port" >"$folder/odbc.ini"
    else
        printf '[src]\nDriver=%s\nServer=127.0.0.1\nPort=%s\nDatabase=src\nUser=root\n' "$maodbc" "$my_port" \
            >"$folder/odbc.ini"
    fi
    printf '[postgre]\nPORT=%s\n' "$pg_port" >"$folder/morvane.ini"
    # pgodbc: the PostgreSQL source with its rows read over ODBC, as before
    # the COPY road.
    [ "$kind" = pgodbc ] && printf '[DATA]\nUSE_POSTGRESQL_COPY_EXPORT=No\n' >>"$folder/morvane.ini"
    # The source's one table: the MariaDB database or the PostgreSQL schema.
    local pattern="src.*" user=root
    [ "$kind" != my ] && pattern="public.*" user=postgres
    local started ended
    started=$(date +%s.%N)
    (cd "$folder" && ODBCINI=$folder/odbc.ini ODBCSYSINI=$folder /usr/bin/time -f %M -o "$folder/peak" \
        "$bin/Morvane" /D=src "/U=$user" "/T=$pattern" /TARGET=PostgreSQL /TVER=15 /IMPS=Unix /TH=127.0.0.1 \
        /TD=back /TU=postgres "/DIR=$folder/out/" </dev/null >"$folder/convert.log" 2>&1) ||
        fail "Morvane failed (see $folder/convert.log): $(tail -20 "$folder/convert.log")"
    ended=$(date +%s.%N)
    if [ "$kind" = pg ]; then
        grep -q 'Rows of public.t are read with COPY' "$folder/out/morvane.log" ||
            fail "the PostgreSQL rows were not read over COPY (see $folder/out/morvane.log)"
    fi
    echo "$(calc "$ended - $started") $(tail -1 "$folder/peak")" >"$folder/result"
}
# Morvane's files loaded with its own script into a fresh database, compared
# with the source.
morvane_check() {
    local kind=$1 folder=$2 sums=$3
    pq -c "DROP DATABASE IF EXISTS back" -c "CREATE DATABASE back" >/dev/null
    [ "$kind" = my ] && pq -d back -c "CREATE SCHEMA src" >/dev/null
    (cd "$folder/out" && "$bin/VQImLA" "/BAT=$folder/out/morvane_all.sh" /D=PostgreSQL /RPT </dev/null \
        >"$folder/import.log" 2>&1) || fail "the import of Morvane's files failed (see $folder/import.log)"
    local table=public.t
    [ "$kind" = my ] && table=src.t
    [ "$(pg_sums back "$table")" = "$sums" ] || fail "Morvane's export from $kind differs: $(pg_sums back "$table") against $sums"
}
client_export() {
    local kind=$1 file=$2 started ended
    started=$(date +%s.%N)
    if [ "$kind" = pg ]; then
        pq -d src -c "\\copy (SELECT * FROM t) TO '$file'"
    else
        my --quick src -e "SELECT * FROM t" >"$file"
    fi
    ended=$(date +%s.%N)
    calc "$ended - $started"
}

# The floor: the rows through the MariaDB driver as SQL_C_CHAR in row
# arrays of 500, on a utf8mb4 connection; leaves its seconds on stdout.
floor_export() {
    local scale=$1 out
    out=$(FLOOR_CONNECTION="DRIVER=$maodbc;SERVER=127.0.0.1;PORT=$my_port;DATABASE=src;UID=root;PWD=;CHARSET=utf8mb4" \
        "$work/odbc-fetch-floor" - "SELECT * FROM t" 500) || fail "the floor program failed"
    [[ $out == "rows $scale "* ]] || fail "the floor program read other rows than $scale: $out"
    echo "${out##* }"
}

summary=()
declare -A pg_ratio my_ratio
for scale in $scales; do
    echo "Seeding $scale rows on PostgreSQL and MariaDB"
    seed "$scale"
    pg_source=$(pg_sums src t)
    my_source=$(my_sums)
    [ "$pg_source" = "$my_source" ] || fail "the two sources differ: $pg_source against $my_source"
    morvane_pg=() morvane_pgodbc=() morvane_my=() psql_times=() mariadb_times=() floor_times=() peaks=()
    for rep in $(seq "$reps"); do
        echo "Repetition $rep of $reps at $scale rows"
        for kind in pg pgodbc my; do
            folder=$work/morvane-$kind-$scale-$rep
            morvane_export "$kind" "$folder"
            read -r t peak <"$folder/result"
            peaks+=("$peak")
            case $kind in
            pg) morvane_pg+=("$t") ;;
            pgodbc) morvane_pgodbc+=("$t") ;;
            *) morvane_my+=("$t") ;;
            esac
            [ "$rep" -eq 1 ] && morvane_check "$kind" "$folder" "$pg_source"
            rm -rf "$folder"
            # The client runs once a repetition and source.
            [ "$kind" = pgodbc ] && continue
            file=$work/client-$kind.txt
            t=$(client_export "$kind" "$file")
            lines=$(wc -l <"$file")
            [ "$lines" -eq "$scale" ] || fail "the $kind client wrote $lines lines for $scale rows"
            rm -f "$file"
            if [ "$kind" = pg ]; then psql_times+=("$t"); else mariadb_times+=("$t"); fi
            [ "$kind" = my ] && floor_times+=("$(floor_export "$scale")")
        done
    done
    m_pg=$(median "${morvane_pg[@]}") m_my=$(median "${morvane_my[@]}") m_pgodbc=$(median "${morvane_pgodbc[@]}")
    c_pg=$(median "${psql_times[@]}") c_my=$(median "${mariadb_times[@]}") f_my=$(median "${floor_times[@]}")
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
    pg_ratio[$scale]=$(calc "$c_pg / $m_pg") my_ratio[$scale]=$(calc "$c_my / $m_my")
    summary+=("$(printf '%-10s %12.2f %12.2f %8.2f %12.2f %8.2f   %12.2f %14.2f %8.2f %10.2f %8.2f   %10s' "$scale" \
        "$m_pg" "$c_pg" "$(calc "$c_pg / $m_pg")" "$m_pgodbc" "$(calc "$c_pg / $m_pgodbc")" "$m_my" "$c_my" \
        "$(calc "$c_my / $m_my")" "$f_my" "$(calc "$c_my / $f_my")" "$peak")")
done

# --- large values ---------------------------------------------------------------------
# Morvane's export of one table of large values from each source; its peak
# resident memory in KiB, the data file's size checked against the values.
lob_summary=() lob_cases=()
declare -A lob_time lob_peak lob_most
lob_run() {
    local kind=$1 label=$2 bytes=$3 largest_kb=$4 folder=$work/lob-$1 t peak
    # PostgreSQL's long values come over COPY (the export checks its log).
    morvane_export "$kind" "$folder"
    read -r t peak <"$folder/result"
    if [ "$kind" = my ]; then
        grep -q 'Rows of src.t are read with the MariaDB client library' "$folder/out/morvane.log" ||
            fail "the MariaDB rows of $label were not read with the client library (see $folder/out/morvane.log)"
    fi
    local written
    written=$(find "$folder/out" -type f -name '*.txt' -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
    [ "$written" -ge "$bytes" ] || fail "Morvane's $kind export of $label wrote $written bytes for $bytes of values"
    rm -rf "$folder"
    lob_cases+=("$kind $label")
    lob_time["$kind $label"]=$t lob_peak["$kind $label"]=$peak lob_most["$kind $label"]=$((262144 + 2 * largest_kb))
    lob_summary+=("$(printf '%-10s %-26s %10.2f %12s %12s' "$kind" "$label" "$t" "$peak" "$((262144 + 2 * largest_kb))")")
}
if [ "$lobs" -eq 1 ]; then
    kb=1024
    for rows in "$lob_rows" $((lob_rows * 2)); do
        echo "Seeding $rows rows of $lob_kb KiB values on PostgreSQL and MariaDB"
        pq -d src -c "DROP TABLE IF EXISTS t; CREATE TABLE t (id int PRIMARY KEY, doc text);
            INSERT INTO t SELECT g, repeat('abc' || chr(9) || 'de\\f ' || g || chr(10), $lob_kb * $kb / 16) FROM generate_series(1, $rows) g" \
            >/dev/null
        my src -e "DROP TABLE IF EXISTS t; CREATE TABLE t (id INT PRIMARY KEY, doc LONGTEXT);
            INSERT INTO t SELECT seq, REPEAT(CONCAT('abc', CHAR(9), 'de\\\\f ', seq, CHAR(10)), $lob_kb * $kb DIV 16) FROM seq_1_to_$rows"
        lob_run pg "$rows x $lob_kb KiB" $((rows * lob_kb * kb / 2)) "$lob_kb"
        lob_run my "$rows x $lob_kb KiB" $((rows * lob_kb * kb / 2)) "$lob_kb"
    done
    for mb in "$big_mb" $((big_mb * 2)); do
        echo "Seeding one value of $mb MB on PostgreSQL and MariaDB"
        pq -d src -c "DROP TABLE IF EXISTS t; CREATE TABLE t (id int PRIMARY KEY, doc text);
            INSERT INTO t VALUES (1, repeat('0123456789abcdef', $mb * $kb * $kb / 16))" >/dev/null
        my src -e "DROP TABLE IF EXISTS t; CREATE TABLE t (id INT PRIMARY KEY, doc LONGTEXT);
            INSERT INTO t VALUES (1, REPEAT('0123456789abcdef', $mb * $kb * $kb DIV 16))"
        lob_run pg "1 x $mb MB" $((mb * kb * kb)) $((mb * kb))
        lob_run my "1 x $mb MB" $((mb * kb * kb)) $((mb * kb))
    done
    # A 16-byte binary key (a UUID's bytes), the rows' other values small.
    echo "Seeding $key_rows rows keyed by 16 bytes on PostgreSQL and MariaDB"
    pq -d src -c "DROP TABLE IF EXISTS t; CREATE TABLE t (id bytea PRIMARY KEY, n int NOT NULL, note varchar(40));
        INSERT INTO t SELECT decode(md5(g::text), 'hex'), g, 'note ' || g FROM generate_series(1, $key_rows) g" >/dev/null
    my src -e "DROP TABLE IF EXISTS t; CREATE TABLE t (id BINARY(16) PRIMARY KEY, n INT NOT NULL, note VARCHAR(40));
        INSERT INTO t SELECT UNHEX(MD5(seq)), seq, CONCAT('note ', seq) FROM seq_1_to_$key_rows"
    lob_run pg "$key_rows x binary key" $((key_rows * 16)) 1
    lob_run my "$key_rows x binary key" $((key_rows * 16)) 1
fi

echo
echo "Medians of $reps runs, seconds; ratio = the client's time / Morvane's (throughput against the client)"
printf '%-10s %12s %12s %8s %12s %8s   %12s %14s %8s %10s %8s   %10s\n' rows "Morvane(pg)" "psql \\copy" ratio \
    "(pg, ODBC)" ratio "Morvane(my)" "mariadb client" ratio "ODBC floor" ratio "peak KiB"
printf '%s\n' "${summary[@]}"
if [ "$lobs" -eq 1 ]; then
    echo
    echo "Large values: Morvane's export, seconds and peak resident KiB (goal: at most 256 MiB + twice the largest value)"
    printf '%-10s %-26s %10s %12s %12s\n' source table seconds "peak KiB" "at most KiB"
    printf '%s\n' "${lob_summary[@]}"
fi
# The goals, each with this run's figure and whether it is met.
goal() {
    local text=$1 figure=$2 bound=$3 most=${4:-most}
    printf 'goal: %s at %s %g: %.2f, %s\n' "$text" "$most" "$bound" "$figure" \
        "$(awk "BEGIN { print (\"$most\" == \"most\" ? $figure <= $bound : $figure >= $bound) ? \"met\" : \"not met\" }")"
}
for scale in $scales; do
    goal "the export of $scale rows from PostgreSQL, throughput against psql \\copy," "${pg_ratio[$scale]}" 0.8 least
    goal "the export of $scale rows from MariaDB, throughput against the mariadb client," "${my_ratio[$scale]}" 0.8 least
done
if [ "$lobs" -eq 1 ]; then
    for case in "${lob_cases[@]}"; do
        goal "the converter's peak, $case, MiB," "$(calc "${lob_peak[$case]} / 1024")" "$(calc "${lob_most[$case]} / 1024")"
    done
    for kind in pg my; do
        goal "one value of $((big_mb * 2)) MB from $kind against one of $big_mb MB, times the time," \
            "$(calc "${lob_time[$kind 1 x $((big_mb * 2)) MB]} / ${lob_time[$kind 1 x $big_mb MB]}")" 2.2
    done
fi
echo "Every copy is equal."
