#!/usr/bin/env bash
# A PostgreSQL 15 cluster of our own in a folder, reached only through a Unix socket inside it (no TCP):
#   tools/server/local_pg.sh start DIR   initdb on first use, start, create the "blockwise" database; prints its URL
#   tools/server/local_pg.sh stop DIR    fast shutdown
#   tools/server/local_pg.sh restart DIR fast shutdown and start again (sessions are cut, as in a real restart)
#   tools/server/local_pg.sh url DIR     the URL only
# PostgreSQL refuses to run as root: as root, the cluster belongs to the "postgres" system user (the Debian
# package makes it) and runs under runuser; otherwise it runs as the current user.
set -euo pipefail
BIN="${BW_PG_BIN:-/usr/lib/postgresql/15/bin}"
cmd="${1:-}"
dir="${2:-}"
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop|url DIR" >&2
  exit 2
fi
dir="$(realpath -m "$dir")"
data="$dir/pgdata"
sock="$dir/socket"
url="postgresql://blockwise@/blockwise?host=$sock"

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
  url) echo "$url" ;;
  start)
    if [ ! -x "$BIN/initdb" ]; then
      echo "no PostgreSQL 15 in $BIN (tools/deps.sh installs postgresql-15)" >&2
      exit 1
    fi
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      id postgres >/dev/null 2>&1 || { echo "running as root needs the postgres system user" >&2; exit 1; }
      chown postgres: "$dir"
      if ! runuser -u postgres -- test -w "$dir"; then
        echo "the postgres user cannot reach $dir (a parent folder is closed to it)" >&2
        exit 1
      fi
    fi
    chmod 700 "$dir"
    if [ ! -f "$data/PG_VERSION" ]; then
      as_owner "$BIN/initdb" -D "$data" -U blockwise --auth=trust -E UTF8 --no-locale >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    as_owner mkdir -p "$sock"
    if ! as_owner "$BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
      # No TCP at all; the socket folder is the owner's alone (root reaches it too).
      as_owner "$BIN/pg_ctl" -D "$data" -l "$dir/postgres.log" -w -t 60 \
        -o "-c listen_addresses='' -c unix_socket_directories='$sock' -c unix_socket_permissions=0700" start >/dev/null ||
        { tail -20 "$dir/postgres.log" >&2; exit 1; }
    fi
    if ! as_owner "$BIN/psql" -h "$sock" -U blockwise -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname='blockwise'" |
        grep -q 1; then
      as_owner "$BIN/createdb" -h "$sock" -U blockwise blockwise
    fi
    echo "$url"
    ;;
  restart)
    as_owner "$BIN/pg_ctl" -D "$data" -l "$dir/postgres.log" -m fast -w -t 60 restart >/dev/null 2>&1
    ;;
  stop)
    if [ -f "$data/PG_VERSION" ]; then as_owner "$BIN/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true; fi
    ;;
  *)
    echo "usage: $0 start|stop|restart|url DIR" >&2
    exit 2
    ;;
esac
