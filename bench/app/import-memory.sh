#!/usr/bin/env bash
# The peak memory of an import's preview: `vade --import-csv FILE` (without --yes, so nothing is
# stored) on a file of LINES dated lines asking for all four reminders, into an empty data folder.
set -euo pipefail
build=${1:-build}
lines=${LINES:-1000000}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

python3 - "$data/in.csv" "$lines" <<'PY'
import datetime, sys
path, count = sys.argv[1], int(sys.argv[2])
first = datetime.date(2030, 1, 1)
with open(path, "w", newline="") as f:
    f.write("kind,name,registrar,created,expires,days_left,reminders,on_sale\r\n")
    for i in range(count):
        kind = "hosting" if i % 10 == 0 else "domain"
        expires = first + datetime.timedelta(days=i % 700)
        f.write(f"{kind},import-{i}.com,Registrar,2020-01-01,{expires},0,3 7 15 30,0\r\n")
PY
mkdir "$data/folder"
/usr/bin/time -f "preview of $lines lines: %e s, peak memory (max RSS) %M KiB" \
  "$build/bin/vade" --data-dir "$data/folder" --server http://127.0.0.1:9 --import-csv "$data/in.csv" \
  2>&1 >/dev/null | grep 'peak memory'
