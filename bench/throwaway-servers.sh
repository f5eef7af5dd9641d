# The throwaway servers of the bench scripts, sourced by them (bash): a
# PostgreSQL of its own folder and loopback port, started as "nobody" when
# the bench runs as root (PostgreSQL refuses root; MORVANE_TEST_DB_USER
# names another user), and every server stopped and the bench's folder
# removed however the bench ends.
#
# The sourcing script defines fail MESSAGE (print, exit non-zero) first.
# shellcheck shell=bash

# PostgreSQL 15's server programs, else the newest installed, in pg_bin.
pg_bin=
for candidate in /usr/lib/postgresql/*/bin; do
    [ -x "$candidate/postgres" ] && pg_bin=$candidate
done
[ -x /usr/lib/postgresql/15/bin/postgres ] && pg_bin=/usr/lib/postgresql/15/bin
[ -n "$pg_bin" ] || fail "no PostgreSQL server is installed (run scripts/install-deps.sh)"

# The process ids of the servers started, each stopped at the end.
servers=()
# shellcheck disable=SC2317 # run by the trap
bench_cleanup() {
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${servers[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    [ -z "${work:-}" ] || rm -rf "$work"
}

# bench_work PREFIX: a new folder for the bench's servers and files in
# work, readable by the servers' user, removed with the servers at the end.
bench_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")
    chmod 755 "$work"
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM
}

as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        set -- setpriv --reuid="$(id -u "${MORVANE_TEST_DB_USER:-nobody}")" \
            --regid="$(id -g "${MORVANE_TEST_DB_USER:-nobody}")" --clear-groups "$@"
    fi
    # A server started in the background runs in a subshell of its own:
    # exec makes the server that job's process, so that $! names it and the
    # cleanup ends it (killing the subshell left MariaDB running).
    if [ "${BASH_SUBSHELL:-0}" -gt 0 ]; then
        exec "$@"
    fi
    "$@"
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# start_pg FOLDER PORT [SETTING...]: a new cluster in FOLDER/data (user
# postgres, trust, UTF-8), its server on 127.0.0.1:PORT with its socket in
# FOLDER and its log in FOLDER/server.log, without durability, each SETTING
# ("max_wal_size=4GB") given to it as -c; the server runs in the background.
start_pg() {
    local folder=$1 port=$2 setting
    shift 2
    local settings=(-c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off)
    for setting in "$@"; do settings+=(-c "$setting"); done
    mkdir -p "$folder"
    [ "$(id -u)" -eq 0 ] && chown -R "${MORVANE_TEST_DB_USER:-nobody}" "$folder"
    as_server "$pg_bin/initdb" -D "$folder/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        --no-sync >"$folder/initdb.log" 2>&1 || fail "initdb failed: $(cat "$folder/initdb.log")"
    as_server "$pg_bin/postgres" -D "$folder/data" -p "$port" -k "$folder" "${settings[@]}" \
        >"$folder/server.log" 2>&1 &
    servers+=($!)
}

# wait_pg FOLDER PORT: waits up to 30 s for the server of start_pg to
# answer, and fails with its log when it does not.
wait_pg() {
    for _ in $(seq 300); do
        psql -X -q -A -t -h "$1" -p "$2" -U postgres -c 'SELECT 1' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "PostgreSQL did not start: $(cat "$1/server.log")"
}

# start_mariadb FOLDER PORT: a new MariaDB server in FOLDER/data (root by
# the socket FOLDER/mysqld.sock, utf8mb4), on 127.0.0.1:PORT with its log in
# FOLDER/server.log, without durability; it runs in the background. The
# caller waits for it (wait_mariadb).
start_mariadb() {
    local folder=$1 port=$2
    mkdir -p "$folder/tmp"
    [ "$(id -u)" -eq 0 ] && chown -R "${MORVANE_TEST_DB_USER:-nobody}" "$folder"
    as_server mariadb-install-db --no-defaults --datadir="$folder/data" --tmpdir="$folder/tmp" \
        --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve >"$folder/install.log" 2>&1 ||
        fail "mariadb-install-db failed: $(cat "$folder/install.log")"
    as_server mariadbd --no-defaults --datadir="$folder/data" --tmpdir="$folder/tmp" --socket="$folder/mysqld.sock" \
        --port="$port" --bind-address=127.0.0.1 --pid-file="$folder/mysqld.pid" --skip-name-resolve --skip-log-bin \
        --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 --innodb-use-native-aio=0 \
        --max-allowed-packet=256M --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        >"$folder/server.log" 2>&1 &
    servers+=($!)
}

# wait_mariadb FOLDER: waits up to 30 s for the server of start_mariadb to
# answer, and fails with its log when it does not.
wait_mariadb() {
    for _ in $(seq 300); do
        mariadb --no-defaults -uroot --socket="$1/mysqld.sock" -e 'SELECT 1' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "MariaDB did not start: $(cat "$1/server.log")"
}
