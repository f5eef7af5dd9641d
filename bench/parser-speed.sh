#!/bin/bash
# Speed and memory of the table-driven scanner and parser, the parse tree and
# the tree-to-serial pass, side by side with the natively compiled flex
# scanner and bison parser of the same test grammar (not run in CI).
#
#   bench/parser-speed.sh                                    # 1, 5 and 20 MB texts, 20 texts of 1 MB, 15 runs each
#   SIZES_MB="1" TEXTS=2 RUNS=3 CALLGRIND_MB=0 bench/parser-speed.sh   # a small run
#   BUILD=build/rel bench/parser-speed.sh --no-build         # a tree built already (Release, tests on)
#
# Builds an optimised tree of its own (no sanitizers) and runs the disabled
# benchmark of the parser's test program, each case in a process of its own
# so that its peak resident memory (VmHWM) is its own. The texts are
# generated SQL the test grammar accepts (the same bytes on every run).
# Times are medians of RUNS runs; instruction counts come from callgrind on
# texts of CALLGRIND_MB (0 leaves callgrind out).
#
# Cases: native-scan and native-parse (flex and bison), scan (the
# table-driven scanner with its interpreted actions), parse (scan and parse
# building the tree), whole (the plug-in's Parse: pre-formatting, the parse
# and the tree-to-serial stylesheets).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/bench}
sizes=${SIZES_MB:-1 5 20}
texts=${TEXTS:-20}
runs=${RUNS:-15}
callgrindMb=${CALLGRIND_MB:-1}
cases="native-scan native-parse scan parse whole"

build_tree=1
for arg in "$@"; do
    case $arg in
    --no-build) build_tree=0 ;;
    *)
        echo "bench/parser-speed.sh: unknown argument '$arg'" >&2
        exit 2
        ;;
    esac
done
if [ "$build_tree" -eq 1 ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=ON >/dev/null
    cmake --build "$build" --target VQParser_tests VQParser TestSQLGrammar --parallel "${JOBS:-4}" >/dev/null
fi
program="$build/bin/VQParser_tests"
[ -x "$program" ] || { echo "bench/parser-speed.sh: no $program (build it, or leave out --no-build)" >&2; exit 1; }

# run CASE BYTES TEXTS RUNS [wrapper...]: the case's BENCH line, or a line
# saying how it ended when it printed none.
run() {
    local which=$1 bytes=$2 count=$3 n=$4
    shift 4
    local out
    out=$(MORVANE_BENCH_CASE="$which" MORVANE_BENCH_BYTES="$bytes" MORVANE_BENCH_TEXTS="$count" MORVANE_BENCH_RUNS="$n" \
        "$@" "$program" --gtest_also_run_disabled_tests --gtest_filter='ParserBench.DISABLED_Case' 2>&1) || true
    if grep -q '^BENCH ' <<<"$out"; then
        grep '^BENCH ' <<<"$out"
        grep -q '\[  FAILED  \]' <<<"$out" && echo "FAILED case=$which (a text did not parse cleanly)"
    else
        echo "FAILED case=$which bytes=$bytes: $(grep -m1 -iE 'fault|signal|error|abort' <<<"$out" || echo 'no result')"
    fi
    return 0
}

field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }

# The scan and parse peak near 40 bytes a source byte; the whole Parse holds
# the tree's entries, its text and the serial text it writes from the
# entries, near 110: a case that would
# take more than half of the memory available is left out rather than
# pushing the machine into swap.
fits() {
    local which=$1 bytes=$2 perByte=70
    case "$which" in
    native-*) perByte=10 ;;
    whole) perByte=120 ;;
    esac
    local availableKb
    availableKb=$(sed -n 's/^MemAvailable: *\([0-9]*\).*/\1/p' /proc/meminfo)
    [ -z "$availableKb" ] || [ $((bytes * perByte / 1024)) -lt $((availableKb / 2)) ]
}

