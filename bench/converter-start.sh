#!/bin/bash
# The time of one start of the converter on a trivial conversion (one
# table of a file of SQL, PostgreSQL into MariaDB), as the end-to-end tests
# start it thousands of times in a CI run: the median of REPS starts (20
# by default) of each program folder given, the folders taken in turn
# start by start so that the load of the machine falls on each alike. Not
# run in CI.
#
#   bench/converter-start.sh [--reps=N] BIN [OTHER_BIN ...]
#
# BIN is a folder holding Morvane beside its plug-ins, grammars and rules
# (build/test/bin for the sanitized test tree). The sanitizers' settings
# are the end-to-end tests' own (ASAN_OPTIONS=detect_leaks=0, the
# tree's compiled-in defaults beneath). Prints, for each folder, the median,
# the lowest and the highest wall time, and the median of the largest
# resident size.
set -euo pipefail

reps=20
folders=()
for arg in "$@"; do
    case "$arg" in
    --reps=*) reps=${arg#--reps=} ;;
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

for ((rep = 0; rep < reps; ++rep)); do
    for i in "${!folders[@]}"; do
        out="$work/out$i"
        rm -rf "$out"
        mkdir "$out"
        start=$(date +%s%N)
        if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=0 /usr/bin/time -f '%M' -o "$work/rss" \
            "${folders[$i]}/Morvane" /SOURCE=PostgreSQL /TARGET=MariaDB /TD=x /F=../one.sql >/dev/null 2>&1); then
            echo "the conversion failed with ${folders[$i]}: see $out/morvane.log" >&2
            trap - EXIT
            exit 1
        fi
        end=$(date +%s%N)
        echo "$(((end - start) / 1000000)) $(cat "$work/rss")" >> "$work/times$i"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for i in "${!folders[@]}"; do
    ms=$(cut -d' ' -f1 "$work/times$i" | median)
    low=$(cut -d' ' -f1 "$work/times$i" | sort -n | head -1)
    high=$(cut -d' ' -f1 "$work/times$i" | sort -n | tail -1)
    kb=$(cut -d' ' -f2 "$work/times$i" | median)
    awk -v name="${folders[$i]}" -v ms="$ms" -v low="$low" -v high="$high" -v kb="$kb" -v n="$reps" 'BEGIN {
        printf "%s: median %.3f s (lowest %.3f, highest %.3f) of %d starts, largest resident %.0f MiB\n",
               name, ms / 1000, low / 1000, high / 1000, n, kb / 1024 }'
done
