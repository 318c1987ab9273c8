#!/usr/bin/env bash
# Abuse and load rows against a vade-server on loopback, each bounded in time (ten minutes or so
# in all, most of it writing 30,000 offers):
#   bench/server/run-abuse.sh [BIN_DIR] [SERVER_BIN]
# BIN_DIR holds vade_server_abuse and vade_server_load (default build/bin); SERVER_BIN is the
# vade-server to measure (default BIN_DIR/vade-server), so that an older build can be measured the
# same way. The PostgreSQL rows run when the Debian package postgresql is there. ONLY="names fair"
# runs only the rows named (slow idle burst chunked framing names fair readers rounds list postgres).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin_dir=${1:-build/bin}
server_bin=${2:-$bin_dir/vade-server}
abuse="$bin_dir/vade_server_abuse"
load="$bin_dir/vade_server_load"
[ -x "$abuse" ] && [ -x "$load" ] && [ -x "$server_bin" ] || { echo "need $abuse, $load and $server_bin" >&2; exit 1; }
ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d)
chmod 755 "$work"
server_pid=""
registry_pid=""
pg_dir=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$registry_pid" ] && kill "$registry_pid" 2>/dev/null || true
  [ -n "$pg_dir" ] && { "$root/scripts/server-postgres" stop "$pg_dir" >/dev/null 2>&1 || true; }
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$((20000 + RANDOM % 20000))
registry_port=$((40000 + RANDOM % 20000))
wait_for_port() {
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on port $1" >&2; exit 1
}
# A registry's RDAP service for every row that looks names up.
"$load" registry "$registry_port" &
registry_pid=$!
wait_for_port "$registry_port"
printf '{"services":[[["com"],["http://127.0.0.1:%s/"]]]}' "$registry_port" >"$work/bootstrap.json"

# These rows open thousands of connections from one address; a server that caps them per address
# is told not to, so that an older build is measured the same way.
per_address=()
if "$server_bin" --help | grep -- --max-connections-per-address >/dev/null; then per_address=(--max-connections-per-address 0); fi
start_server() { # extra options of vade-server...
  [ -n "$server_pid" ] && { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$work/data"
  "$server_bin" --listen "127.0.0.1:$port" --data-dir "$work/data" --rdap-refresh off \
    --rdap-bootstrap "$work/bootstrap.json" --client-writes-per-minute 0 --client-lookups-per-minute 0 \
    "${per_address[@]}" "$@" 2>"$work/server.log" &
  server_pid=$!
  wait_for_port "$port"
}

row() { [ -z "${ONLY:-}" ] || [[ " $ONLY " == *" $1 "* ]]; }

if row slow; then
  echo "== 1,000 slow connections (one byte a second)"; start_server; "$abuse" "$port" "$server_pid" slow 1000
  echo "== 64 slow connections"; start_server; "$abuse" "$port" "$server_pid" slow 64
fi
if row idle; then
  echo "== 10,000 idle keep-alive connections"; start_server; "$abuse" "$port" "$server_pid" idle 10000
fi
if row burst; then
  echo "== burst of 500 connections"; start_server; "$abuse" "$port" "$server_pid" burst 500
fi
if row chunked; then
  echo "== 300 MiB chunked body"; start_server
  timeout 60 "$abuse" "$port" "$server_pid" chunked 300 || echo "(no end within 60 s)"
fi
if row framing; then
  echo "== malformed framing"; start_server; "$abuse" "$port" "$server_pid" framing
fi
if row names; then
  echo "== names"; start_server; "$load" "$port" "$server_pid" names
fi
if row fair; then
  echo "== one registry's limit (120 a minute), with the client's address from a proxy's header"
  start_server --client-address-header X-Client; "$load" "$port" "$server_pid" fair
  start_server; "$load" "$port" "$server_pid" paste
fi
if row readers; then
  echo "== readers while 4 writers write, 1,000 offers"
  start_server; "$load" "$port" "$server_pid" seed 1000; "$load" "$port" "$server_pid" readers 10
fi
if row rounds; then
  echo "== memory over three rounds of the same load (reads, writes, lookups, 2,000 connections)"
  start_server --registry-queries-per-minute 0; "$load" "$port" "$server_pid" seed 1000
  "$load" "$port" "$server_pid" rounds 3
fi
if row list; then
  echo "== a list of 30,000 offers"
  start_server; "$load" "$port" "$server_pid" seed 30000; "$load" "$port" "$server_pid" latency 2000
fi

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if row postgres && [ -n "$pg_bin" ] && [ -x "$root/scripts/server-postgres" ]; then
  pg_dir="$work/pg"
  url=$("$root/scripts/server-postgres" start "$pg_dir")
  postmaster=$(head -n 1 "$pg_dir/data/postmaster.pid")
  as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
  echo "== PostgreSQL frozen 15 s (SIGSTOP), then restarted"
  # Lookups unpaced by the registry budget, so that what they show is the database's part alone.
  start_server --storage "$url" --registry-queries-per-minute 0; "$load" "$port" "$server_pid" seed 100
  # The cluster's own processes, by their ids: the postmaster and its children.
  frozen=("$postmaster" $(pgrep -P "$postmaster"))
  kill -STOP "${frozen[@]}"
  "$load" "$port" "$server_pid" frozen 15
  kill -CONT "${frozen[@]}"
  as_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w -t 60 restart >/dev/null
  "$load" "$port" "$server_pid" after-restart 20
fi
