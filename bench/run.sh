#!/bin/bash
# Migration benchmark: one seeded MariaDB database migrated into PostgreSQL
# 15 three ways in one run, each into a fresh database, each result checked
# by row counts and per-table checksums that both servers compute:
#   morvane   the converter (DDL, data files, morvane_all.sh), then the
#             import of morvane_all.sh through VQImLA;
#   pgloader  pgloader (Debian's package, installed here when missing) from
#             the MariaDB database straight into PostgreSQL;
#   raw       the bench's own DDL, per table `mariadb --quick --batch --raw`
#             of a SELECT that writes COPY text, piped into psql's
#             `\copy ... FROM STDIN`, the keys and indexes after the data,
#             one table after another;
#   parallel  the same pipelines, every table at once, then every table's
#             keys at once, the foreign key last.
# Then the way back, PostgreSQL into MariaDB, from Morvane's first copy:
# Morvane (psqlODBC source, MariaDB target) against `psql \copy ... TO
# STDOUT` piped into `LOAD DATA LOCAL INFILE '/dev/stdin'`, serial and
# parallel, the primary keys in CREATE TABLE as InnoDB wants them.
# They run in turn, repeated (three times by default, interleaved so
# that a drift of the machine's speed touches all alike); it prints each
# one's median time, Morvane's ratios to the others and its peak resident
# memory, then the converter's peak again on the table of large LOBs alone
# at twice its row count (the peak must not grow with the rows). Given
# several scales it migrates the database at each, smallest first, and prints
# how each tool's time grew from the smallest scale, then the peak resident
# memory at every scale side by side, with its growth, of the converter and of
# VQImLA (the largest of the launcher and the clients it runs) both ways (the
# LOB table only at the smallest). The converter's log must show the MariaDB
# rows read with the client library and the PostgreSQL rows with COPY.
#
#   bench/run.sh                   # default scale: 1,000,000 rows, 400 LOBs of 1 MB
#   bench/run.sh --scale=1000      # rows of the main tables; LOBs scale with them
#   bench/run.sh --scales=1000000,4000000   # both, and the growth between them
#   bench/run.sh --reps=5          # repetitions of the three migrations
#   bench/run.sh --tpch=1          # and TPC-H-shaped data of scale factor 1 (8.66M rows, 8 foreign keys), both ways
#   BIN=build/test/bin bench/run.sh --scale=200 --no-build   # the tree's own programs
#   MORVANE_OPTIONS=$'[DATA]\nUSE_MULTIPROCESS_EXPORT=No' bench/run.sh   # more lines of the converter's options file
#
# Without BIN it builds an optimised tree of its own (no sanitizers) in
# build/bench. The servers are throwaway ones (own folder, loopback, free
# ports, run as "nobody" when started as root) and are removed on every
# exit. MariaDB's buffer pool holds the seeded tables at every scale
# (MY_BUFFER_POOL, 2G by default), and each migration starts from quiet
# servers: the seed's dirty pages written out, the last copy dropped and a
# checkpoint taken, so that no tool pays for another's writes. The exit code is 0 only when every migration succeeded and every
# count and checksum is equal; no time or memory figure is checked.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scales=1000000
reps=3
build_tree=1
tpch_sf=
for arg in "$@"; do
    case $arg in
    --scale=*) scales=${arg#--scale=} ;;
    --scales=*) scales=${arg#--scales=} ;;
    --reps=*) reps=${arg#--reps=} ;;
    --tpch=*) tpch_sf=${arg#--tpch=} ;;
    --no-build) build_tree=0 ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d' 
        exit 0
        ;;
    *)
        echo "bench/run.sh: unknown argument '$arg'" >&2
        exit 2
        ;;
    esac
done
[[ $scales =~ ^[1-9][0-9]*(,[1-9][0-9]*)*$ ]] ||
    { echo "bench/run.sh: --scale takes a positive number of rows, --scales a comma-separated list of them" >&2; exit 2; }
[[ $reps =~ ^[1-9][0-9]*$ ]] || { echo "bench/run.sh: --reps takes a positive number" >&2; exit 2; }
[[ -z $tpch_sf || $tpch_sf =~ ^(0|[1-9][0-9]*)(\.[0-9]+)?$ ]] ||
    { echo "bench/run.sh: --tpch takes a scale factor (0.1, 1, ...)" >&2; exit 2; }
IFS=, read -r -a scale_list <<<"$(tr , '\n' <<<"$scales" | sort -n -u | paste -s -d,)"
scale=${scale_list[0]}
lob_rows=$(( scale / 2500 ))
(( lob_rows >= 4 )) || lob_rows=4
lob_kb=${LOB_KB:-1024}

