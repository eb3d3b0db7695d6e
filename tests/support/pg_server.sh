#!/usr/bin/env bash
# A private PostgreSQL server for one test program or one end-to-end script: a cluster made
# by initdb in a fresh temporary directory that only the server's user may enter, its Unix
# socket in that directory and one free port on 127.0.0.1. Nothing depends on a server that
# is already running, and nothing is left behind: a guard process removes the server and its
# directory as soon as the process that asked for it is gone, however it ended.
#
#   pg_server.sh init OWNER_PID   make the cluster and its guard; prints the directory
#   pg_server.sh make-at DIR      make a cluster that stays, in DIR (no guard)
#   pg_server.sh start DIR        start the server and wait until it takes connections
#   pg_server.sh stop DIR         stop it at once (immediate: no checkpoint, as a crash)
#   pg_server.sh remove DIR       stop it and remove the directory
#   pg_server.sh createdb DIR DB  create an empty database
#   pg_server.sh conninfo DIR DB [tcp]   the connection string of a database
#
# ZOR_PG_SHARED_BUFFERS sets the server's shared buffers (32MB for the tests; the benchmarks
# give it more).
# initdb and postgres refuse to run as root: run as root (a clean CI machine), the server runs
# as the "postgres" account the Debian package makes (or "nobody" without it); run as anyone
# else, as that user.
set -euo pipefail
umask 077

superuser=zortest

bin_dir() {
    local dir
    dir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -n "$dir" ] && [ -x "$dir/pg_ctl" ] || { echo "pg_server.sh: no PostgreSQL server in /usr/lib/postgresql (scripts/install-deps)" >&2; exit 1; }
    echo "$dir"
}

server_user() {
    if [ "$(id -u)" -ne 0 ]; then id -un
    elif id -u postgres >/dev/null 2>&1; then echo postgres
    else echo nobody
    fi
}

# Runs a server program as the server's user, from a directory that user may enter.
as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        (cd / && runuser -u "$(server_user)" -- "$@")
    else
        (cd / && "$@")
    fi
}

port_of() { cat "$1/port"; }

# Makes the cluster in the new, empty directory $1.
make_cluster() {
    local dir=$1 bin buffers=${ZOR_PG_SHARED_BUFFERS:-32MB}
    bin=$(bin_dir)
    # The path goes into the server's settings between single quotes.
    [[ $dir =~ ^[A-Za-z0-9/._-]+$ ]] || { echo "pg_server.sh: unusable directory $dir" >&2; return 1; }
    [[ $buffers =~ ^[0-9]+[kMG]B$ ]] || { echo "pg_server.sh: ZOR_PG_SHARED_BUFFERS must be like 256MB" >&2; return 1; }
    chmod 700 "$dir"
    [ "$(id -u)" -ne 0 ] || chown "$(server_user)" "$dir"
    # Trust authentication is sound only because this server is private to one test: its
    # socket lies in a directory no one else may enter, it listens on loopback alone, and it
    # holds nothing but throw-away test data.
    as_server "$bin/initdb" -D "$dir/data" -U "$superuser" -A trust -E UTF8 --locale=C -N \
        --no-instructions >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
    as_server tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF2
unix_socket_directories = '$dir'
listen_addresses = '127.0.0.1'
fsync = off
full_page_writes = off
shared_buffers = $buffers
max_connections = 60
EOF2
}

cmd_init() {
    local owner=${1:?owner pid} dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zor-pg-XXXXXX")
    # The guard first, so that even a failing initdb leaves nothing behind.
    setsid bash "${BASH_SOURCE[0]}" guard "$dir" "$owner" </dev/null >/dev/null 2>&1 &
    make_cluster "$dir" || { rm -rf "$dir"; exit 1; }
    echo "$dir"
}

# A cluster that stays (no guard) in the directory DIR, made for it: the benchmarks keep
# their copy of the generated data between runs.
cmd_make_at() {
    local dir=${1:?dir}
    [ ! -e "$dir" ] || { echo "pg_server.sh: $dir exists" >&2; exit 1; }
    mkdir -p "$dir"
    make_cluster "$dir" || { rm -rf "$dir"; exit 1; }
}

# Starts the server on the port it had; on its first start, on a free one (tried until one
# is free, since another program may take a port between looking and binding).
cmd_start() {
    local dir=${1:?dir} bin port tries
    bin=$(bin_dir)
    [[ $dir =~ ^[A-Za-z0-9/._-]+$ ]] || { echo "pg_server.sh: unusable directory $dir" >&2; exit 1; }
    for tries in $(seq 1 20); do
        if [ -s "$dir/port" ]; then port=$(port_of "$dir"); else port=$((20000 + RANDOM % 40000)); fi
        # The socket's directory is given at each start, so that a kept cluster copied or
        # moved elsewhere makes its socket where it now is.
        if as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
                -o "-p $port -k $dir" start >/dev/null 2>&1; then
            [ -s "$dir/port" ] || echo "$port" > "$dir/port"
            return 0
        fi
        [ ! -s "$dir/port" ] || break
        grep -q "could not bind\|could not create listen socket\|already in use" "$dir/server.log" 2>/dev/null || break
    done
    echo "pg_server.sh: the server did not start:" >&2
    tail -n 20 "$dir/server.log" >&2 2>/dev/null || true
    exit 1
}

cmd_stop() {
    local dir=${1:?dir}
    [ -d "$dir/data" ] || return 0
    as_server "$(bin_dir)/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
}

cmd_remove() {
    local dir=${1:?dir}
    [ -d "$dir" ] || return 0
    cmd_stop "$dir"
    rm -rf "$dir"
}

cmd_guard() {
    local dir=${1:?dir} owner=${2:?owner pid}
    trap '' INT HUP TERM
    while [ -d "$dir" ] && [ -d "/proc/$owner" ] && ! grep -q '^State:.*Z' "/proc/$owner/status" 2>/dev/null; do
        sleep 0.5
    done
    cmd_remove "$dir"
}

cmd_conninfo() {
    local dir=${1:?dir} db=${2:?database}
    if [ "${3:-}" = tcp ]; then
        echo "host=127.0.0.1 port=$(port_of "$dir") user=$superuser dbname=$db"
    else
        echo "host=$dir port=$(port_of "$dir") user=$superuser dbname=$db"
    fi
}

cmd_createdb() {
    local dir=${1:?dir} db=${2:?database}
    [[ $db =~ ^[a-z_][a-z0-9_]*$ ]] || { echo "pg_server.sh: database names are lower-case words" >&2; exit 1; }
    "$(bin_dir)/psql" -X -q -v ON_ERROR_STOP=1 -d "$(cmd_conninfo "$dir" postgres)" \
        -c "CREATE DATABASE $db" >/dev/null
}

command=${1:?usage: pg_server.sh init|make-at|start|stop|remove|createdb|conninfo ...}
shift
case $command in
    init) cmd_init "$@" ;;
    make-at) cmd_make_at "$@" ;;
    start) cmd_start "$@" ;;
    stop) cmd_stop "$@" ;;
    remove) cmd_remove "$@" ;;
    guard) cmd_guard "$@" ;;
    createdb) cmd_createdb "$@" ;;
    conninfo) cmd_conninfo "$@" ;;
    *) echo "pg_server.sh: unknown command $command" >&2; exit 2 ;;
esac
