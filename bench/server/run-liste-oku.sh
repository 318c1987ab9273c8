#!/usr/bin/env bash
# Loopback load on vade-server: "liste_oku" with 1,000 offers, against nginx serving the same JSON
# as a static file, and a cached "domainkontrol" (nginx also plays the registry's RDAP service).
#   bench/server/run-liste-oku.sh [BIN_DIR] [SECONDS]
# BIN_DIR holds vade-server (default build/bin); each wrk run takes SECONDS (default 10): the list
# with 2 and with 8 threads at 50 connections against nginx in the same run, and at 500
# connections; the cached lookup with 2 threads and 50 connections, and with 1 and 4. Prints
# requests per second and the 99th percentile latency. VADE_SERVER_ARGS="--io-threads 4" passes
# options to vade-server.
# ROUNDS=N (default 1) runs the two 8-thread rows N times, each round vade-server and nginx in turn
# (and COMPARE_BIN, another vade-server binary on the same data, when given), and prints each
# round's ratio to nginx and their median, since a busy machine moves single runs a lot.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bin_dir=${1:-build/bin}
seconds=${2:-10}
server_bin="$bin_dir/vade-server"
[ -x "$server_bin" ] || { echo "no vade-server in $bin_dir" >&2; exit 1; }
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    { echo "$tool is missing (Debian packages wrk, nginx-light, curl)" >&2; exit 1; }
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}
wait_for_port() {
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nothing listens on port $1" >&2
  return 1
}
summary() {  # label, wrk output file
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' "$2")
  p99=$(awk '$1 == "99%" {print $2}' "$2")
  printf '%-44s %12s req/s   p99 %s\n' "$1" "$rps" "$p99"
  grep -E 'Non-2xx|Socket errors' "$2" || true
}

# nginx: the static copy of the list, and an RDAP answer for the lookup.
nginx_port=$(free_port)
mkdir -p "$work/www/domain" "$work/nginx-temp"
cat >"$work/www/domain/ornekalan.com" <<'JSON'
{"objectClassName":"domain","ldhName":"ORNEKALAN.COM","entities":[{"objectClassName":"entity","roles":["registrar"],"publicIds":[{"type":"IANA Registrar ID","identifier":"1068"}],"vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Example Registrar, Inc."]]]}],"events":[{"eventAction":"registration","eventDate":"1997-09-15T04:00:00Z"},{"eventAction":"expiration","eventDate":"2028-09-14T04:00:00Z"}]}
JSON
cat >"$work/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  default_type text/plain;
  client_body_temp_path $work/nginx-temp;
  proxy_temp_path $work/nginx-temp;
  fastcgi_temp_path $work/nginx-temp;
  uwsgi_temp_path $work/nginx-temp;
  scgi_temp_path $work/nginx-temp;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
CONF
"$nginx_bin" -c "$work/nginx.conf" -p "$work" &
pids+=($!)
wait_for_port "$nginx_port"

printf '{"services":[[["com"],["http://127.0.0.1:%s/"]]]}' "$nginx_port" >"$work/bootstrap.json"
# The seeded offers have no DNS proof of control to give on loopback and all come from one address:
# a server that asks for proofs and counts offers per address is told to do neither (an older one
# does neither anyway).
no_proof() { "$1" --help 2>&1 | grep -- '--resolver' >/dev/null && echo "--resolver off --offers-per-address-per-day 0" || true; }
start_vade() {  # binary, port, log file: a vade-server on the bench's data folder and registry
  "$1" --listen "127.0.0.1:$2" --data-dir "$work/data" --rdap-refresh off \
    --rdap-bootstrap "$work/bootstrap.json" --client-writes-per-minute 0 \
    --client-lookups-per-minute 0 --registry-queries-per-minute 0 $(no_proof "$1") ${VADE_SERVER_ARGS:-} \
    2>"$3" &
  pids+=($!)
  wait_for_port "$2"
}
server_port=$(free_port)
start_vade "$server_bin" "$server_port" "$work/vade-server.log"
url="http://127.0.0.1:$server_port/selvario.php"

echo "Seeding 1,000 offers..."
for i in $(seq 1 1000); do
  printf 'komut=domain_kaydet&domain=satilik-alan-%04d&uzanti=com&kategori=%d&fiyat=%d+TL&iletisim=0555+000+%04d+%%2F+satici%d%%40example.com&anahtar=bench-owner-key-%04d\n' \
    "$i" $((i % 20 + 1)) $((i * 10)) "$i" "$i" "$i"
done | while read -r body; do
  answer=$(curl -s --data-binary "$body" "$url")
  [ "$answer" = "1" ] || { echo "seeding failed: $answer" >&2; exit 1; }