fail() { echo "bench/run.sh: $*" >&2; exit 1; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A sanitized tree's programs (BIN=build/test/bin) report their leaks at exit
# as a failure; the bench measures them, it does not check them.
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
if [ ! -x "$bin/Morvane" ] || [ ! -x "$bin/VQImLA" ]; then
    fail "no Morvane and VQImLA in $bin"
fi

# shellcheck source=bench/throwaway-servers.sh
. "$root/bench/throwaway-servers.sh"
maodbc=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so
for tool in mariadb mariadbd mariadb-install-db psql /usr/bin/time; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done
[ -f "$maodbc" ] || fail "the MariaDB ODBC driver is missing (run scripts/install-deps.sh)"
# pgloader is the peer users compare with; the bench brings it itself.
if ! command -v pgloader >/dev/null; then
    [ "$(id -u)" -eq 0 ] || fail "pgloader is missing: apt-get install pgloader"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends pgloader >/dev/null ||
        fail "pgloader could not be installed"
fi

# --- throwaway servers ---------------------------------------------------------
bench_work morvane-bench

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
    --innodb-buffer-pool-size="${MY_BUFFER_POOL:-2G}" --innodb-flush-log-at-trx-commit=0 --innodb-use-native-aio=0 \
    --max-allowed-packet=256M --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    >"$work/my/server.log" 2>&1 &
servers+=($!)

pq() { psql -X -q -A -t -v ON_ERROR_STOP=1 -h "$work/pg" -p "$pg_port" -U postgres "$@"; }
my() { mariadb --no-defaults --batch --skip-column-names --raw --default-character-set=utf8mb4 -uroot \
    --socket="$work/my/mysqld.sock" "$@"; }
for _ in $(seq 300); do
    pq -c 'SELECT 1' >/dev/null 2>&1 && my -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.1
done
pq -c 'SELECT 1' >/dev/null || fail "PostgreSQL did not start: $(cat "$work/pg/server.log")"
my -e 'SELECT 1' >/dev/null || fail "MariaDB did not start: $(cat "$work/my/server.log")"

# --- the seeded source -----------------------------------------------------------
# The seed's pages are written out before a migration starts, so that the
# first tool does not pay for them (reading the tables back evicting dirty
# pages one by one).
my_quiet() {
    my -e "SET GLOBAL innodb_max_dirty_pages_pct_lwm = 0, GLOBAL innodb_max_dirty_pages_pct = 0"
    for _ in $(seq 600); do
        [ "$(my -e "SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_pages_dirty'" | cut -f2)" = 0 ] && break
        sleep 0.2
    done
    my -e "SET GLOBAL innodb_max_dirty_pages_pct_lwm = DEFAULT, GLOBAL innodb_max_dirty_pages_pct = DEFAULT"
}
seed_bench() {
    echo "Seeding MariaDB: $1 customers, $(($1 * 2)) order lines"
    my -e "DROP DATABASE IF EXISTS bench; CREATE DATABASE bench CHARACTER SET utf8mb4"
    my bench <<SQL
CREATE TABLE customers (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(100) NOT NULL,
  note TEXT,
  balance DECIMAL(14,2) NOT NULL,
  active TINYINT(1) NOT NULL,
  created DATETIME(6) NOT NULL
);
CREATE TABLE order_lines (
  customer_id BIGINT NOT NULL,
  line_no INT NOT NULL,
  quantity INT NOT NULL,
  price DECIMAL(12,2) NOT NULL,
  PRIMARY KEY (customer_id, line_no),
  CONSTRAINT order_lines_customer_fk FOREIGN KEY (customer_id) REFERENCES customers (id)
);
CREATE INDEX customers_name_ix ON customers (name);
INSERT INTO customers (id, name, note, balance, active, created)
  SELECT seq, CONCAT('customer ', seq, IF(seq % 7 = 0, ' "quoted", with\\ttab', '')),
         IF(seq % 5 = 0, NULL, CONCAT('note ', seq, IF(seq % 11 = 0, '\\nsecond line \\\\ end', ''))),
         (seq % 100000) / 100, seq % 2, TIMESTAMPADD(SECOND, seq, '2020-01-01 00:00:00.123456')
  FROM seq_1_to_$1;
INSERT INTO order_lines SELECT c.seq, l.seq, c.seq % 10 + 1, (c.seq % 997) / 10
  FROM seq_1_to_$1 c, seq_1_to_2 l;
SQL
}
my -e "CREATE DATABASE lobs CHARACTER SET utf8mb4"
echo "Seeding MariaDB: $lob_rows documents of $lob_kb KiB"
seed_lobs() {
    my lobs -e "DROP TABLE IF EXISTS documents;
      CREATE TABLE documents (id INT NOT NULL PRIMARY KEY, body LONGBLOB);
      INSERT INTO documents SELECT seq, CONCAT(UNHEX('00FF5C0A0D09'), REPEAT(UNHEX(MD5(seq)), $lob_kb * 64)) FROM seq_1_to_$1;"
}
seed_lobs "$lob_rows"

# The checksums both servers compute: per table, the row count and an md5
# of every row's canonical text in key order.
my_sums() {
    my "$1" -e "SELECT COUNT(*), MD5(GROUP_CONCAT(MD5(CONCAT_WS('|', id, name, COALESCE(note, '<null>'), balance, active,
        DATE_FORMAT(created, '%Y-%m-%d %H:%i:%s.%f'))) ORDER BY id SEPARATOR '')) FROM customers;
      SELECT COUNT(*), MD5(GROUP_CONCAT(MD5(CONCAT_WS('|', customer_id, line_no, quantity, price))
        ORDER BY customer_id, line_no SEPARATOR '')) FROM order_lines" 2>/dev/null
}
pg_sums() {
    pq -d "$1" -c "SELECT count(*) || E'\t' || md5(string_agg(md5(concat_ws('|', id, name, coalesce(note, '<null>'), balance,
        CASE WHEN active::text IN ('true', '1') THEN 1 ELSE 0 END, to_char(created, 'YYYY-MM-DD HH24:MI:SS.US'))), '' ORDER BY id))
      FROM public.customers" \
        -c "SELECT count(*) || E'\t' || md5(string_agg(md5(concat_ws('|', customer_id, line_no, quantity, price)), ''
      ORDER BY customer_id, line_no)) FROM public.order_lines"
}
lob_sums() { my lobs -e "SELECT COUNT(*), MD5(GROUP_CONCAT(MD5(body) ORDER BY id SEPARATOR '')) FROM documents"; }
pg_lob_sums() {
    pq -d "$1" -c "SELECT count(*) || E'\t' || md5(string_agg(md5(body), '' ORDER BY id)) FROM public.documents"
}
MAX_GROUP=$(( ${scale_list[-1]} * 80 + 1000000 ))
my -e "SET GLOBAL group_concat_max_len = $MAX_GROUP"
# A checked copy is dropped and PostgreSQL checkpointed before the next
# migration starts.
pg_quiet() { pq -c "DROP DATABASE $1" -c CHECKPOINT >/dev/null; }

# --- Morvane -------------------------------------------------------------------------
# One migration of a MariaDB database with the converter and the launcher;
# leaves "seconds peak-KiB converter-seconds import-peak-KiB" in the folder's file "result" (run in this shell,
# so that a failure ends the bench).
morvane_run() {
    local database=$1 target=$2 folder=$work/morvane-$2
    mkdir -p "$folder/out"
    : >"$folder/odbcinst.ini"
    printf '[src]\nDriver=%s\nServer=127.0.0.1\nPort=%s\nDatabase=%s\nUser=root\n' "$maodbc" "$my_port" "$database" \
        >"$folder/odbc.ini"
    printf '[postgre]\nPORT=%s\n%s\n' "$pg_port" "${MORVANE_OPTIONS:-}" >"$folder/morvane.ini"
    pq -c "CREATE DATABASE $target" >/dev/null
    # The tables arrive in the schema named after the source database.
    pq -d "$target" -c "CREATE SCHEMA $database" >/dev/null
    local started converted ended
    started=$(date +%s.%N)
    (cd "$folder" && ODBCINI=$folder/odbc.ini ODBCSYSINI=$folder /usr/bin/time -f %M -o "$folder/peak" \
        "$bin/Morvane" /D=src /U=root "/T=$database.*" /TARGET=PostgreSQL /TVER=15 /IMPS=Unix /TH=127.0.0.1 \
        "/TD=$target" /TU=postgres "/DIR=$folder/out/" </dev/null >"$folder/convert.log" 2>&1) ||
        fail "Morvane failed (see $folder/convert.log): $(tail -20 "$folder/convert.log")"
    converted=$(date +%s.%N)
    (cd "$folder/out" && /usr/bin/time -f %M -o "$folder/import-peak" \
        "$bin/VQImLA" "/BAT=$folder/out/morvane_all.sh" /D=PostgreSQL /RPT </dev/null \
        >"$folder/import.log" 2>&1) || fail "the import failed (see $folder/import.log): $(tail -20 "$folder/import.log")"
    ended=$(date +%s.%N)
    echo "$(calc "$ended - $started") $(tail -1 "$folder/peak") $(calc "$converted - $started") $(tail -1 "$folder/import-peak")" \
        >"$folder/result"
}

# --- pgloader -------------------------------------------------------------------------
# pgloader reads DATETIME as timestamptz unless told; the source's values
# are wall-clock times, as Morvane and the raw pipeline load them.
pgloader_run() {
    local target=$1 source=${2:-bench} folder=$work/pgloader-$1 started ended
    mkdir -p "$folder"
    pq -c "CREATE DATABASE $target" >/dev/null
    started=$(date +%s.%N)
    (cd "$folder" && pgloader --no-ssl-cert-verification --cast 'type datetime to timestamp' \
        "mysql://root@127.0.0.1:$my_port/$source" "postgresql://postgres@127.0.0.1:$pg_port/$target" \
        </dev/null >"$folder/pgloader.log" 2>&1) || fail "pgloader failed (see $folder/pgloader.log): $(tail -20 "$folder/pgloader.log")"
    ended=$(date +%s.%N)
    echo "$(calc "$ended - $started")" >"$folder/result"
}

