#!/usr/bin/env bash
# A print spooler (cupsd) of the test's own, with a cups-pdf queue, for
# end-to-end tests and benchmarks that print. Source this file.
#
#   cups_require           exit 77 (the skip code) when cupsd or cups-pdf is
#                          missing or the script does not run as root (the
#                          cups-pdf backend runs only under a cupsd started by
#                          root and reads its settings from /etc/cups); under
#                          CI=true a missing piece is a failure (exit 1)
#   cups_start QUEUE       start cupsd with everything in a scratch folder of
#                          its own: configuration, spool, logs and a Listen
#                          socket; export CUPS_SERVER (the socket) and add the
#                          cups-pdf queue QUEUE, the server's default, whose
#                          PDFs go to $VELMAR_CUPS_DIR/pdf
#   cups_stop              stop the server and remove what cups_start made
#                          (safe to call twice; call it from the EXIT trap)
#   cups_run CMD...        a CUPS tool (lpadmin, cupsdisable ...) against the
#                          test's server, its output to the server's logs
#   cups_last_job QUEUE    the id of the newest job of QUEUE (0 when none)
#   cups_wait_job ID [SECONDS]  wait until the job has ended, printed or
#                          not (default 30 s); fails on timeout
#   cups_pdf_of ID [SECONDS]    the PDF cups-pdf made of the job, once there
#   cups_document_of ID    the job's document as the server received it
#                          (the server keeps it: PreserveJobFiles)
#   cups_log               the server's error log
#
# VELMAR_CUPS_DIR is the scratch folder, VELMAR_CUPS_SOCKET the socket.

VELMAR_CUPS_DIR=""
VELMAR_CUPS_SOCKET=""
VELMAR_CUPS_PID=""
VELMAR_CUPS_PDF_CONF=""
readonly VELMAR_CUPSD=/usr/sbin/cupsd
readonly VELMAR_CUPS_PDF_PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

cups_require() {
  local missing=""
  [ -x "$VELMAR_CUPSD" ] || missing="$VELMAR_CUPSD is not installed"
  [ -n "$missing" ] || [ -x /usr/lib/cups/backend/cups-pdf ] || missing="the cups-pdf backend is not installed"
  [ -n "$missing" ] || [ -f "$VELMAR_CUPS_PDF_PPD" ] || missing="$VELMAR_CUPS_PDF_PPD is missing"
  [ -n "$missing" ] || command -v lpadmin >/dev/null 2>&1 || missing="lpadmin is not installed"
  [ -n "$missing" ] || [ "$(id -u)" = 0 ] || missing="the test does not run as root"
  [ -n "$missing" ] || return 0
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $missing (scripts/setup.sh installs the print spooler; CI runs as root)" >&2
    exit 1
  fi
  echo "SKIP: $missing" >&2
  exit 77
}

cups_run() { "$@" >>"$VELMAR_CUPS_DIR/log/tools" 2>&1; }

cups_start() {
  local queue=$1 dir
  VELMAR_CUPS_DIR=$(mktemp -d)
  dir=$VELMAR_CUPS_DIR
  chmod 755 "$dir"
  mkdir -p "$dir"/{etc,spool/tmp,spool/pdf,cache,state,log,pdf}
  VELMAR_CUPS_SOCKET="$dir/cups.sock"
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $VELMAR_CUPS_SOCKET
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
  # cups-pdf reads the settings of queue NAME (device cups-pdf:/NAME) from
  # its fixed folder; they send the PDFs into the scratch folder.
  VELMAR_CUPS_PDF_CONF="/etc/cups/cups-pdf-$queue.conf"
  cat >"$VELMAR_CUPS_PDF_CONF" <<CONF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/spool/pdf
Log $dir/log
Grp root
UserUMask 0022
CONF
  # In the foreground (-f) as a child of this script; it gets SIGTERM when
  # the script dies without running its EXIT trap.
  setpriv --pdeathsig TERM "$VELMAR_CUPSD" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 &
  VELMAR_CUPS_PID=$!
  export CUPS_SERVER="$VELMAR_CUPS_SOCKET"
  local end=$((SECONDS + 15))
  until [ -S "$VELMAR_CUPS_SOCKET" ] && lpstat -r >/dev/null 2>&1; do
    if [ $SECONDS -ge $end ] || ! kill -0 "$VELMAR_CUPS_PID" 2>/dev/null; then
      echo "the test's cupsd did not start:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null
      return 1
    fi
    sleep 0.05
  done
  cups_run lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$VELMAR_CUPS_PDF_PPD" &&
    cups_run lpadmin -d "$queue" || {
    echo "adding the queue $queue failed:" >&2
    cat "$dir/log/tools" >&2
    return 1
  }
}

cups_stop() {
  if [ -n "$VELMAR_CUPS_PID" ]; then
    kill "$VELMAR_CUPS_PID" 2>/dev/null || true
    wait "$VELMAR_CUPS_PID" 2>/dev/null || true
    VELMAR_CUPS_PID=""
  fi
  [ -z "$VELMAR_CUPS_PDF_CONF" ] || rm -f "$VELMAR_CUPS_PDF_CONF"
  VELMAR_CUPS_PDF_CONF=""
  [ -z "$VELMAR_CUPS_DIR" ] || rm -rf "$VELMAR_CUPS_DIR"
  VELMAR_CUPS_DIR=""
}

cups_last_job() {
  lpstat -W all -o "$1" 2>/dev/null | awk '{ n = $1; sub(/.*-/, "", n); if (n + 0 > last) last = n + 0 }
    END { print last + 0 }'
}

cups_wait_job() {
  local id=$1 end=$((SECONDS + ${2:-30}))
  while lpstat -W not-completed -o 2>/dev/null | awk '{ print $1 }' | grep -q -- "-$id\$"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

cups_pdf_of() {
  local id=$1 end=$((SECONDS + ${2:-0})) found
  while :; do
    found=$(find "$VELMAR_CUPS_DIR/pdf" -name "*job_$id.pdf" 2>/dev/null | head -1)
    if [ -n "$found" ] || [ $SECONDS -ge $end ]; then break; fi
    sleep 0.1
  done
  echo "$found"
}

cups_document_of() { cat "$VELMAR_CUPS_DIR/spool/$(printf 'd%05d-001' "$1")"; }

cups_log() { cat "$VELMAR_CUPS_DIR/log/error_log" 2>/dev/null; }
