#!/usr/bin/env bash
# promtool check metrics (Debian's prometheus) on what netzwach-auswertung --prometheus writes
# for the fixtures, a hostile protocol, a path with a quote, a backslash and a newline, and
# files that cannot be read. Exit 77 (skipped) without promtool.
# Usage: prometheus_format.sh PROGRAM FIXTURES
set -euo pipefail
program=$1
fixtures=$2
if ! command -v promtool >/dev/null; then
  echo "skipped: promtool not found (Debian package prometheus)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch"; rm -rf "$scratch"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# Markup, a formula, terminal controls, bytes that are no UTF-8 and a line longer than any
# record: nothing of it may reach the output, which holds numbers and paths only.
printf 'Protokolldatei NETZWACH.DAT\r\n\r\nAn:  01-10-2005 07:58\r\nAus: <script>\r\n\r\n' \
  >"$scratch/hostile.dat"
printf 'An:  01-11-2005 07:55\r\n=HYPERLINK("x")\r\n\033[2J\033]0;pwn\007\233\377\r\n' \
  >>"$scratch/hostile.dat"
head -c 100000 /dev/zero | tr '\0' 'A' >>"$scratch/hostile.dat"
printf '\r\nFehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht ' \
  >>"$scratch/hostile.dat"
printf 'feststellbar!\r\nAus: 01-12-2005 24:00\r\n\r\nAn:  01-13-2005 08:02' >>"$scratch/hostile.dat"

odd_name=$(printf '%s/ein "Büro"\\Pfad\nmit Zeilenumbruch \377.dat' "$scratch")
cp "$fixtures/worked_example.dat" "$odd_name"
printf '01-13-2005 16:47\r\n' >"$scratch/NETZWACH.TMP"
mkdir "$scratch/verzeichnis.dat"
cp "$fixtures/worked_example.dat" "$scratch/gesperrt.dat"
chmod 0 "$scratch/gesperrt.dat"

# check NAME READABLE FILE...: READABLE is what the first file's netzwach_protocol_readable says.
check() {
  local name=$1 readable=$2
  shift 2
  local out=$scratch/out.prom
  "$program" --prometheus - "$@" >"$out" 2>/dev/null || fail "$name: exit code $?"
  promtool check metrics <"$out" || fail "$name: promtool rejects the output:
$(cat "$out")"
  grep -q "^netzwach_protocol_readable{.*} $readable\$" "$out" ||
    fail "$name: netzwach_protocol_readable is not $readable"
  echo "ok: $name"
}

check "worked example" 1 "$fixtures/worked_example.dat"
check "damaged fixture" 1 "$fixtures/damaged.dat"
check "hostile protocol" 1 "$scratch/hostile.dat"
check "path with a quote, a backslash and a newline" 1 "$odd_name"
check "missing file" 0 "$scratch/fehlt.dat"
check "a directory" 0 "$scratch/verzeichnis.dat"
# (root reads it anyway)
check "a file without read permission" "$([ -r "$scratch/gesperrt.dat" ] && echo 1 || echo 0)" \
  "$scratch/gesperrt.dat"
check "all of them at once" 1 "$fixtures/worked_example.dat" "$fixtures/damaged.dat" \
  "$scratch/hostile.dat" "$odd_name" "$scratch/fehlt.dat" "$scratch/verzeichnis.dat" \
  "$scratch/gesperrt.dat"

# The hostile bytes stay out: the file label is the only text taken from outside.
"$program" --prometheus - "$scratch/hostile.dat" >"$scratch/out.prom"
if grep -aq -e '<script' -e 'HYPERLINK' -e $'\033' "$scratch/out.prom"; then
  fail "bytes of the protocol reached the output"
fi
grep -q 'netzwach_unknown_switch_offs_total{file="[^"]*hostile.dat"} 1$' "$scratch/out.prom" ||
  fail "the hostile protocol's error record was not counted"

# A protocol that the metrics' user may not read: the temp file beside it still gives its
# series, taken from the directory entry alone. Run as another user where this test can.
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
  mkdir "$scratch/andere"
  cp "$fixtures/worked_example.dat" "$scratch/andere/NETZWACH.DAT"
  printf '01-13-2005 16:47\r\n' >"$scratch/andere/NETZWACH.TMP"
  touch -d '2005-01-13 16:47:05 UTC' "$scratch/andere/NETZWACH.TMP"
  chmod 0600 "$scratch/andere/NETZWACH.DAT"
  chmod 0755 "$scratch" "$scratch/andere"
  runuser -u nobody -- "$program" --prometheus - "$scratch/andere/NETZWACH.DAT" \
    >"$scratch/out.prom" 2>/dev/null || fail "as nobody: exit code $?"
  promtool check metrics <"$scratch/out.prom" || fail "as nobody: promtool rejects the output"
  grep -qx "netzwach_protocol_readable{file=\"$scratch/andere/NETZWACH.DAT\"} 0" \
    "$scratch/out.prom" || fail "as nobody: the protocol was read"
  grep -qx "netzwach_temp_file_timestamp_seconds{file=\"$scratch/andere/NETZWACH.DAT\"} 1105634825" \
    "$scratch/out.prom" || fail "as nobody: no temp file series:
$(cat "$scratch/out.prom")"
  echo "ok: an unreadable protocol as another user keeps its temp file's series"
fi
