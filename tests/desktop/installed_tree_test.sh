#!/usr/bin/env bash
# Installs the build to a temporary prefix as `cmake --install` does for a user, checks each file is in
# its standard place, and runs the installed app from there.
set -euo pipefail
build=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/vade bin/vade-server share/vade/assets/manager.db share/vade/assets/lang/TR.txt \
  share/vade/assets/help/RU.txt share/vade/assets/about/EN.txt share/applications/app.vade.Vade.desktop \
  share/systemd/user/vade-reminders.service share/systemd/user/vade-reminders.timer \
  share/systemd/user/vade-server.service; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
"$root/scripts/check-installed" "$prefix" http://127.0.0.1:1

# The user units start the installed programs.
for unit in vade-reminders.service vade-server.service; do
  program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$prefix/share/systemd/user/$unit")
  [ "$program" = "$prefix/bin/${program##*/}" ] && [ -x "$program" ] || fail "$unit starts $program"
done

# Installed to ~/.local, the assets lie beside the default data folder (~/.local/share/vade): a run
# without --data-dir stores its language in its own database and leaves the installed template as it is.
template="$prefix/share/vade/assets/manager.db"
before=$(sha256sum <"$template")
env -u VADE_ASSETS_DIR -u VADE_DATA_DIR QT_QPA_PLATFORM=offscreen VADE_SERVER_URL=http://127.0.0.1:1 \
  XDG_RUNTIME_DIR="$prefix" XDG_DATA_HOME="$prefix/share" timeout 60 "$prefix/bin/vade" \
  --screenshot "$prefix/home.png" 2>"$prefix/run.log" || { cat "$prefix/run.log" >&2; fail "the run failed"; }
[ "$(sha256sum <"$template")" = "$before" ] || fail "the run wrote into the installed template $template"
[ -s "$prefix/share/vade/manager.db" ] || fail "no database in the default data folder"

"$prefix/bin/vade-server" --help >/dev/null
echo "installed tree: ok"
