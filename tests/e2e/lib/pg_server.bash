# A private PostgreSQL server for one end-to-end script (tests/support/pg_server.sh does the
# work). Source it after session.bash:
#   source "$(dirname "$0")/lib/pg_server.bash"
# It sets $pg_dir; pg_create_database NAME makes an empty database and pg_connection NAME
# prints its connection string (pg_connection NAME tcp: over TCP on 127.0.0.1). The server
# goes with the script, however it ends.

pg_script="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../support" && pwd)/pg_server.sh"
pg_dir=$(bash "$pg_script" init $$) || fail "the private PostgreSQL server was not made"
trap 'bash "$pg_script" remove "$pg_dir"; cleanup' EXIT
bash "$pg_script" start "$pg_dir" || fail "the private PostgreSQL server did not start"

pg_create_database() { bash "$pg_script" createdb "$pg_dir" "$1" || fail "database $1 was not created"; }
pg_connection() { bash "$pg_script" conninfo "$pg_dir" "$@"; }
