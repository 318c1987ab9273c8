#!/usr/bin/env bash
# Seeds DIR/manager.db from the build's template with COUNT records (every seventh a hosting
# account), in English: the portfolio the start-up benchmarks open.
set -euo pipefail
build=$1 dir=$2 count=$3
cp "$build/assets/manager.db" "$dir/manager.db"
sqlite3 "$dir/manager.db" <<SQL
UPDATE ayar SET dil = 1;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $count)
INSERT INTO hizmetler (hizmettur, domain, register, bastarih, bittarih, kalangunsayisi)
SELECT CASE WHEN i % 7 = 0 THEN 2 ELSE 1 END, 'portfolio-' || i || '.com', 'Registrar ' || (i % 13),
       date('now', '-3 years'), date('now', ((i % 730) - 73) || ' days'), 0 FROM n;
SQL