# --- the raw pipeline ---------------------------------------------------------------
# COPY text made by MariaDB itself: backslash, tab, line feed and carriage
# return escaped, NULL as \N.
copy_text() { printf '%s' "COALESCE(REPLACE(REPLACE(REPLACE(REPLACE($1, '\\\\', '\\\\\\\\'), '\\t', '\\\\t'), '\\n', '\\\\n'), '\\r', '\\\\r'), '\\\\N')"; }
raw_table() {
    local target=$1 table=$2 select=$3
    my --quick bench -e "SELECT $select FROM $table" | pq -d "$target" -c "\\copy public.$table FROM STDIN"
}
# Leaves its time in $elapsed. With "parallel" every table's pipeline runs at once, then every table's
# primary key at once, the foreign key and the index last.
raw_run() {
    local target=$1 mode=${2:-serial} started ended
    started=$(date +%s.%N)
    pq -c "CREATE DATABASE $target" >/dev/null
    pq -d "$target" -c "CREATE TABLE customers (id bigint NOT NULL, name varchar(100) NOT NULL, note text,
        balance numeric(14,2) NOT NULL, active boolean NOT NULL, created timestamp(6) NOT NULL);
      CREATE TABLE order_lines (customer_id bigint NOT NULL, line_no integer NOT NULL, quantity integer NOT NULL,
        price numeric(12,2) NOT NULL);"
    local customers="CONCAT_WS('\\t', id, $(copy_text name), $(copy_text note), balance, active,
        DATE_FORMAT(created, '%Y-%m-%d %H:%i:%s.%f'))"
    local lines="CONCAT_WS('\\t', customer_id, line_no, quantity, price)"
    if [ "$mode" = parallel ]; then
        raw_table "$target" customers "$customers" & local a=$!
        raw_table "$target" order_lines "$lines" & local b=$!
        wait "$a" && wait "$b" || fail "a parallel raw pipeline failed"
        pq -d "$target" -c "ALTER TABLE customers ADD PRIMARY KEY (id)" & a=$!
        pq -d "$target" -c "ALTER TABLE order_lines ADD PRIMARY KEY (customer_id, line_no)" & b=$!
        wait "$a" && wait "$b" || fail "a parallel raw key failed"
        pq -d "$target" -c "CREATE INDEX customers_name_ix ON customers (name)" & a=$!
        pq -d "$target" -c "ALTER TABLE order_lines ADD CONSTRAINT order_lines_customer_fk FOREIGN KEY (customer_id)
          REFERENCES customers (id)" & b=$!
        wait "$a" && wait "$b" || fail "a parallel raw index failed"
    else
        raw_table "$target" customers "$customers"
        raw_table "$target" order_lines "$lines"
        pq -d "$target" -c "ALTER TABLE customers ADD PRIMARY KEY (id);
          ALTER TABLE order_lines ADD PRIMARY KEY (customer_id, line_no);
          ALTER TABLE order_lines ADD CONSTRAINT order_lines_customer_fk FOREIGN KEY (customer_id) REFERENCES customers (id);
          CREATE INDEX customers_name_ix ON customers (name);"
    fi
    ended=$(date +%s.%N)
    elapsed=$(calc "$ended - $started")
}

# --- the way back: PostgreSQL into MariaDB ------------------------------------------
psqlodbc=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
# Morvane from the PostgreSQL database $1 (schema public) into the MariaDB
# database $2; leaves "seconds peak-KiB converter-seconds import-peak-KiB" in "result".
morvane_back() {
    local source=$1 target=$2 folder=$work/back-$2
    mkdir -p "$folder/out"
    : >"$folder/odbcinst.ini"
    printf '[pgsrc]\nDriver=%s\nServername=127.0.0.1\nPort=%s\nDatabase=%s\nUsername=postgres\n' "$psqlodbc" "$pg_port" \
        "$source" >"$folder/odbc.ini"
    printf '%s\n' "${MORVANE_OPTIONS:-}" >"$folder/morvane.ini"
    my -e "CREATE DATABASE $target CHARACTER SET utf8mb4"
    local started converted ended
    started=$(date +%s.%N)
    (cd "$folder" && ODBCINI=$folder/odbc.ini ODBCSYSINI=$folder /usr/bin/time -f %M -o "$folder/peak" \
        "$bin/Morvane" /D=pgsrc /U=postgres '/T=public.*' /TARGET=MariaDB "/TH=127.0.0.1:$my_port" "/TD=$target" \
        /TU=root "/OSN=$target" /IMPS=Unix "/DIR=$folder/out/" </dev/null >"$folder/convert.log" 2>&1) ||
        fail "Morvane failed on the way back (see $folder/convert.log): $(tail -20 "$folder/convert.log")"
    converted=$(date +%s.%N)
    (cd "$folder/out" && /usr/bin/time -f %M -o "$folder/import-peak" \
        "$bin/VQImLA" "/BAT=$folder/out/morvane_all.sh" /D=MariaDB /RPT </dev/null \
        >"$folder/import.log" 2>&1) || fail "the import failed on the way back (see $folder/import.log): $(tail -20 "$folder/import.log")"
    ended=$(date +%s.%N)
    echo "$(calc "$ended - $started") $(tail -1 "$folder/peak") $(calc "$converted - $started") $(tail -1 "$folder/import-peak")" \
        >"$folder/result"
}
# psql's COPY text is what LOAD DATA reads by default: tab, line feed,
# backslash escapes, \N for NULL.
raw_back_table() {
    local source=$1 target=$2 table=$3 select=$4
    pq -d "$source" -c "\\copy (SELECT $select FROM public.$table) TO STDOUT" |
        my --local-infile=1 "$target" -e "SET unique_checks = 0, foreign_key_checks = 0;
          LOAD DATA LOCAL INFILE '/dev/stdin' INTO TABLE $table CHARACTER SET utf8mb4"
}
raw_back() {
    local source=$1 target=$2 mode=$3 started ended
    started=$(date +%s.%N)
    my -e "CREATE DATABASE $target CHARACTER SET utf8mb4"
    my "$target" -e "CREATE TABLE customers (id BIGINT NOT NULL PRIMARY KEY, name VARCHAR(100) NOT NULL, note TEXT,
        balance DECIMAL(14,2) NOT NULL, active TINYINT(1) NOT NULL, created DATETIME(6) NOT NULL);
      CREATE TABLE order_lines (customer_id BIGINT NOT NULL, line_no INT NOT NULL, quantity INT NOT NULL,
        price DECIMAL(12,2) NOT NULL, PRIMARY KEY (customer_id, line_no));"
    local customers="id, name, note, balance, active::int, created" lines="customer_id, line_no, quantity, price"
    if [ "$mode" = parallel ]; then
        raw_back_table "$source" "$target" customers "$customers" & local a=$!
        raw_back_table "$source" "$target" order_lines "$lines" & local b=$!
        wait "$a" && wait "$b" || fail "a parallel raw pipeline back failed"
        my "$target" -e "CREATE INDEX customers_name_ix ON customers (name)" & a=$!
        my "$target" -e "SET foreign_key_checks = 0; ALTER TABLE order_lines ADD CONSTRAINT order_lines_customer_fk
          FOREIGN KEY (customer_id) REFERENCES customers (id)" & b=$!
        wait "$a" && wait "$b" || fail "a parallel raw index back failed"
    else
        raw_back_table "$source" "$target" customers "$customers"
        raw_back_table "$source" "$target" order_lines "$lines"
        my "$target" -e "CREATE INDEX customers_name_ix ON customers (name); SET foreign_key_checks = 0;
          ALTER TABLE order_lines ADD CONSTRAINT order_lines_customer_fk FOREIGN KEY (customer_id) REFERENCES customers (id)"
    fi
    ended=$(date +%s.%N)
    elapsed=$(calc "$ended - $started")
}

