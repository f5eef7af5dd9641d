#!/bin/bash
# The README's own road at size: a SQLite database (bench/sqlite_source_gen.py,
# ROWS rows, 1,750,000 by default: some 116 MB) migrated into PostgreSQL 15
# by Morvane (the converter through the SQLite ODBC driver, then
# morvane_all.sh through VQImLA) beside pgloader (Debian's package, installed
# here when missing) from the same file, each into a fresh database of a
# throwaway server, in turn, REPS times (3 by default, interleaved so that a
# drift of the machine's speed touches all alike); with BEFORE, an earlier
# build's Morvane and VQImLA run the same road in the same turns. Every copy
# is checked equal: per table its row count and an md5 of every row's
# canonical text in key order. Prints each road's median seconds, Morvane's
# ratio to pgloader (and to BEFORE), and the converter's median peak
# resident memory (GNU time). The data source says StepAPI=0: the converter
# reads row by row whatever it says. Not run in CI; no figure is checked.
#
#   bench/sqlite-pgloader.sh
#   ROWS=350000 REPS=5 bench/sqlite-pgloader.sh
#   BIN=build/release/bin BEFORE=<an earlier build's bin> bench/sqlite-pgloader.sh
#
# Without BIN it builds an optimised tree of its own in build/bench. Exits
# non-zero when a migration failed or a copy differs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
rows=${ROWS:-1750000}
reps=${REPS:-3}
fail() { echo "bench/sqlite-pgloader.sh: $*" >&2; exit 1; }
for tool in psql sqlite3 python3 /usr/bin/time; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done
sqlite_odbc=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so
[ -f "$sqlite_odbc" ] || fail "the SQLite ODBC driver is missing (run scripts/install-deps.sh)"
if ! command -v pgloader >/dev/null; then
    [ "$(id -u)" -eq 0 ] || fail "pgloader is missing: apt-get install pgloader"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends pgloader >/dev/null ||
        fail "pgloader could not be installed"
fi
if [ -n "${BIN:-}" ]; then
    bin=$(cd "$BIN" && pwd)
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=OFF >/dev/null
    cmake --build "$build" --parallel "${JOBS:-3}" >/dev/null
    bin="$build/bin"
fi
{ [ -x "$bin/Morvane" ] && [ -x "$bin/VQImLA" ]; } || fail "no Morvane and VQImLA in $bin"
if [ -n "${BEFORE:-}" ]; then
    BEFORE=$(cd "$BEFORE" && pwd)
    { [ -x "$BEFORE/Morvane" ] && [ -x "$BEFORE/VQImLA" ]; } || fail "no Morvane and VQImLA in $BEFORE"
fi
# shellcheck source=bench/throwaway-servers.sh
. "$root/bench/throwaway-servers.sh"

bench_work morvane-sqlite-bench
port=$(free_port)
start_pg "$work/pg" "$port" max_wal_size=4GB
pq() { psql -X -q -A -t -v ON_ERROR_STOP=1 -h "$work/pg" -p "$port" -U postgres "$@"; }
wait_pg "$work/pg" "$port"

db="$work/source.db"
echo "Generating the SQLite database: $rows rows"
python3 "$root/bench/sqlite_source_gen.py" "$rows" "$db" >/dev/null
chmod 644 "$db"
echo "  $(stat -c %s "$db") bytes"

