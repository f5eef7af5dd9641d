#!/usr/bin/env bash
# The README's first command: installs what is needed, builds the
# deliverables and the bundled SQLite shop (examples/shop), migrates it to a
# throwaway PostgreSQL 15 with Morvane and VQImLA, and compares both sides.
#
# Exit code 0 only when the converter, the import and every comparison
# succeed: each table's and the view's row count, and the md5 of all their
# rows, every column of each (texts and BLOBs byte for byte), in key order.
#
# The server lives in a folder of its own below the temporary directory, on
# 127.0.0.1 and a free port, runs as "nobody" when this runs as root
# (MORVANE_EXAMPLE_DB_USER names another account), and is stopped and removed
# on every exit. Its password is made for this run and reaches the programs
# only through exported variables and owner-only files.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF
cmake --build build/release --parallel "$(nproc)"

bin=$top/build/release/bin
db=$top/build/release/examples/shop/shop.db
out=$top/build/release/example
export_dir=$out/export
tables=(customers products orders order_lines)
view=order_totals

fail() { echo "run-example: $*" >&2; exit 1; }
# Problems found after the conversion are collected, so that one run shows
# the import and the comparison too; any of them makes the exit code 1.
problems=()
problem() { echo "run-example: $*" >&2; problems+=("$*"); }
[ -f "$db" ] || fail "the example database $db was not built"

rm -rf "$out"
mkdir -p "$export_dir"

