#!/usr/bin/env bash
# Start-up against its floor: `vade --screenshot` and window_floor (the simplest Qt program that
# opens a window of the same size and saves a grab) run alternately, RUNS pairs each, on an empty
# data folder and on portfolios of COUNTS records (the floor then lists the records it reads with
# the SQLite C API). Prints the medians and the median of the paired ratios.
set -euo pipefail
build=${1:-build}
runs=${RUNS:-9}
counts=${COUNTS:-"0 10000 100000"}
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

ms() { # command...: its wall time in milliseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

for count in $counts; do
  rm -rf "${data:?}"/*
  floor=("$build/bin/window_floor" "$data/floor.png")
  if [ "$count" -eq 0 ]; then
    cp "$build/assets/manager.db" "$data/manager.db"
    sqlite3 "$data/manager.db" "UPDATE ayar SET dil = 1"
  else
    "$here/seed-portfolio.sh" "$build" "$data" "$count"
    floor+=(--records "$data/manager.db")
  fi
  vade=("$build/bin/vade" --data-dir "$data" --server http://127.0.0.1:9 --screenshot "$data/shot.png")
  "${vade[@]}" >/dev/null 2>&1 # the first start of the day writes the days; the runs measure the rest
  pairs=()
  for _ in $(seq 1 "$runs"); do
    pairs+=("$(ms "${vade[@]}") $(ms "${floor[@]}")")
  done
  printf '%s\n' "${pairs[@]}" | awk -v count="$count" '
    { a[NR] = $1; f[NR] = $2; r[NR] = $1 / $2 }
    function med(x, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (x[j] < x[i]) { t = x[i]; x[i] = x[j]; x[j] = t }
      return (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
    }
    END { printf "start-up, %d records: vade %.0f ms, floor %.0f ms, paired ratio %.2f\n", count, med(a, NR), med(f, NR), med(r, NR) }'
done
