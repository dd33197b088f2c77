#!/usr/bin/env bash
# The built package: lintian finds no errors, the menu entry is valid, and the unpacked program starts,
# logs in and shows its main window under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=$(ls -1 qinghe_*_amd64.deb | tail -n 1)
echo "package: $deb"

lintian --fail-on error "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/qinghe.desktop"
for f in usr/lib/qinghe/qinghe usr/lib/qinghe/qinghe-sheetreader usr/bin/qinghe \
         usr/share/icons/hicolor/48x48/apps/qinghe.png usr/share/icons/hicolor/256x256/apps/qinghe.png \
         usr/share/doc/qinghe/help.md usr/share/doc/qinghe/copyright; do
  [ -e "$root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
[ "$(readlink "$root/usr/bin/qinghe")" = ../lib/qinghe/qinghe ] || { echo "launcher is not a link to the program"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks the Qt widgets library"; exit 1; }

# Start the unpacked program on an empty folder and log in as Admin with the empty password.
export root
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  unset QT_QPA_PLATFORM
  data="$root/data"
  "$root/usr/bin/qinghe" --dir "$data" --instance-lock-dir "$root" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  login=$(timeout 60 xdotool search --sync --onlyvisible --name "^登录" | head -n 1)
  [ -f "$data/trfp.mdb" ] || { echo "no database created in the data folder"; exit 1; }
  main="^青禾送货单打印软件V6 专业版$"
  if xdotool search --onlyvisible --name "$main" >/dev/null; then echo "main window shown before log-in"; exit 1; fi
  # A click in the password box gives the window the keyboard (there is no window manager); Alt+L is 登录.
  xdotool mousemove --window "$login" 150 90 click 1
  sleep 0.5
  xdotool key alt+l
  timeout 60 xdotool search --sync --onlyvisible --name "$main" >/dev/null
  echo "main window shown"
'
echo "package test passed"