done
curl -s -d komut=liste_oku "$url" >"$work/www/liste.json"
bytes=$(wc -c <"$work/www/liste.json")
echo "The list is $bytes bytes."
[ "$(curl -s "http://127.0.0.1:$nginx_port/liste.json" | cmp - "$work/www/liste.json" && echo same)" = same ]
[ "$(curl -s -d 'komut=domainkontrol&domain=ornekalan.com' "$url" | grep -c 'Registry Expiry Date')" = 1 ] ||
  { echo "the lookup did not find the name at the nginx registry" >&2; exit 1; }

echo "wrk: $seconds s each run"
wrk -t2 -c50 -d"${seconds}s" --latency -s "$here/post-liste-oku.lua" "$url" >"$work/wrk-vade.txt"
wrk -t2 -c50 -d"${seconds}s" --latency "http://127.0.0.1:$nginx_port/liste.json" >"$work/wrk-nginx.txt"
wrk -t8 -c50 -d"${seconds}s" --latency -s "$here/post-liste-oku.lua" "$url" >"$work/wrk-vade-8.txt"
wrk -t8 -c50 -d"${seconds}s" --latency "http://127.0.0.1:$nginx_port/liste.json" >"$work/wrk-nginx-8.txt"
wrk -t8 -c500 -d"${seconds}s" --latency -s "$here/post-liste-oku.lua" "$url" >"$work/wrk-vade-500.txt"
wrk -t8 -c500 -d"${seconds}s" --latency "http://127.0.0.1:$nginx_port/liste.json" >"$work/wrk-nginx-500.txt"
wrk -t2 -c50 -d"${seconds}s" --latency -s "$here/post-domainkontrol.lua" "$url" >"$work/wrk-lookup.txt"
wrk -t1 -c4 -d"${seconds}s" --latency -s "$here/post-domainkontrol.lua" "$url" >"$work/wrk-lookup-light.txt"
rps_of() { awk '/^Requests\/sec:/ {print $2}' "$1"; }
median() { tr ' ' '\n' | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
if [ -n "${COMPARE_BIN:-}" ]; then
  compare_port=$(free_port)
  start_vade "$COMPARE_BIN" "$compare_port" "$work/compare.log"
fi
for connections in 50 500; do
  ratios="" compare_ratios=""
  for round in $(seq 1 "${ROUNDS:-1}"); do
    wrk -t8 -c"$connections" -d"${seconds}s" -s "$here/post-liste-oku.lua" "$url" >"$work/round-vade.txt"
    wrk -t8 -c"$connections" -d"${seconds}s" "http://127.0.0.1:$nginx_port/liste.json" >"$work/round-nginx.txt"
    ratio=$(echo "$(rps_of "$work/round-vade.txt") $(rps_of "$work/round-nginx.txt")" | awk '{printf "%.2f", $1 / $2}')
    ratios="$ratios $ratio"
    line="round $round, $connections connections: vade-server $(rps_of "$work/round-vade.txt")/s, nginx $(rps_of "$work/round-nginx.txt")/s, ${ratio}x"
    if [ -n "${COMPARE_BIN:-}" ]; then
      wrk -t8 -c"$connections" -d"${seconds}s" -s "$here/post-liste-oku.lua" \
        "http://127.0.0.1:$compare_port/selvario.php" >"$work/round-compare.txt"
      compare=$(echo "$(rps_of "$work/round-compare.txt") $(rps_of "$work/round-nginx.txt")" | awk '{printf "%.2f", $1 / $2}')
      compare_ratios="$compare_ratios $compare"
      line="$line; compared $(rps_of "$work/round-compare.txt")/s, ${compare}x"
    fi
    echo "$line"
  done
  echo "median of the rounds at $connections connections: vade-server $(echo $ratios | median)x nginx" \
    "${COMPARE_BIN:+(compared: $(echo $compare_ratios | median)x)}"
done

summary "vade-server POST liste_oku (1,000 offers)" "$work/wrk-vade.txt"
summary "nginx GET of the same JSON (static file)" "$work/wrk-nginx.txt"
summary "  vade-server, 8 threads, 50 connections" "$work/wrk-vade-8.txt"
summary "  nginx, 8 threads, 50 connections" "$work/wrk-nginx-8.txt"
summary "  vade-server, 8 threads, 500 connections" "$work/wrk-vade-500.txt"
summary "  nginx, 8 threads, 500 connections" "$work/wrk-nginx-500.txt"
summary "vade-server POST domainkontrol (cached)" "$work/wrk-lookup.txt"
summary "  the same with 1 thread, 4 connections" "$work/wrk-lookup-light.txt"
