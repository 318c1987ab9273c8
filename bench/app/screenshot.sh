#!/usr/bin/env bash
# Start-up to saved PNG with 10,000 records, and the app's peak memory: `vade --screenshot` on a data
# folder seeded with a portfolio, run several times, no server reachable (the app waits at most for a
# refused connection).
set -euo pipefail
build=${1:-build}
runs=${RUNS:-7}
count=${COUNT:-10000}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$(dirname "$0")/seed-portfolio.sh" "$build" "$data" "$count"

times=()
for run in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$build/bin/vade" --data-dir "$data" --server http://127.0.0.1:9 --screenshot "$data/shot.png" 2>/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "screenshot with $count records, ms per run: $(echo $sorted | tr '\n' ' ')"
echo "median ms: $(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")"
/usr/bin/time -f "peak memory (max RSS): %M KiB" "$build/bin/vade" --data-dir "$data" --server http://127.0.0.1:9 \
  --screenshot "$data/shot.png" 2>&1 | grep 'peak memory'
