#!/bin/bash
# Speed and memory of a schema script's conversion through the shipped
# grammars and rule sets, side by side with sqlglot on the same files (not
# run in CI). PostgreSQL DDL into MySQL, MySQL DDL into PostgreSQL and a
# SQLite dump (DDL and rows) into PostgreSQL, of 1, 5 and 20 MB, generated
# by bench/ddl_bench_gen.py (the same bytes on every run); one run each.
#
#   bench/ddl-conversion.sh                  # 1, 5 and 20 MB
#   SIZES_MB="1" bench/ddl-conversion.sh     # a small run
#   BIN=<release>/bin bench/ddl-conversion.sh # an optimised build made already
#
# Builds an optimised tree of its own (no sanitizers), converts each file as
# a user does (bin/Morvane /SOURCE=... /TARGET=... /F=<file>) and reads the
# wall time and the peak resident memory of the process from GNU time; the
# same for sqlglot's transpile of the whole file. Prints per case the times,
# the peaks, the bytes of memory per input byte, the ratio to sqlglot, and
# per direction the growth from the 5 MB file to the 20 MB one (linear is
# 4.0).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
sizes=${SIZES_MB:-1 5 20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sqlglot is the peer; Debian packages it for the system interpreter.
if ! /usr/bin/python3 -c 'import sqlglot' 2>/dev/null; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y python3-sqlglot >/dev/null
fi
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 1; }

# BIN names the programs' folder of an optimised build made already (its
# grammars and rule sets beside them), which is then used as it stands.
if [ -n "${BIN:-}" ]; then
    bin=$BIN
else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=OFF >/dev/null
    cmake --build "$build" --target Morvane VQDBOdbc VQDBSQLConverter VQParser VQDBSQLTranslator VQXSLTWrapper \
        VQDataProcessor ShippedGrammars ShippedRules --parallel "${JOBS:-4}" >/dev/null
    bin="$build/bin"
fi

# measure OUT CMD...: "seconds peak-KB" of the command, its output in OUT.
measure() {
    local out=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$out" 2>&1 || true
    tail -n 1 "$work/time"
}

printf '%-22s %6s %9s %9s %7s %9s %9s %7s\n' case MB morvane_s peak_MB B/B sqlglot_s peak_MB ratio
declare -A seconds
for direction in "postgresql PostgreSQL MySQL postgres mysql" "mysql MySQL PostgreSQL mysql postgres" \
    "sqlite SQLite PostgreSQL sqlite postgres"; do
    # shellcheck disable=SC2086 # the words of the case, split on purpose
    set -- $direction
    dialect=$1 source=$2 target=$3 read=$4 write=$5
    for mb in $sizes; do
        bytes=$((mb * 1024 * 1024))
        mkdir -p "$work/in" "$work/out"
        rm -rf "$work/in"/* "$work/out"/*
        /usr/bin/python3 "$root/bench/ddl_bench_gen.py" "$dialect" "$bytes" "$work/in/schema.sql"
        size=$(stat -c %s "$work/in/schema.sql")
        # A run holds under 200 bytes per input byte at its peak (every
        # direction converts in batches of statements); one the machine
        # cannot hold would end in the kernel's out-of-memory killer, which
        # may pick another process than this one.
        per_byte=200
        need_kb=$((size * per_byte / 1024))
        avail_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
        if [ "$need_kb" -gt "$avail_kb" ]; then
            echo "$source to $target, $mb MB: skipped: needs about $((need_kb / 1048576)) GB, $((avail_kb / 1048576)) GB available" >&2
            continue
        fi
        read -r ms mk < <(cd "$work" && measure "$work/morvane.txt" "$bin/Morvane" "/SOURCE=$source" "/TARGET=$target" \
            "/F=$work/in/schema.sql" "/DIR=$work/out/")
        if ! grep -q "Ok\." "$work/morvane.txt"; then
            echo "$source to $target, $mb MB: the conversion did not end Ok:" >&2
            tail -n 5 "$work/morvane.txt" >&2
        fi
        read -r gs gk < <(measure "$work/sqlglot.txt" /usr/bin/python3 -c \
            "import sys, sqlglot; text = open(sys.argv[1], encoding='utf-8').read(); open(sys.argv[2], 'w').write(';\n'.join(sqlglot.transpile(text, read='$read', write='$write'))); print('sqlglot: ok')" \
            "$work/in/schema.sql" "$work/sqlglot.sql")
        # A script sqlglot refuses gives the time it took to fail: no ratio.
        refused=0
        grep -q "sqlglot: ok" "$work/sqlglot.txt" || refused=1
        [ "$refused" = 1 ] && echo "$source to $target, $mb MB: sqlglot refused the script: $(grep -m1 Error "$work/sqlglot.txt")" >&2
        seconds[$dialect-$mb]=$ms
        awk -v c="$source>$target" -v mb="$mb" -v ms="$ms" -v mk="$mk" -v gs="$gs" -v gk="$gk" -v size="$size" -v refused="$refused" 'BEGIN {
            if (refused) printf "%-22s %6s %9.2f %9.1f %7.0f %9s %9.1f %7s\n", c, mb, ms, mk / 1024, mk * 1024 / size, "refused", gk / 1024, "-";
            else printf "%-22s %6s %9.2f %9.1f %7.0f %9.2f %9.1f %7.2f\n", c, mb, ms, mk / 1024, mk * 1024 / size, gs, gk / 1024,
                        (gs > 0 ? ms / gs : 0) }'
    done
    if [ -n "${seconds[$dialect-5]:-}" ] && [ -n "${seconds[$dialect-20]:-}" ]; then
        awk -v a="${seconds[$dialect-5]}" -v b="${seconds[$dialect-20]}" -v c="$source>$target" \
            'BEGIN { printf "%-22s growth 5 -> 20 MB: %.2fx (linear: 4.0)\n", c, (a > 0 ? b / a : 0) }'
    fi
done