declare -A median peak hwm ir
report_size() {
    local label=$1 bytes=$2 count=$3 n=$4
    echo "== $label ($n runs)"
    for c in $cases; do
        local line
        if ! fits "$c" "$bytes"; then
            echo "SKIPPED case=$c bytes=$bytes: it would need more than half of the available memory"
            continue
        fi
        line=$(run "$c" "$bytes" "$count" "$n")
        echo "$line"
        median[$label,$c]=$(field median_ms "$line")
        peak[$label,$c]=$(field peak_bytes_per_byte "$line")
        hwm[$label,$c]=$(field hwm_kb "$line")
    done
    echo "   table-driven scan / native scan:              $(ratio "${median[$label,scan]:-}" "${median[$label,native-scan]:-}")x"
    echo "   table-driven scan and parse / native parse:   $(ratio "${median[$label,parse]:-}" "${median[$label,native-parse]:-}")x"
    echo "   whole Parse with the serial pass / native:    $(ratio "${median[$label,whole]:-}" "${median[$label,native-parse]:-}")x"
    echo "   peak resident bytes per input byte: parse ${peak[$label,parse]:--}, whole ${peak[$label,whole]:--}"
}

for mb in $sizes; do
    report_size "${mb} MB" $((mb * 1048576)) 1 "$runs"
done
if [[ " $sizes " == *" 5 "* && " $sizes " == *" 20 "* ]]; then
    echo "== linearity: the 20 MB text against the 5 MB one (4.0 is linear)"
    echo "   parse: $(ratio "${median[20 MB,parse]:-}" "${median[5 MB,parse]:-}")x   whole: $(ratio "${median[20 MB,whole]:-}" "${median[5 MB,whole]:-}")x"
fi
if [ "$texts" -gt 0 ]; then
    report_size "$texts texts of 1 MB" 1048576 "$texts" "$runs"
fi

if [ "$callgrindMb" != 0 ] && command -v valgrind >/dev/null; then
    echo "== instructions per input byte (callgrind, one run over a ${callgrindMb} MB text)"
    cgdir=$(mktemp -d)
    trap 'rm -rf "$cgdir"' EXIT
    for c in $cases; do
        bytes=$((callgrindMb * 1048576))
        fits "$c" "$bytes" || { echo "   $c: skipped (memory)"; continue; }
        line=$(run "$c" "$bytes" 1 1 valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$cgdir/$c.out")
        total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p;s/^summary: *\([0-9]*\).*/\1/p' "$cgdir/$c.out" 2>/dev/null | head -1)
        ir[$c]=${total:-}
        text=$(field bytes "$line")
        echo "   $c: $(ratio "$total" "$text") instructions per byte"
    done
    echo "   table-driven scan / native scan:              $(ratio "${ir[scan]:-}" "${ir[native-scan]:-}")x"
    echo "   table-driven scan and parse / native parse:   $(ratio "${ir[parse]:-}" "${ir[native-parse]:-}")x"
    echo "   whole Parse with the serial pass / native:    $(ratio "${ir[whole]:-}" "${ir[native-parse]:-}")x"
fi

# The goals of the parser's speed and memory, each beside its figure of this
# run ("-" where the run left the case out).
echo "== against the goals"
echo "   scan and parse with the tree / native, instructions:  $(ratio "${ir[parse]:-}" "${ir[native-parse]:-}")x (at most 4)"
echo "   scan and parse with the tree, peak on 20 MB:          ${peak[20 MB,parse]:--} B/B (at most 40)"
echo "   whole Parse, 20 MB time / 5 MB time:                  $(ratio "${median[20 MB,whole]:-}" "${median[5 MB,whole]:-}")x (at most 4.4)"
echo "   whole Parse / native parse, time on 20 MB:            $(ratio "${median[20 MB,whole]:-}" "${median[20 MB,native-parse]:-}")x (at most 30)"
echo "   whole Parse / native parse, instructions:             $(ratio "${ir[whole]:-}" "${ir[native-parse]:-}")x"
echo "   whole Parse, peak on 20 MB:                           $(awk -v k="${hwm[20 MB,whole]:-}" 'BEGIN { if (k == "") print "-"; else printf "%.2f GB", k / 1048576 }') (at most 2 GB)"