# --- the migrations, repeated in turn, at each scale ---------------------------------
declare -A morvane_time morvane_convert morvane_peak morvane_import_peak pgloader_time raw_time par_time
declare -A back_time back_convert back_peak back_import_peak back_raw_time back_par_time
# The road each table's rows took, from the converter's log: $1 the log, $2
# the line's end, the rest the tables.
road_taken() {
    local log=$1 road=$2 table
    shift 2
    for table in "$@"; do
        grep -qF "Rows of $table are read with $road" "$log" ||
            fail "the rows of $table were not read with $road (see $log)"
    done
}
for scale in "${scale_list[@]}"; do
    seed_bench "$scale"
    source_sums=$(my_sums bench)
    my_quiet
    morvane_times=() morvane_peaks=() morvane_converts=() morvane_import_peaks=() pgloader_times=() raw_times=() par_times=()
    for rep in $(seq "$reps"); do
        copy=${scale}_$rep
        echo "$scale rows, repetition $rep of $reps: Morvane"
        morvane_run bench "bench_morvane_$copy"
        read -r t peak convert import_peak <"$work/morvane-bench_morvane_$copy/result"
        morvane_times+=("$t") morvane_peaks+=("$peak") morvane_converts+=("$convert") morvane_import_peaks+=("$import_peak")
        road_taken "$work/morvane-bench_morvane_$copy/out/morvane.log" "the MariaDB client library." bench.customers \
            bench.order_lines
        pq -d "bench_morvane_$copy" -c "ALTER SCHEMA public RENAME TO public_empty; ALTER SCHEMA bench RENAME TO public" >/dev/null
        [ "$(pg_sums "bench_morvane_$copy")" = "$source_sums" ] ||
            fail "Morvane's copy differs: $(pg_sums "bench_morvane_$copy") against $source_sums"
        pg_quiet "bench_morvane_$copy"
        rm -rf "$work/morvane-bench_morvane_$copy/out"

        echo "$scale rows, repetition $rep of $reps: pgloader"
        pgloader_run "bench_pgloader_$copy"
        pgloader_times+=("$(cat "$work/pgloader-bench_pgloader_$copy/result")")
        pq -d "bench_pgloader_$copy" -c "ALTER SCHEMA public RENAME TO public_empty; ALTER SCHEMA bench RENAME TO public" >/dev/null
        [ "$(pg_sums "bench_pgloader_$copy")" = "$source_sums" ] ||
            fail "pgloader's copy differs: $(pg_sums "bench_pgloader_$copy") against $source_sums"
        pg_quiet "bench_pgloader_$copy"

        for mode in serial parallel; do
            echo "$scale rows, repetition $rep of $reps: the raw pipeline ($mode)"
            raw_run "bench_raw_$copy" "$mode"
            if [ "$mode" = serial ]; then raw_times+=("$elapsed"); else par_times+=("$elapsed"); fi
            [ "$(pg_sums "bench_raw_$copy")" = "$source_sums" ] ||
                fail "the $mode raw pipeline's copy differs: $(pg_sums "bench_raw_$copy") against $source_sums"
            pg_quiet "bench_raw_$copy"
        done
    done
    morvane_time[$scale]=$(median "${morvane_times[@]}")
    morvane_convert[$scale]=$(median "${morvane_converts[@]}")
    morvane_peak[$scale]=$(printf '%s\n' "${morvane_peaks[@]}" | sort -n | tail -1)
    morvane_import_peak[$scale]=$(printf '%s\n' "${morvane_import_peaks[@]}" | sort -n | tail -1)
    pgloader_time[$scale]=$(median "${pgloader_times[@]}")
    raw_time[$scale]=$(median "${raw_times[@]}")
    par_time[$scale]=$(median "${par_times[@]}")

    # The way back starts from a copy in PostgreSQL's own schema public.
    raw_run "back_source_$scale" parallel
    [ "$(pg_sums "back_source_$scale")" = "$source_sums" ] || fail "the source of the way back differs"
    pq -c CHECKPOINT >/dev/null
    back_times=() back_peaks=() back_converts=() back_import_peaks=() back_raws=() back_pars=()
    for rep in $(seq "$reps"); do
        copy=${scale}_$rep
        echo "$scale rows back into MariaDB, repetition $rep of $reps: Morvane"
        morvane_back "back_source_$scale" "back_morvane_$copy"
        read -r t peak convert import_peak <"$work/back-back_morvane_$copy/result"
        back_times+=("$t") back_peaks+=("$peak") back_converts+=("$convert") back_import_peaks+=("$import_peak")
        road_taken "$work/back-back_morvane_$copy/out/morvane.log" COPY. public.customers public.order_lines
        [ "$(my_sums "back_morvane_$copy")" = "$source_sums" ] ||
            fail "Morvane's copy back differs: $(my_sums "back_morvane_$copy") against $source_sums"
        my -e "DROP DATABASE back_morvane_$copy"
        rm -rf "$work/back-back_morvane_$copy/out"
        for mode in serial parallel; do
            echo "$scale rows back into MariaDB, repetition $rep of $reps: the raw pipeline ($mode)"
            raw_back "back_source_$scale" "back_raw_$copy" "$mode"
            if [ "$mode" = serial ]; then back_raws+=("$elapsed"); else back_pars+=("$elapsed"); fi
            [ "$(my_sums "back_raw_$copy")" = "$source_sums" ] ||
                fail "the $mode raw pipeline's copy back differs: $(my_sums "back_raw_$copy") against $source_sums"
            my -e "DROP DATABASE back_raw_$copy"
        done
    done
    pg_quiet "back_source_$scale"
    back_time[$scale]=$(median "${back_times[@]}")
    back_convert[$scale]=$(median "${back_converts[@]}")
    back_peak[$scale]=$(printf '%s\n' "${back_peaks[@]}" | sort -n | tail -1)
    back_import_peak[$scale]=$(printf '%s\n' "${back_import_peaks[@]}" | sort -n | tail -1)
    back_raw_time[$scale]=$(median "${back_raws[@]}")
    back_par_time[$scale]=$(median "${back_pars[@]}")
done
scale=${scale_list[0]}

