#!/usr/bin/env bash
# Peak memory of start-up to saved PNG against the data it holds: `vade --screenshot` on an empty data
# folder and on a portfolio of COUNT records (100,000 by default), no server reachable. Prints both
# peaks (max RSS), the size of the portfolio's manager.db, and what the records add to the empty app
# as a multiple of that size.
set -euo pipefail
build=${1:-build}
count=${COUNT:-100000}
runs=${RUNS:-3}
here=$(dirname "$0")
empty=$(mktemp -d)
full=$(mktemp -d)
trap 'rm -rf "$empty" "$full"' EXIT

cp "$build/assets/manager.db" "$empty/manager.db"
sqlite3 "$empty/manager.db" "UPDATE ayar SET dil = 1"
"$here/seed-portfolio.sh" "$build" "$full" "$count"

peak_kib() { # data folder: the lowest peak of RUNS starts (the first start of the day is not one)
  local best=""
  "$build/bin/vade" --data-dir "$1" --server http://127.0.0.1:9 --screenshot "$1/shot.png" >/dev/null 2>&1
  for _ in $(seq 1 "$runs"); do
    local kib
    kib=$(/usr/bin/time -f %M "$build/bin/vade" --data-dir "$1" --server http://127.0.0.1:9 \
      --screenshot "$1/shot.png" 2>&1 >/dev/null | tail -1)
    if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then best=$kib; fi
  done
  echo "$best"
}

empty_kib=$(peak_kib "$empty")
full_kib=$(peak_kib "$full")
db_kib=$(($(stat -c %s "$full/manager.db") / 1024))
awk -v e="$empty_kib" -v f="$full_kib" -v d="$db_kib" -v n="$count" 'BEGIN {
  printf "peak memory: empty %d KiB, %d records %d KiB; manager.db %d KiB; above the empty app %.2f x manager.db\n",
         e, n, f, d, (f - e) / d }'
