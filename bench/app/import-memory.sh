#!/usr/bin/env bash
# The peak memory of an import: `vade --import-csv FILE` (the preview: nothing is stored), then
# `vade --import-csv FILE --yes` (every record and its four reminders stored), of a file of LINES dated
# lines asking for all four reminders, each into an empty data folder. MODE=preview or MODE=yes runs
# only the one; MODE=window runs the window's Import of the same file instead (the real window
# offscreen, bench/app/window_import_memory.cpp), which then holds and lists every record.
set -euo pipefail
build=${1:-build}
lines=${LINES:-1000000}
mode=${MODE:-both}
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

run() { # what, folder, extra arguments
  local what=$1 folder=$2
  shift 2
  mkdir "$folder"
  /usr/bin/time -f "$what of $lines lines: %e s, peak memory (max RSS) %M KiB" \
    "$build/bin/vade" --data-dir "$folder" --server http://127.0.0.1:9 --import-csv "$data/in.csv" "$@" \
    2>&1 >/dev/null | grep 'peak memory'
}
if [ "$mode" = window ]; then
  mkdir "$data/window"
  /usr/bin/time -f "window import of $lines lines: %e s, peak memory (max RSS) %M KiB" \
    "$build/bin/window_import_memory" "$data/window" "$data/in.csv" 2>&1 >/dev/null | grep 'peak memory'
  exit
fi
if [ "$mode" != yes ]; then run preview "$data/preview"; fi
if [ "$mode" != preview ]; then run "import (--yes)" "$data/yes" --yes; fi
