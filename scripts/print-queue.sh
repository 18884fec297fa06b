#!/usr/bin/env bash
# A private CUPS server with one print queue whose jobs land as files, so the
# printing tests print through a real print system without paper.
#
#   scripts/print-queue.sh start FOLDER   starts it; prints the environment the
#                                         tests need as KEY=VALUE lines
#   scripts/print-queue.sh stop FOLDER    stops it
#
# The server listens only on FOLDER/cups.sock and has one queue, VornPDF (the
# server's default), that takes each job as the program sent it (PDF) and writes
# it to FOLDER/out/<job id>.prn. Nothing of the system's own CUPS is touched.
# The server stops by itself when the process that started it ends.
# When no server can be started the start prints VORN_PRINT_SKIP=<reason>.
set -euo pipefail

cmd="${1:-}"
dir="${2:-}"
if [[ -z "$cmd" || -z "$dir" ]]; then
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
fi

stop() {
  if [[ -f "$dir/cupsd.pid" ]]; then
    local pid
    pid="$(cat "$dir/cupsd.pid")"
    kill "$pid" 2>/dev/null || true
    # The server writes its state as it ends: whoever removes the folder next
    # waits for that (at most 10 s; an ended server nobody reaped counts as gone).
    for _ in $(seq 100); do
      [[ -e /proc/$pid ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$dir/cupsd.pid"
  fi
}

if [[ "$cmd" == stop ]]; then
  stop
  exit 0
fi

skip() {
  echo "VORN_PRINT_SKIP=$*"
  exit 0
}

command -v cupsd >/dev/null 2>&1 || skip "cupsd is not installed"
command -v lpadmin >/dev/null 2>&1 || skip "lpadmin is not installed"

stop
rm -rf "$dir"
mkdir -p "$dir"/{spool/tmp,cache,state,log,out,bin/backend}
dir="$(cd "$dir" && pwd)"

# The system's filters and helpers, with our one backend beside them.
for d in filter daemon cgi-bin monitor notifier driver; do
  [[ -e /usr/lib/cups/$d ]] && ln -s "/usr/lib/cups/$d" "$dir/bin/$d"
done
cat >"$dir/bin/backend/vornfile" <<'EOF'
#!/bin/sh
# vornfile:FOLDER - each job into FOLDER/<job id>.prn, written whole before it appears.
if [ $# -eq 0 ]; then
  echo 'file vornfile "Unknown" "Vorn test output"'
  exit 0
fi
out="${DEVICE_URI#vornfile:}"
umask 022
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$out/$1.tmp" || exit 1
mv "$out/$1.tmp" "$out/$1.prn"
EOF
# Owner-only: cupsd runs it as its own user, who can write into a private folder.
chmod 700 "$dir/bin/backend/vornfile"

cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Sandboxing Relaxed
EOF
cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
cupsd_pid=$!
echo "$cupsd_pid" >"$dir/cupsd.pid"
# The server ends with whoever started it, also when that one dies without
# calling stop.
owner=$PPID
(
  while kill -0 "$owner" 2>/dev/null && kill -0 "$cupsd_pid" 2>/dev/null; do sleep 2; done
  kill "$cupsd_pid" 2>/dev/null
) </dev/null >/dev/null 2>&1 &

export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 50); do
  [[ -S "$dir/cups.sock" ]] && lpstat -r >/dev/null 2>&1 && break
  sleep 0.2
done
if ! lpstat -r >/dev/null 2>&1; then
  reason="$(tail -n 3 "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
  stop
  skip "cupsd did not start: $reason"
fi
# A raw queue: the job reaches the backend exactly as the program sent it.
if ! lpadmin -p VornPDF -E -v "vornfile:$dir/out" -m raw >/dev/null 2>"$dir/log/lpadmin.err" ||
  ! lpadmin -d VornPDF >/dev/null 2>>"$dir/log/lpadmin.err"; then
  reason="$(grep -v deprecated "$dir/log/lpadmin.err" | tr '\n' ' ')"
  stop
  skip "the print queue could not be made: $reason"
fi

echo "CUPS_SERVER=$dir/cups.sock"
echo "VORN_PRINT_QUEUE=VornPDF"
echo "VORN_PRINT_OUT=$dir/out"