# --- TPC-H-shaped data ---------------------------------------------------------------
# The eight tables of TPC-H with their keys and foreign keys, generated by
# MariaDB from its sequence tables (the same rows every run): at scale
# factor 1, 10,000 suppliers, 150,000 customers, 200,000 parts, 800,000
# part-supplier rows, 1,500,000 orders and about 6,000,000 order lines.
# The CREATE TABLEs (without keys) read the same in both servers.
tpch_tables="region nation supplier customer part partsupp orders lineitem"
tpch_ddl="CREATE TABLE region (r_regionkey INT NOT NULL, r_name CHAR(25) NOT NULL, r_comment VARCHAR(152) NOT NULL);
CREATE TABLE nation (n_nationkey INT NOT NULL, n_name CHAR(25) NOT NULL, n_regionkey INT NOT NULL,
  n_comment VARCHAR(152) NOT NULL);
CREATE TABLE supplier (s_suppkey INT NOT NULL, s_name CHAR(25) NOT NULL, s_address VARCHAR(40) NOT NULL,
  s_nationkey INT NOT NULL, s_phone CHAR(15) NOT NULL, s_acctbal DECIMAL(15,2) NOT NULL, s_comment VARCHAR(101) NOT NULL);
CREATE TABLE customer (c_custkey INT NOT NULL, c_name VARCHAR(25) NOT NULL, c_address VARCHAR(40) NOT NULL,
  c_nationkey INT NOT NULL, c_phone CHAR(15) NOT NULL, c_acctbal DECIMAL(15,2) NOT NULL, c_mktsegment CHAR(10) NOT NULL,
  c_comment VARCHAR(117) NOT NULL);
CREATE TABLE part (p_partkey INT NOT NULL, p_name VARCHAR(55) NOT NULL, p_mfgr CHAR(25) NOT NULL, p_brand CHAR(10) NOT NULL,
  p_type VARCHAR(25) NOT NULL, p_size INT NOT NULL, p_container CHAR(10) NOT NULL, p_retailprice DECIMAL(15,2) NOT NULL,
  p_comment VARCHAR(23) NOT NULL);
CREATE TABLE partsupp (ps_partkey INT NOT NULL, ps_suppkey INT NOT NULL, ps_availqty INT NOT NULL,
  ps_supplycost DECIMAL(15,2) NOT NULL, ps_comment VARCHAR(199) NOT NULL);
CREATE TABLE orders (o_orderkey INT NOT NULL, o_custkey INT NOT NULL, o_orderstatus CHAR(1) NOT NULL,
  o_totalprice DECIMAL(15,2) NOT NULL, o_orderdate DATE NOT NULL, o_orderpriority CHAR(15) NOT NULL,
  o_clerk CHAR(15) NOT NULL, o_shippriority INT NOT NULL, o_comment VARCHAR(79) NOT NULL);
CREATE TABLE lineitem (l_orderkey INT NOT NULL, l_partkey INT NOT NULL, l_suppkey INT NOT NULL, l_linenumber INT NOT NULL,
  l_quantity DECIMAL(15,2) NOT NULL, l_extendedprice DECIMAL(15,2) NOT NULL, l_discount DECIMAL(15,2) NOT NULL,
  l_tax DECIMAL(15,2) NOT NULL, l_returnflag CHAR(1) NOT NULL, l_linestatus CHAR(1) NOT NULL, l_shipdate DATE NOT NULL,
  l_commitdate DATE NOT NULL, l_receiptdate DATE NOT NULL, l_shipinstruct CHAR(25) NOT NULL, l_shipmode CHAR(10) NOT NULL,
  l_comment VARCHAR(44) NOT NULL);"
declare -A tpch_pk=([region]=r_regionkey [nation]=n_nationkey [supplier]=s_suppkey [customer]=c_custkey
    [part]=p_partkey [partsupp]="ps_partkey, ps_suppkey" [orders]=o_orderkey [lineitem]="l_orderkey, l_linenumber")
# table|key|columns|referenced table|its columns
tpch_fks=(
    "nation|nation_region_fk|n_regionkey|region|r_regionkey"
    "supplier|supplier_nation_fk|s_nationkey|nation|n_nationkey"
    "customer|customer_nation_fk|c_nationkey|nation|n_nationkey"
    "partsupp|partsupp_part_fk|ps_partkey|part|p_partkey"
    "partsupp|partsupp_supplier_fk|ps_suppkey|supplier|s_suppkey"
    "orders|orders_customer_fk|o_custkey|customer|c_custkey"
    "lineitem|lineitem_orders_fk|l_orderkey|orders|o_orderkey"
    "lineitem|lineitem_partsupp_fk|l_partkey, l_suppkey|partsupp|ps_partkey, ps_suppkey"
)
tpch_fk_sql() { local t k c r rc; IFS='|' read -r t k c r rc <<<"$1"
    echo "ALTER TABLE $t ADD CONSTRAINT $k FOREIGN KEY ($c) REFERENCES $r ($rc)"; }