# --- the throwaway PostgreSQL 15 -------------------------------------------
pgbin=/usr/lib/postgresql/15/bin
[ -x "$pgbin/postgres" ] || fail "PostgreSQL 15 is not installed in $pgbin"
server_dir=$(mktemp -d "${TMPDIR:-/tmp}/morvane-example-pg.XXXXXX")
server_pid=
cleanup() {
    local status=$?
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -INT "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$server_dir"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

as_server=()
if [ "$(id -u)" -eq 0 ]; then
    account=${MORVANE_EXAMPLE_DB_USER:-nobody}
    chown "$account" "$server_dir"
    as_server=(setpriv --reuid="$account" --regid="$(id -g "$account")" --clear-groups --)
fi

# A password of this run only; initdb reads it from an owner-only file that
# is removed at once.
password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')
(umask 077 && printf '%s\n' "$password" >"$server_dir/pwfile")
[ ${#as_server[@]} -eq 0 ] || chown "$account" "$server_dir/pwfile"
"${as_server[@]}" "$pgbin/initdb" -D "$server_dir/data" -U postgres --auth=scram-sha-256 \
    --pwfile="$server_dir/pwfile" --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$server_dir/initdb.log" 2>&1 ||
    { cat "$server_dir/initdb.log" >&2; fail "initdb failed"; }
rm -f "$server_dir/pwfile"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as_server[@]}" "$pgbin/postgres" -D "$server_dir/data" -p "$port" -k "$server_dir" \
    -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off >"$server_dir/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
    "$pgbin/pg_isready" -q -h 127.0.0.1 -p "$port" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$server_dir/server.log" >&2; fail "the server did not start"; }
    sleep 0.2
done
"$pgbin/pg_isready" -q -h 127.0.0.1 -p "$port" || { cat "$server_dir/server.log" >&2; fail "the server is not ready"; }

# psql here reads these; the password is never an argument. The generated
# scripts get the host and port from /TH below and the password from their
# owner-only password script.
export PGHOST=127.0.0.1 PGPORT=$port PGUSER=postgres PGPASSWORD=$password
psql -X -q -v ON_ERROR_STOP=1 -d postgres -c 'CREATE DATABASE shop' || fail "cannot create the target database"
export PGDATABASE=shop

# --- the converter -----------------------------------------------------------
# An ODBC data source of this run, the driver named by its library path.
: >"$export_dir/odbcinst.ini"
printf '[shop]\nDriver=%s\nDatabase=%s\n' /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so "$db" >"$export_dir/odbc.ini"
: >"$export_dir/morvane.ini"
echo "Converting the example shop (SQLite) to PostgreSQL 15 in $export_dir"
converter_status=0
(cd "$export_dir" && ODBCINI=$export_dir/odbc.ini ODBCSYSINI=$export_dir MORVANE_TARGET_PASSWORD=$password \
    "$bin/Morvane" /D=shop '/T=*.*' '/V=*.*' /TARGET=PostgreSQL /TVER=15 \
    "/TH=127.0.0.1:$port" /TD=shop /TU=postgres "/DIR=$export_dir/" </dev/null) || converter_status=$?
[ "$converter_status" -eq 0 ] || fail "the converter failed with exit code $converter_status (see $export_dir/morvane.log)"
# An object that failed to convert is a failure of the example, whatever the
# exit code says.
if grep -E 'objects? failed' "$export_dir/morvane.log" >&2; then
    problem "the converter could not convert every object (see $export_dir/morvane.log)"
fi
[ -f "$export_dir/morvane_all.sh" ] || fail "the converter wrote no morvane_all.sh"

# --- the import --------------------------------------------------------------
echo "Importing with VQImLA"
import_status=0
# The scripts carry the host and port that /TH gave: PGHOST and PGPORT are
# not what they connect by.
(cd "$export_dir" && env -u PGHOST -u PGPORT MORVANE_TARGET_PASSWORD="$password" "$bin/VQImLA" "/BAT=$export_dir/morvane_all.sh" /D=PostgreSQL /RPT \
    </dev/null) || import_status=$?
echo
import_log=$export_dir/reports/Import/import_log.html
echo "Import summary (VQImLA exit code $import_status; log in $import_log):"
[ -f "$import_log" ] || fail "the import wrote no import_log.html"
errors=$({ grep -o '<error id=' "$import_log" || true; } | wc -l)
warnings=$({ grep -o '<warning id=' "$import_log" || true; } | wc -l)
echo "  errors: $errors, warnings: $warnings"
[ "$import_status" -eq 0 ] || problem "the import failed with exit code $import_status"
[ "$errors" -eq 0 ] || problem "the import log holds $errors error(s)"

# --- the comparison ----------------------------------------------------------
sq() { sqlite3 -batch -noheader "$db" "$1"; }
pq() { psql -X -q -A -t -v ON_ERROR_STOP=1 -c "$1"; }

# Every column of a table or the view, as SQLite declares it, and the key
# columns; names are checked to be plain words before they go into SQL.
checked_name() { [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || fail "unexpected column name '$1'"; printf '%s' "$1"; }

differences=0
printf '\n%-14s %10s %12s  %s\n' object SQLite PostgreSQL contents
for object in "${tables[@]}" "$view"; do
    source_count=$(sq "SELECT count(*) FROM \"$object\"")
    target_count=$(pq "SELECT count(*) FROM \"$object\"" 2>/dev/null || echo missing)
    contents=-
    if [ "$target_count" != missing ]; then
        keys=() columns=() sqlite_values=() pg_values=()
        while IFS='|' read -r name type pk; do
            name=$(checked_name "$name")
            columns+=("\"$name\"")
            [ "$pk" -gt 0 ] && keys+=("\"$name\"")
            target_type=$(pq "SELECT data_type FROM information_schema.columns WHERE table_name = '$object' AND column_name = '$name'" || true)
            case ${type^^} in
            *BLOB* | *CHAR* | *TEXT* | *CLOB*)
                # hex(NULL) is the empty text in SQLite: NULL is told apart here.
                sqlite_values+=("CASE WHEN \"$name\" IS NULL THEN 'N' ELSE hex(\"$name\") END")
                # The bytes as the target keeps them: bytea as it is, any
                # other type as its UTF-8 text.
                if [ "$target_type" = bytea ]; then
                    pg_values+=("coalesce(upper(encode(\"$name\",'hex')),'N')")
                else
                    pg_values+=("coalesce(upper(encode(convert_to(\"$name\"::text,'UTF8'),'hex')),'N')")
                fi ;;
            *)
                # Numbers and dates as text; a numeric value without the
                # trailing zeros of its scale, as SQLite keeps it.
                sqlite_values+=("CASE WHEN \"$name\" IS NULL THEN 'N' ELSE CAST(\"$name\" AS TEXT) END")
                if [ "$target_type" = numeric ]; then
                    pg_values+=("coalesce(trim_scale(\"$name\")::text,'N')")
                else
                    pg_values+=("coalesce(\"$name\"::text,'N')")
                fi ;;
            esac
        done < <(sq "SELECT name, type, pk FROM pragma_table_info('$object')")
        # Rows in key order; the view's rows in the order of all its columns.
        [ ${#keys[@]} -gt 0 ] || keys=("${columns[@]}")
        if [ ${#sqlite_values[@]} -gt 0 ]; then
            order=$(IFS=,; echo "${keys[*]}")
            s_expr=$(printf "%s || '|' || " "${sqlite_values[@]}"); s_expr=${s_expr% || \'|\' || }
            p_expr=$(printf "%s || '|' || " "${pg_values[@]}"); p_expr=${p_expr% || \'|\' || }
            source_rows=$(sq "SELECT $s_expr FROM \"$object\" ORDER BY $order")
            if target_rows=$(pq "SELECT $p_expr FROM \"$object\" ORDER BY $order"); then
                if [ "$(md5sum <<<"$source_rows")" = "$(md5sum <<<"$target_rows")" ]; then
                    contents="md5 equal"
                else
                    # Both sides' rows stay for a look with diff.
                    mkdir -p "$out/compare"
                    printf '%s\n' "$source_rows" >"$out/compare/$object.sqlite.txt"
                    printf '%s\n' "$target_rows" >"$out/compare/$object.postgresql.txt"
                    contents="md5 DIFFERS (rows in $out/compare)"
                    differences=$((differences + 1))
                fi
            else
                contents="cannot be read"
                differences=$((differences + 1))
            fi
        fi
    fi
    [ "$source_count" = "$target_count" ] || differences=$((differences + 1))
    printf '%-14s %10s %12s  %s\n' "$object" "$source_count" "$target_count" "$contents"
done

[ "$differences" -eq 0 ] || problem "$differences difference(s) between the source and the target"
if [ ${#problems[@]} -gt 0 ]; then
    echo
    echo "The example shop did not arrive intact:" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo
echo "The example shop arrived intact."
