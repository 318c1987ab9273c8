#!/usr/bin/env bash
# Attacks from many loopback addresses on vade-server, and on nginx beside it where nginx can take
# the same attack; each row bounded in time (about four minutes in all):
#   bench/server/run-attacks.sh [BIN_DIR] [SERVER_BIN]
# BIN_DIR holds vade_server_attack, vade_server_abuse and vade_server_load (default build/bin);
# SERVER_BIN is the vade-server to measure (default BIN_DIR/vade-server), so that an older build
# can be measured the same way. ONLY="hold slow" runs only the rows named (hold slow trickled flood
# huge sigterm descriptors framing). Needs nginx (Debian package nginx-light).
set -euo pipefail
bin_dir=${1:-build/bin}
server_bin=${2:-$bin_dir/vade-server}
attack="$bin_dir/vade_server_attack"
abuse="$bin_dir/vade_server_abuse"
load="$bin_dir/vade_server_load"
for tool in "$attack" "$abuse" "$load" "$server_bin"; do
  [ -x "$tool" ] || { echo "need $tool" >&2; exit 1; }
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_bin" ] || { echo "nginx is missing (Debian package nginx-light)" >&2; exit 1; }
ulimit -n "$(ulimit -Hn)"

work=$(mktemp -d)
chmod 755 "$work"
pids=()
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000)) # below the ephemeral ports of connecting sockets
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}
wait_for_port() {
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on port $1" >&2; exit 1
}

# ".com" answers, ".net" trickles, ".org" answers 100 MB.
answering=$(free_port); "$load" registry "$answering" & pids+=($!)
trickling=$(free_port); "$attack" trickler "$trickling" & pids+=($!)
huge=$(free_port); "$attack" huge-registry "$huge" & pids+=($!)
for p in "$answering" "$trickling" "$huge"; do wait_for_port "$p"; done
printf '{"services":[[["com"],["http://127.0.0.1:%s/"]],[["net"],["http://127.0.0.1:%s/"]],[["org"],["http://127.0.0.1:%s/"]]]}' \
  "$answering" "$trickling" "$huge" >"$work/bootstrap.json"
: >"$work/whois.txt" # no WHOIS fallback: nothing leaves loopback

# nginx as in run-liste-oku.sh, serving the empty market's answer as a static file.
nginx_port=$(free_port)
mkdir -p "$work/www" "$work/nginx-temp"
printf 0 >"$work/www/liste.json"
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_requests 100000;
  default_type text/plain;
  client_body_temp_path $work/nginx-temp;
  proxy_temp_path $work/nginx-temp;
  fastcgi_temp_path $work/nginx-temp;
  uwsgi_temp_path $work/nginx-temp;
  scgi_temp_path $work/nginx-temp;
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
CONF
"$nginx_bin" -c "$work/nginx.conf" -p "$work" & pids+=($!)
wait_for_port "$nginx_port"
nginx_pid=$!

port=$(free_port)
# Offers ask for a DNS proof of control where the server knows of one; the writes of these rows have
# none to give on loopback, so the server is told to ask none (an older one asks none anyway).
no_proof=()
"$server_bin" --help 2>&1 | grep -- '--resolver' >/dev/null && no_proof=(--resolver off)
start_server() { # [limit on descriptors] extra options of vade-server...
  [ -n "$server_pid" ] && { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
  rm -rf "$work/data"
  local files=$(ulimit -Hn)
  if [ "${1:-}" = "--descriptors" ]; then files=$2; shift 2; fi
  (ulimit -n "$files"; exec "$server_bin" --listen "127.0.0.1:$port" --data-dir "$work/data" \
    --rdap-refresh off --rdap-bootstrap "$work/bootstrap.json" --whois-servers "$work/whois.txt" \
    --client-writes-per-minute 0 ${VADE_SERVER_ARGS:-} "$@" 2>"$work/server.log") &
  server_pid=$!
  wait_for_port "$port"
}

row() { [ -z "${ONLY:-}" ] || [[ " $ONLY " == *" $1 "* ]]; }

if row hold; then
  echo "== 16 addresses hold as many keep-alive connections as they can"
  start_server; "$attack" "$port" "$server_pid" hold 16 10
  echo "  nginx:"; TARGET=nginx "$attack" "$nginx_port" "$nginx_pid" hold 16 10
fi
if row slow; then
  echo "== 1,000 slow-header connections from 16 addresses"
  start_server; "$attack" "$port" "$server_pid" slow 1000 16
  echo "  nginx:"; TARGET=nginx "$attack" "$nginx_port" "$nginx_pid" slow 1000 16
  echo "== 16,384 slow-header connections from 16 addresses (as many as the server's slots)"
  start_server; "$attack" "$port" "$server_pid" slow 16384 16
  echo "  nginx:"; TARGET=nginx "$attack" "$nginx_port" "$nginx_pid" slow 16384 16
fi
if row trickled; then
  echo "== 400 lookups at a registry that trickles (1 byte every 1.5 s), from 8 addresses"
  start_server --registry-queries-per-minute 0 "${no_proof[@]}"; "$attack" "$port" "$server_pid" trickled 400
fi
if row flood; then
  echo "== one address sends 4,300 lookups at the trickling registry"
  start_server --registry-queries-per-minute 0 "${no_proof[@]}"; "$attack" "$port" "$server_pid" flood 4300
fi
if row huge; then
  echo "== answers of 100 MB (a header line, a body)"
  start_server --registry-queries-per-minute 0; "$attack" "$port" "$server_pid" huge 3
fi
if row sigterm; then
  echo "== SIGTERM while 64 lookups hang at the trickling registry"
  start_server --registry-queries-per-minute 0; "$attack" "$port" "$server_pid" sigterm 64
  wait "$server_pid" 2>/dev/null || true; server_pid=""
fi
if row descriptors; then
  echo "== a descriptor limit of 200: 300 idle connections, then honest reads"
  start_server --descriptors 200; "$attack" "$port" "$server_pid" idle-then-honest 300
fi
if row framing; then
  echo "== lenient framing"
  start_server; "$abuse" "$port" "$server_pid" framing
  echo "  nginx:"; "$abuse" "$nginx_port" "$nginx_pid" framing
fi