tpch_rows() { awk -v b="$1" -v sf="$tpch_sf" 'BEGIN { n = int(b * sf); print (n < 4 ? 4 : n) }'; }
seed_tpch() {
    local suppliers customers parts orders
    suppliers=$(tpch_rows 10000) customers=$(tpch_rows 150000) parts=$(tpch_rows 200000) orders=$(tpch_rows 1500000)
    echo "Seeding MariaDB: TPC-H-shaped data of scale factor $tpch_sf"
    my -e "DROP DATABASE IF EXISTS tpch; CREATE DATABASE tpch CHARACTER SET utf8mb4"
    my tpch -e "$tpch_ddl"
    for t in $tpch_tables; do my tpch -e "ALTER TABLE $t ADD PRIMARY KEY (${tpch_pk[$t]})"; done
    my tpch <<SQL
INSERT INTO region SELECT seq - 1, ELT(seq, 'AFRICA', 'AMERICA', 'ASIA', 'EUROPE', 'MIDDLE EAST'),
  CONCAT('region ', MD5(seq)) FROM seq_1_to_5;
INSERT INTO nation SELECT seq - 1, CONCAT('NATION ', seq - 1), (seq - 1) % 5, CONCAT('nation''s ', MD5(seq), ', ', seq)
  FROM seq_1_to_25;
INSERT INTO supplier SELECT seq, CONCAT('Supplier#', LPAD(seq, 9, '0')), LEFT(MD5(seq * 3), 10 + seq % 30), seq % 25,
  CONCAT(10 + seq % 25, '-', LPAD(seq % 1000, 3, '0'), '-', LPAD(seq % 9999, 4, '0')), (seq % 1099999) / 100 - 999.99,
  LEFT(CONCAT('supplier comment ', MD5(seq), MD5(seq + 1)), 25 + seq % 76) FROM seq_1_to_$suppliers;
INSERT INTO customer SELECT seq, CONCAT('Customer#', LPAD(seq, 9, '0')), LEFT(MD5(seq * 7), 10 + seq % 30), seq % 25,
  CONCAT(10 + seq % 25, '-', LPAD(seq % 1000, 3, '0'), '-', LPAD(seq % 9999, 4, '0')), (seq % 1099999) / 100 - 999.99,
  ELT(1 + seq % 5, 'AUTOMOBILE', 'BUILDING', 'FURNITURE', 'HOUSEHOLD', 'MACHINERY'),
  LEFT(CONCAT('customer "comment" ', MD5(seq), MD5(seq + 2)), 29 + seq % 88) FROM seq_1_to_$customers;
INSERT INTO part SELECT seq, CONCAT('part ', MD5(seq)), CONCAT('Manufacturer#', 1 + seq % 5),
  CONCAT('Brand#', 1 + seq % 5, 1 + seq % 7), ELT(1 + seq % 6, 'STANDARD', 'SMALL', 'MEDIUM', 'LARGE', 'ECONOMY', 'PROMO'),
  1 + seq % 50, ELT(1 + seq % 4, 'SM CASE', 'LG BOX', 'MED PACK', 'JUMBO JAR'), (90000 + (seq DIV 10) % 20001 + 100 * (seq % 1000)) / 100,
  LEFT(MD5(seq * 11), 5 + seq % 18) FROM seq_1_to_$parts;
INSERT INTO partsupp SELECT p.seq, ((p.seq - 1) * 4 + s.seq) % $suppliers + 1, 1 + (p.seq * s.seq) % 9999,
  (100 + (p.seq * 13 + s.seq) % 99900) / 100, LEFT(CONCAT('partsupp ', MD5(p.seq * 4 + s.seq), MD5(p.seq)), 49 + p.seq % 150)
  FROM seq_1_to_$parts p, seq_0_to_3 s;
INSERT INTO orders SELECT seq, 1 + (seq * 7) % $customers, ELT(1 + seq % 3, 'F', 'O', 'P'), (seq % 5000000) / 10 + 857.71,
  DATE_ADD('1992-01-01', INTERVAL seq % 2405 DAY), ELT(1 + seq % 5, '1-URGENT', '2-HIGH', '3-MEDIUM', '4-NOT SPECIFIED', '5-LOW'),
  CONCAT('Clerk#', LPAD(1 + seq % 1000, 9, '0')), 0, LEFT(CONCAT('order ', MD5(seq)), 19 + seq % 60) FROM seq_1_to_$orders;
-- Each line's supplier is one of its part's four (see partsupp).
INSERT INTO lineitem SELECT o.seq, 1 + (o.seq * 3 + l.seq) % $parts,
  ((o.seq * 3 + l.seq) % $parts * 4 + l.seq % 4) % $suppliers + 1, l.seq, 1 + (o.seq + l.seq) % 50,
  (o.seq % 100000) / 10 + l.seq, (o.seq + l.seq) % 11 / 100, (o.seq + l.seq) % 9 / 100, ELT(1 + (o.seq + l.seq) % 3, 'A', 'N', 'R'),
  ELT(1 + o.seq % 2, 'F', 'O'), DATE_ADD('1992-01-02', INTERVAL (o.seq + l.seq) % 2526 DAY),
  DATE_ADD('1992-01-31', INTERVAL o.seq % 2466 DAY), DATE_ADD('1992-01-03', INTERVAL (o.seq + 2 * l.seq) % 2554 DAY),
  ELT(1 + l.seq % 4, 'DELIVER IN PERSON', 'COLLECT COD', 'NONE', 'TAKE BACK RETURN'),
  ELT(1 + (o.seq + l.seq) % 7, 'REG AIR', 'AIR', 'RAIL', 'SHIP', 'TRUCK', 'MAIL', 'FOB'), LEFT(MD5(o.seq * 8 + l.seq), 10 + l.seq * 4)
  FROM seq_1_to_$orders o JOIN seq_1_to_7 l ON l.seq <= o.seq % 7 + 1;
SQL
    for fk in "${tpch_fks[@]}"; do my tpch -e "$(tpch_fk_sql "$fk")"; done
}
# Per table its row count and the sum of a 32-bit hash of each row's text,
# which both servers compute alike for these types (CHAR without its
# padding).
tpch_columns() { my -e "SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM information_schema.COLUMNS
    WHERE TABLE_SCHEMA = 'tpch' AND TABLE_NAME = '$1'"; }
declare -A tpch_cols
my_tpch_sums() {
    local t
    for t in $tpch_tables; do
        my "$1" -e "SELECT '$t', COUNT(*), SUM(CAST(CONV(SUBSTR(MD5(CONCAT_WS('|', ${tpch_cols[$t]})), 1, 8), 16, 10) AS UNSIGNED)) FROM $t"
    done
}
pg_tpch_sums() {
    local t cols
    for t in $tpch_tables; do
        cols=$(sed 's/[a-z_][a-z_]*/&::text/g' <<<"${tpch_cols[$t]}")
        pq -d "$1" -c "SELECT '$t' || E'\t' || count(*) || E'\t' ||
            coalesce(sum(('x' || substr(md5(concat_ws('|', $cols)), 1, 8))::bit(32)::bigint), 0) FROM public.$t"
    done
}
# The raw pipelines: mariadb's batch output (tab-separated, backslash,
# tab and line feed escaped; these tables hold no NULL) is COPY text, and
# psql's COPY text is what LOAD DATA reads. "parallel" runs every table's
# pipeline at once, then every table's keys, then every foreign key.
in_turn() {
    local mode=$1 pids=() pid
    shift
    for step in "$@"; do
        if [ "$mode" = parallel ]; then eval "$step" & pids+=($!); else eval "$step"; fi
    done
    for pid in "${pids[@]}"; do wait "$pid" || fail "a step of the parallel raw pipeline failed"; done
}
raw_tpch() {
    local target=$1 mode=$2 started ended steps=() t fk
    started=$(date +%s.%N)
    pq -c "CREATE DATABASE $target" >/dev/null
    pq -d "$target" -c "$tpch_ddl"
    for t in $tpch_tables; do
        steps+=("mariadb --no-defaults --batch --quick --skip-column-names -uroot --socket='$work/my/mysqld.sock' tpch \
            -e 'SELECT * FROM $t' | pq -d '$target' -c '\\copy $t FROM STDIN'")
    done
    in_turn "$mode" "${steps[@]}"
    steps=()
    for t in $tpch_tables; do steps+=("pq -d '$target' -c 'ALTER TABLE $t ADD PRIMARY KEY (${tpch_pk[$t]})'"); done
    in_turn "$mode" "${steps[@]}"
    steps=()
    for fk in "${tpch_fks[@]}"; do steps+=("pq -d '$target' -c '$(tpch_fk_sql "$fk")'"); done
    in_turn "$mode" "${steps[@]}"
    ended=$(date +%s.%N)
    elapsed=$(calc "$ended - $started")
}
raw_tpch_back() {
    local source=$1 target=$2 mode=$3 started ended steps=() t fk
    started=$(date +%s.%N)
    my -e "CREATE DATABASE $target CHARACTER SET utf8mb4"
    my "$target" -e "$tpch_ddl"
    for t in $tpch_tables; do my "$target" -e "ALTER TABLE $t ADD PRIMARY KEY (${tpch_pk[$t]})"; done
    for t in $tpch_tables; do
        steps+=("pq -d '$source' -c '\\copy public.$t TO STDOUT' | my --local-infile=1 '$target' -e \"SET unique_checks = 0,
            foreign_key_checks = 0; LOAD DATA LOCAL INFILE '/dev/stdin' INTO TABLE $t CHARACTER SET utf8mb4\"")
    done
    in_turn "$mode" "${steps[@]}"
    steps=()
    for fk in "${tpch_fks[@]}"; do
        steps+=("my '$target' -e 'SET foreign_key_checks = 0; $(tpch_fk_sql "$fk")'")
    done
    in_turn "$mode" "${steps[@]}"
    ended=$(date +%s.%N)
    elapsed=$(calc "$ended - $started")
}
schema_to_public() { pq -d "$1" -c "ALTER SCHEMA public RENAME TO public_empty; ALTER SCHEMA $2 RENAME TO public" >/dev/null; }
declare -A tpch_time
if [ -n "$tpch_sf" ]; then
    seed_tpch
    for t in $tpch_tables; do tpch_cols[$t]=$(tpch_columns "$t"); done
    tpch_sums=$(my_tpch_sums tpch)
    my_quiet
    declare -A tpch_runs
    for rep in $(seq "$reps"); do
        echo "TPC-H $tpch_sf, repetition $rep of $reps: Morvane"
        morvane_run tpch "tpch_morvane_$rep"
        read -r t peak _ <"$work/morvane-tpch_morvane_$rep/result"
        tpch_runs[morvane]+=" $t" tpch_runs[peak]+=" $peak"
        schema_to_public "tpch_morvane_$rep" tpch
        [ "$(pg_tpch_sums "tpch_morvane_$rep")" = "$tpch_sums" ] ||
            fail "Morvane's TPC-H copy differs: $(pg_tpch_sums "tpch_morvane_$rep") against $tpch_sums"
        pg_quiet "tpch_morvane_$rep"
        rm -rf "$work/morvane-tpch_morvane_$rep/out"

        echo "TPC-H $tpch_sf, repetition $rep of $reps: pgloader"
        pgloader_run "tpch_pgloader_$rep" tpch
        tpch_runs[pgloader]+=" $(cat "$work/pgloader-tpch_pgloader_$rep/result")"
        schema_to_public "tpch_pgloader_$rep" tpch
        [ "$(pg_tpch_sums "tpch_pgloader_$rep")" = "$tpch_sums" ] ||
            fail "pgloader's TPC-H copy differs: $(pg_tpch_sums "tpch_pgloader_$rep") against $tpch_sums"
        pg_quiet "tpch_pgloader_$rep"

        for mode in serial parallel; do
            echo "TPC-H $tpch_sf, repetition $rep of $reps: the raw pipeline ($mode)"
            raw_tpch "tpch_raw_$rep" "$mode"
            tpch_runs[$mode]+=" $elapsed"
            [ "$(pg_tpch_sums "tpch_raw_$rep")" = "$tpch_sums" ] ||
                fail "the $mode raw pipeline's TPC-H copy differs: $(pg_tpch_sums "tpch_raw_$rep") against $tpch_sums"
            if [ "$rep" = 1 ] && [ "$mode" = parallel ]; then
                pq -c "ALTER DATABASE tpch_raw_1 RENAME TO tpch_back_source" >/dev/null
            else
                pg_quiet "tpch_raw_$rep"
            fi
        done
    done
    pq -c CHECKPOINT >/dev/null
    for rep in $(seq "$reps"); do
        echo "TPC-H $tpch_sf back into MariaDB, repetition $rep of $reps: Morvane"
        morvane_back tpch_back_source "tpch_back_$rep"
        read -r t peak _ <"$work/back-tpch_back_$rep/result"
        tpch_runs[back]+=" $t" tpch_runs[backpeak]+=" $peak"
        [ "$(my_tpch_sums "tpch_back_$rep")" = "$tpch_sums" ] ||
            fail "Morvane's TPC-H copy back differs: $(my_tpch_sums "tpch_back_$rep") against $tpch_sums"
        my -e "DROP DATABASE tpch_back_$rep"
        rm -rf "$work/back-tpch_back_$rep/out"
        for mode in serial parallel; do
            echo "TPC-H $tpch_sf back into MariaDB, repetition $rep of $reps: the raw pipeline ($mode)"
            raw_tpch_back tpch_back_source "tpch_back_raw_$rep" "$mode"
            tpch_runs[back$mode]+=" $elapsed"
            [ "$(my_tpch_sums "tpch_back_raw_$rep")" = "$tpch_sums" ] ||
                fail "the $mode raw pipeline's TPC-H copy back differs: $(my_tpch_sums "tpch_back_raw_$rep") against $tpch_sums"
            my -e "DROP DATABASE tpch_back_raw_$rep"
        done
    done
    for k in morvane pgloader serial parallel back backserial backparallel; do
        # shellcheck disable=SC2086
        tpch_time[$k]=$(median ${tpch_runs[$k]})
    done
    # shellcheck disable=SC2086
    tpch_time[peak]=$(printf '%s\n' ${tpch_runs[peak]} | sort -n | tail -1)
    # shellcheck disable=SC2086
    tpch_time[backpeak]=$(printf '%s\n' ${tpch_runs[backpeak]} | sort -n | tail -1)
fi

# --- large LOBs: the converter's peak at n and 2n rows ----------------------------------
echo "Migrating $lob_rows and $((lob_rows * 2)) documents of $lob_kb KiB with Morvane"
morvane_run lobs lobs_once
read -r lob_time lob_peak _ <"$work/morvane-lobs_once/result"
pq -d lobs_once -c "ALTER SCHEMA public RENAME TO public_empty; ALTER SCHEMA lobs RENAME TO public" >/dev/null
[ "$(pg_lob_sums lobs_once)" = "$(lob_sums)" ] || fail "the documents differ after Morvane's copy"
seed_lobs $((lob_rows * 2))
morvane_run lobs lobs_twice
read -r lob_time2 lob_peak2 _ <"$work/morvane-lobs_twice/result"
pq -d lobs_twice -c "ALTER SCHEMA public RENAME TO public_empty; ALTER SCHEMA lobs RENAME TO public" >/dev/null
[ "$(pg_lob_sums lobs_twice)" = "$(lob_sums)" ] || fail "the documents differ after Morvane's second copy"

# --- figures ------------------------------------------------------------------------
echo
for scale in "${scale_list[@]}"; do
    printf '%-34s %10s %14s   (medians of %s runs)\n' "migration of $scale customers" seconds "peak RSS KiB" "$reps"
    printf '%-34s %10.2f %14s\n' "Morvane (converter + VQImLA)" "${morvane_time[$scale]}" "${morvane_peak[$scale]}"
    printf '%-34s %10.2f\n' "  of which the converter" "${morvane_convert[$scale]}"
    printf '%-34s %10.2f %14s\n' "pgloader" "${pgloader_time[$scale]}" "-"
    printf '%-34s %10.2f %14s\n' "raw mariadb | psql \\copy" "${raw_time[$scale]}" "-"
    printf '%-34s %10.2f %14s\n' "  the same, tables at once" "${par_time[$scale]}" "-"
    printf 'Morvane / pgloader: %.2fx   Morvane / raw pipeline: %.2fx   Morvane / parallel raw pipeline: %.2fx\n' \
        "$(calc "${morvane_time[$scale]} / ${pgloader_time[$scale]}")" "$(calc "${morvane_time[$scale]} / ${raw_time[$scale]}")" \
        "$(calc "${morvane_time[$scale]} / ${par_time[$scale]}")"
    printf '%-34s %10s %14s\n' "back into MariaDB" seconds "peak RSS KiB"
    printf '%-34s %10.2f %14s\n' "Morvane (converter + VQImLA)" "${back_time[$scale]}" "${back_peak[$scale]}"
    printf '%-34s %10.2f\n' "  of which the converter" "${back_convert[$scale]}"
    printf '%-34s %10.2f %14s\n' "raw psql \\copy | LOAD DATA" "${back_raw_time[$scale]}" "-"
    printf '%-34s %10.2f %14s\n' "  the same, tables at once" "${back_par_time[$scale]}" "-"
    printf 'Morvane / raw pipeline back: %.2fx   Morvane / parallel raw pipeline back: %.2fx\n' \
        "$(calc "${back_time[$scale]} / ${back_raw_time[$scale]}")" "$(calc "${back_time[$scale]} / ${back_par_time[$scale]}")"
done
first=${scale_list[0]}
for scale in "${scale_list[@]:1}"; do
    printf '%s rows against %s: Morvane %.2fx (the converter %.2fx, the import %.2fx), pgloader %.2fx, raw pipeline %.2fx\n' \
        "$scale" "$first" "$(calc "${morvane_time[$scale]} / ${morvane_time[$first]}")" \
        "$(calc "${morvane_convert[$scale]} / ${morvane_convert[$first]}")" \
        "$(calc "(${morvane_time[$scale]} - ${morvane_convert[$scale]}) / (${morvane_time[$first]} - ${morvane_convert[$first]})")" \
        "$(calc "${pgloader_time[$scale]} / ${pgloader_time[$first]}")" "$(calc "${raw_time[$scale]} / ${raw_time[$first]}")"
done
# Peak resident memory at each scale, the largest of the repetitions: the
# converter alone, and VQImLA with the clients it runs (the largest process
# of that tree), then each one's growth from the smallest scale.
printf '%-40s' "peak RSS KiB at rows"
printf ' %12s' "${scale_list[@]}"
printf '   %s\n' "growth ${scale_list[-1]} / $first rows"
memory_line() {
    local label=$1 name=$2 s
    local -n figures=$name
    printf '%-40s' "$label"
    for s in "${scale_list[@]}"; do printf ' %12s' "${figures[$s]}"; done
    printf '   %.2fx\n' "$(calc "${figures[${scale_list[-1]}]} / ${figures[$first]}")"
}
memory_line "MariaDB -> PostgreSQL: Morvane" morvane_peak
memory_line "  VQImLA and its clients" morvane_import_peak
memory_line "PostgreSQL -> MariaDB: Morvane" back_peak
memory_line "  VQImLA and its clients" back_import_peak
if [ -n "$tpch_sf" ]; then
    printf '%-34s %10s %14s   (medians of %s runs)\n' "TPC-H scale factor $tpch_sf" seconds "peak RSS KiB" "$reps"
    printf '%-34s %10.2f %14s\n' "Morvane (converter + VQImLA)" "${tpch_time[morvane]}" "${tpch_time[peak]}"
    printf '%-34s %10.2f\n' "pgloader" "${tpch_time[pgloader]}"
    printf '%-34s %10.2f\n' "raw, one table after another" "${tpch_time[serial]}"
    printf '%-34s %10.2f\n' "raw, every table at once" "${tpch_time[parallel]}"
    printf 'Morvane / pgloader: %.2fx   Morvane / raw pipeline: %.2fx   Morvane / parallel raw pipeline: %.2fx\n' \
        "$(calc "${tpch_time[morvane]} / ${tpch_time[pgloader]}")" "$(calc "${tpch_time[morvane]} / ${tpch_time[serial]}")" \
        "$(calc "${tpch_time[morvane]} / ${tpch_time[parallel]}")"
    printf '%-34s %10.2f %14s\n' "back into MariaDB: Morvane" "${tpch_time[back]}" "${tpch_time[backpeak]}"
    printf '%-34s %10.2f\n' "raw, one table after another" "${tpch_time[backserial]}"
    printf '%-34s %10.2f\n' "raw, every table at once" "${tpch_time[backparallel]}"
    printf 'Morvane / raw pipeline back: %.2fx   Morvane / parallel raw pipeline back: %.2fx\n' \
        "$(calc "${tpch_time[back]} / ${tpch_time[backserial]}")" "$(calc "${tpch_time[back]} / ${tpch_time[backparallel]}")"
fi
printf 'documents: %s rows %.2f s, peak %s KiB; %s rows %.2f s, peak %s KiB (%.2fx)\n' "$lob_rows" "$lob_time" \
    "$lob_peak" "$((lob_rows * 2))" "$lob_time2" "$lob_peak2" "$(calc "$lob_peak2 / $lob_peak")"
# The goals, each with this run's figure and whether it is met.
goal() {
    local text=$1 figure=$2 most=$3
    printf 'goal: %s at most %g: %.2f, %s\n' "$text" "$most" "$figure" \
        "$(awk "BEGIN { print ($figure <= $most) ? \"met\" : \"not met\" }")"
}
for scale in "${scale_list[@]}"; do
    goal "$scale customers into PostgreSQL, times the parallel raw pipeline," \
        "$(calc "${morvane_time[$scale]} / ${par_time[$scale]}")" 1.2
    goal "$scale customers into PostgreSQL, times pgloader," "$(calc "${morvane_time[$scale]} / ${pgloader_time[$scale]}")" 0.4
    goal "$scale customers back into MariaDB, times the parallel raw pipeline," \
        "$(calc "${back_time[$scale]} / ${back_par_time[$scale]}")" 1.2
    goal "the converter's peak at $scale customers, MiB, both ways," \
        "$(calc "(${morvane_peak[$scale]} > ${back_peak[$scale]} ? ${morvane_peak[$scale]} : ${back_peak[$scale]}) / 1024")" 256
done
for scale in "${scale_list[@]:1}"; do
    most=$(calc "1.1 * $scale / $first")
    goal "$scale customers against $first, times the time, into PostgreSQL," \
        "$(calc "${morvane_time[$scale]} / ${morvane_time[$first]}")" "$most"
    goal "$scale customers against $first, times the time, back into MariaDB," \
        "$(calc "${back_time[$scale]} / ${back_time[$first]}")" "$most"
done
if [ -n "$tpch_sf" ]; then
    goal "TPC-H into PostgreSQL, times the parallel raw pipeline," "$(calc "${tpch_time[morvane]} / ${tpch_time[parallel]}")" 1.2
    goal "TPC-H into PostgreSQL, times pgloader," "$(calc "${tpch_time[morvane]} / ${tpch_time[pgloader]}")" 0.4
    goal "TPC-H back into MariaDB, times the parallel raw pipeline," \
        "$(calc "${tpch_time[back]} / ${tpch_time[backparallel]}")" 1.2
    goal "the converter's peak on TPC-H, MiB, both ways," \
        "$(calc "(${tpch_time[peak]} > ${tpch_time[backpeak]} ? ${tpch_time[peak]} : ${tpch_time[backpeak]}) / 1024")" 256
fi
goal "the converter's peak with documents of $lob_kb KiB, MiB," "$(calc "$lob_peak2 / 1024")" \
    "$(calc "256 + 2 * $lob_kb / 1024")"
echo "Every count and checksum is equal."
