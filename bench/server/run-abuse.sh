#!/usr/bin/env bash
# Abuse rows against a vade-server on loopback, each bounded in time (a minute or so in all):
#   bench/server/run-abuse.sh [BIN_DIR] [SERVER_BIN]
# BIN_DIR holds vade_server_abuse (default build/bin); SERVER_BIN is the vade-server to measure
# (default BIN_DIR/vade-server), so that an older build can be measured the same way.
set -euo pipefail
bin_dir=${1:-build/bin}
server_bin=${2:-$bin_dir/vade-server}
abuse="$bin_dir/vade_server_abuse"
[ -x "$abuse" ] && [ -x "$server_bin" ] || { echo "need $abuse and $server_bin" >&2; exit 1; }
ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$((20000 + RANDOM % 40000))
start_server() {
  [ -n "$server_pid" ] && { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }
  "$server_bin" --listen "127.0.0.1:$port" --data-dir "$work/data" --rdap-refresh off \
    --client-writes-per-minute 0 --client-lookups-per-minute 0 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "the server did not start" >&2; exit 1
}

echo "== 1,000 slow connections (one byte a second)"; start_server; "$abuse" "$port" "$server_pid" slow 1000
echo "== 64 slow connections"; start_server; "$abuse" "$port" "$server_pid" slow 64
echo "== 10,000 idle keep-alive connections"; start_server; "$abuse" "$port" "$server_pid" idle 10000
echo "== burst of 500 connections"; start_server; "$abuse" "$port" "$server_pid" burst 500
echo "== 300 MiB chunked body"; start_server; timeout 60 "$abuse" "$port" "$server_pid" chunked 300 || echo "(no end within 60 s)"
echo "== malformed framing"; start_server; "$abuse" "$port" "$server_pid" framing
