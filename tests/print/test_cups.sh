#!/usr/bin/env bash
# Prints through a CUPS scheduler of its own: configuration, spool, socket and logs in a temporary
# folder, listening only on its socket, with a cups-pdf queue as its default printer. The system's
# scheduler (if any) is not touched. Runs build/bin/cups_printcheck against it, then stops it.
# Needs root: cups-pdf refuses to run otherwise. QINGHE_CUPS_KEEP=<folder> keeps the pages as PNG.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
check="$PWD/$BUILD_DIR/bin/cups_printcheck"
[ -x "$check" ] || { echo "missing $check: build first"; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "the printing test runs a CUPS scheduler with the cups-pdf backend: run it as root"; exit 1; }
for tool in cupsd lpadmin lpstat cupsenable; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/deps.sh"; exit 1; }
done
[ -f /usr/lib/cups/backend/cups-pdf ] || { echo "missing the cups-pdf backend: run scripts/deps.sh"; exit 1; }

root=$(mktemp -d /tmp/qinghe-cups.XXXXXX)
chmod 755 "$root"   # the filters run as the lp user
queue="qinghe-test-$$"
# cups-pdf reads its settings only from /etc/cups, one file per queue named in its device URI.
pdfconf="/etc/cups/cups-pdf-$queue.conf"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -f "$pdfconf"
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root"/{spool,tmp,cache,state,log,ppd,out,pdfspool,home}
chmod 1777 "$root/tmp" "$root/out"
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
SystemGroup root
CONF
cat > "$root/cupsd.conf" <<CONF
Listen $root/cups.sock
Browsing Off
BrowseLocalProtocols none
WebInterface No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$pdfconf" <<CONF
Out $root/out
AnonDirName $root/out
Spool $root/pdfspool
Label 2
CONF

cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" > "$root/log/cupsd.out" 2>&1 &
pid=$!
# Only this scheduler, and no personal default printer of whoever runs the test.
export CUPS_SERVER="$root/cups.sock" HOME="$root/home"
unset LPDEST PRINTER
for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  kill -0 "$pid" 2>/dev/null || { echo "cupsd did not start:"; cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null; exit 1; }
  sleep 0.2
done
lpstat -r | grep -q "is running" || { echo "cupsd does not answer"; exit 1; }
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>&1 | grep -v "deprecated" || true
lpadmin -d "$queue"
echo "CUPS scheduler $pid on $CUPS_SERVER, default queue $queue"

status=0
QT_QPA_PLATFORM=offscreen QINGHE_CUPS_QUEUE="$queue" QINGHE_CUPS_OUT="$root/out" "$check" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- scheduler log"; tail -n 60 "$root/log/error_log" 2>/dev/null || true
fi
exit "$status"
