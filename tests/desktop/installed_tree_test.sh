#!/usr/bin/env bash
# Installs the build to a temporary prefix as `cmake --install` would for a user, checks each file is in
# its standard place and valid, and runs the installed app from there, with no hint where its assets are.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

id=app.vade.Vade
for file in bin/vade bin/vade-server share/vade/assets/manager.db share/vade/assets/lang/TR.txt \
  share/vade/assets/help/RU.txt share/vade/assets/about/EN.txt share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
  share/metainfo/$id.metainfo.xml share/systemd/user/vade-reminders.service \
  share/systemd/user/vade-reminders.timer share/systemd/user/vade-server.service; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo launches another desktop entry"

# The user units start the installed programs.
for unit in vade-reminders.service vade-server.service; do
  program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$prefix/share/systemd/user/$unit")
  [ "$program" = "$prefix/bin/${program##*/}" ] && [ -x "$program" ] || fail "$unit starts $program"
done

# Run from the prefix: the template database is copied from share/vade/assets, the texts are read from there.
data=$prefix/data
log=$prefix/run.log
env -u VADE_ASSETS_DIR -u VADE_DATA_DIR QT_QPA_PLATFORM=offscreen VADE_SERVER_URL=http://127.0.0.1:1 \
  XDG_RUNTIME_DIR="$prefix" timeout 60 "$prefix/bin/vade" --data-dir "$data" --screenshot "$prefix/shot.png" 2>"$log" ||
  { cat "$log" >&2; fail "the installed vade did not end well"; }
[ "$(head -c 8 "$prefix/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG came out"
[ -s "$data/manager.db" ] || fail "no database was made from the installed template"
if grep 'error:' "$log" | grep -v 'push messaging'; then
  fail "the installed vade reported errors"
fi

# Installed to ~/.local, the assets lie beside the default data folder (~/.local/share/vade): a run
# without --data-dir stores its language in its own database and leaves the installed template as it is.
template="$prefix/share/vade/assets/manager.db"
before=$(sha256sum <"$template")
env -u VADE_ASSETS_DIR -u VADE_DATA_DIR QT_QPA_PLATFORM=offscreen VADE_SERVER_URL=http://127.0.0.1:1 \
  XDG_RUNTIME_DIR="$prefix" XDG_DATA_HOME="$prefix/share" timeout 60 "$prefix/bin/vade" \
  --screenshot "$prefix/home.png" 2>"$log" || { cat "$log" >&2; fail "the run on the default data folder failed"; }
[ "$(sha256sum <"$template")" = "$before" ] || fail "the run wrote into the installed template $template"
[ -s "$prefix/share/vade/manager.db" ] || fail "no database in the default data folder"

"$prefix/bin/vade-server" --help >/dev/null
echo "installed tree: ok"
