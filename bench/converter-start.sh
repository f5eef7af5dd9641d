#!/bin/bash
# The time of one start of the converter on a trivial conversion (one
# table of a file of SQL, PostgreSQL into MariaDB), as the end-to-end tests
# start it thousands of times in a CI run: the median of REPS starts (20
# by default) of each program folder given, the folders taken in turn
# start by start so that the load of the machine falls on each alike. Not
# run in CI.
#
#   bench/converter-start.sh [--reps=N] [--script=FILE [--source=DBMS] [--target=DBMS]] BIN [OTHER_BIN ...]
#
# BIN is a folder holding Morvane beside its plug-ins, grammars and rules
# (build/test/bin for the sanitized test tree). The sanitizers' settings
# are the end-to-end tests' own (ASAN_OPTIONS=detect_leaks=0, the
# tree's compiled-in defaults beneath). Prints, for each folder, the median,
# the lowest and the highest wall time, the median of the processor time
# (user and system) and the median of the largest resident size. With
# --script, each run converts FILE from --source into --target (PostgreSQL
# and MariaDB by default) instead: a conversion of some size, where the
# converter's own code weighs more than its start.
set -euo pipefail

reps=20
script=
source=PostgreSQL
target=MariaDB
folders=()
for arg in "$@"; do
    case "$arg" in
    --reps=*) reps=${arg#--reps=} ;;
    --script=*) script=$(cd "$(dirname "${arg#--script=}")" && pwd)/$(basename "${arg#--script=}") ;;
    --source=*) source=${arg#--source=} ;;
    --target=*) target=${arg#--target=} ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) folders+=("$(cd "$arg" && pwd)") ;;
    esac
done
if [ ${#folders[@]} -eq 0 ]; then
    echo "usage: $0 [--reps=N] BIN [OTHER_BIN ...]" >&2
    exit 2
fi
for folder in "${folders[@]}"; do
    [ -x "$folder/Morvane" ] || { echo "no Morvane in $folder" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/one.sql" <<'EOF'
CREATE TABLE public.t1 (id integer NOT NULL, name text);
INSERT INTO public.t1 VALUES (1, 'a');
EOF
if [ -n "$script" ]; then
    cp "$script" "$work/one.sql"
fi

for ((rep = 0; rep < reps; ++rep)); do
    for i in "${!folders[@]}"; do
        out="$work/out$i"
        rm -rf "$out"
        mkdir "$out"
        start=$(date +%s%N)
        if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=0 /usr/bin/time -f '%M %U %S' -o "$work/rss" \
            "${folders[$i]}/Morvane" "/SOURCE=$source" "/TARGET=$target" /TD=x /F=../one.sql >/dev/null 2>&1); then
            echo "the conversion failed with ${folders[$i]}: see $out/morvane.log" >&2
            trap - EXIT
            exit 1
        fi
        end=$(date +%s%N)
        # Milliseconds of wall time, the largest resident size in KiB,
        # milliseconds of processor time.
        read -r kib user system < "$work/rss"
        echo "$(((end - start) / 1000000)) $kib $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", (u + s) * 1000 }')" >> "$work/times$i"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for i in "${!folders[@]}"; do
    ms=$(cut -d' ' -f1 "$work/times$i" | median)
    low=$(cut -d' ' -f1 "$work/times$i" | sort -n | head -1)
    high=$(cut -d' ' -f1 "$work/times$i" | sort -n | tail -1)
    kb=$(cut -d' ' -f2 "$work/times$i" | median)
    cpu=$(cut -d' ' -f3 "$work/times$i" | median)
    awk -v name="${folders[$i]}" -v ms="$ms" -v low="$low" -v high="$high" -v kb="$kb" -v cpu="$cpu" -v n="$reps" 'BEGIN {
        printf "%s: median %.3f s (lowest %.3f, highest %.3f) of %d starts, processor %.3f s, largest resident %.0f MiB\n",
               name, ms / 1000, low / 1000, high / 1000, n, cpu / 1000, kb / 1024 }'
done