# The canonical text of every row: numbers at their declared scale, times
# as text, NULL apart from empty.
sums() {
    pq -d "$1" -c "SELECT count(*) || ' ' || md5(string_agg(md5(concat_ws('|', id, name, coalesce(email, '<null>'),
        coalesce(created::timestamp::text, '<null>'), coalesce(balance::numeric(12,2)::text, '<null>'))), '' ORDER BY id))
      FROM public.customers" \
        -c "SELECT count(*) || ' ' || md5(string_agg(md5(concat_ws('|', id, customer_id, coalesce(total::numeric(10,2)::text,
        '<null>'), coalesce(placed::date::text, '<null>'), coalesce(note, '<null>'))), '' ORDER BY id)) FROM public.orders"
}
calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# morvane_run BIN DATABASE: "seconds converter_peak_kb" of the whole road.
morvane_run() {
    local program=$1 target=$2 folder=$work/morvane-$2 started ended
    mkdir -p "$folder/out"
    printf '[src]\nDriver=%s\nDatabase=%s\nStepAPI=0\n' "$sqlite_odbc" "$db" >"$folder/odbc.ini"
    : >"$folder/odbcinst.ini"
    : >"$folder/morvane.ini"
    pq -c "CREATE DATABASE $target" >/dev/null
    started=$(date +%s.%N)
    (cd "$folder" && ODBCINI=$folder/odbc.ini ODBCSYSINI=$folder MORVANE_TARGET_PASSWORD=unused \
        /usr/bin/time -f %M -o "$folder/peak" "$program/Morvane" /D=src '/T=*.*' '/V=*.*' /TARGET=PostgreSQL /TVER=15 \
        "/TH=127.0.0.1:$port" "/TD=$target" /TU=postgres "/DIR=$folder/out/" </dev/null >"$folder/convert.log" 2>&1) ||
        fail "Morvane failed (see $folder/convert.log): $(tail -20 "$folder/convert.log")"
    (cd "$folder/out" && MORVANE_TARGET_PASSWORD=unused "$program/VQImLA" "/BAT=$folder/out/morvane_all.sh" \
        /D=PostgreSQL /RPT </dev/null >"$folder/import.log" 2>&1) ||
        fail "the import failed (see $folder/import.log): $(tail -20 "$folder/import.log")"
    ended=$(date +%s.%N)
    echo "$(calc "$ended - $started") $(tail -1 "$folder/peak")"
}
pgloader_run() {
    local target=$1 folder=$work/pgloader-$1 started ended
    mkdir -p "$folder"
    pq -c "CREATE DATABASE $target" >/dev/null
    started=$(date +%s.%N)
    (cd "$folder" && pgloader "sqlite://$db" "postgresql://postgres@127.0.0.1:$port/$target" \
        </dev/null >"$folder/pgloader.log" 2>&1) || fail "pgloader failed (see $folder/pgloader.log): $(tail -20 "$folder/pgloader.log")"
    ended=$(date +%s.%N)
    calc "$ended - $started"
}

expected=
check() {
    local got
    got=$(sums "$1")
    if [ -z "$expected" ]; then
        expected=$got
    elif [ "$got" != "$expected" ]; then
        fail "the copy $1 differs: $got against $expected"
    fi
    pq -c "DROP DATABASE $1" -c CHECKPOINT >/dev/null
}

now_s=() now_kb=() before_s=() before_kb=() peer_s=()
for rep in $(seq "$reps"); do
    echo "repetition $rep of $reps"
    read -r s kb < <(morvane_run "$bin" "now_$rep")
    check "now_$rep"
    now_s+=("$s") now_kb+=("$kb")
    if [ -n "${BEFORE:-}" ]; then
        read -r s kb < <(morvane_run "$BEFORE" "before_$rep")
        check "before_$rep"
        before_s+=("$s") before_kb+=("$kb")
    fi
    s=$(pgloader_run "peer_$rep")
    check "peer_$rep"
    peer_s+=("$s")
done
# The source's own count, which every copy matched.
[ "$(sqlite3 "$db" 'SELECT (SELECT count(*) FROM customers) + (SELECT count(*) FROM orders)')" -eq "$rows" ] ||
    fail "the source holds another count of rows than asked"
echo
echo "SQLite into PostgreSQL, $rows rows, medians of $reps runs; every copy equal ($expected)"
printf '%-26s %9s %14s\n' road seconds converter_MB
printf '%-26s %9s %14.0f\n' "Morvane (this tree)" "$(median "${now_s[@]}")" "$(calc "$(median "${now_kb[@]}") / 1024")"
if [ -n "${BEFORE:-}" ]; then
    printf '%-26s %9s %14.0f\n' "Morvane (BEFORE)" "$(median "${before_s[@]}")" "$(calc "$(median "${before_kb[@]}") / 1024")"
fi
printf '%-26s %9s %14s\n' pgloader "$(median "${peer_s[@]}")" -
echo "Morvane / pgloader: $(calc "$(median "${now_s[@]}") / $(median "${peer_s[@]}")")x"
if [ -n "${BEFORE:-}" ]; then
    echo "BEFORE / pgloader: $(calc "$(median "${before_s[@]}") / $(median "${peer_s[@]}")")x"
fi
