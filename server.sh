#!/usr/bin/env bash
# The online boards on this machine: builds the release server and game, starts a PostgreSQL 15 cluster of
# its own in the data folder on first use (socket only), migrates it and serves on 127.0.0.1.
#   ./server.sh [--port N] [--data DIR] [--db URL] [other blockwise-server flags]
#   --port  default 8787, the address assets/data/services.json names
#   --data  default ./server-data (the cluster in DIR/pg, replays in DIR/verify)
#   --db    an existing PostgreSQL instead of the local cluster
set -euo pipefail
cd "$(dirname "$0")"
port=8787
data=server-data
db=""
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    --db) db="$2"; shift 2 ;;
    *) extra+=("$1"); shift ;;
  esac
done
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target blockwise blockwise-server
mkdir -p "$data"
if [ -z "$db" ]; then
  db="$(tools/server/local_pg.sh start "$data/pg")"
  trap 'tools/server/local_pg.sh stop "$data/pg"' EXIT
  echo "PostgreSQL: $db"
fi
build/release/blockwise-server --db "$db" --port "$port" --work-dir "$data/verify" "${extra[@]}"
