#!/usr/bin/env bash
# The package's postrm with the metrics: a remove takes the values on /run, so the exporter
# serves none of a removed program; a purge takes the guide's link in the node exporter's
# folder when it points into the metrics' directory, and no other file there. The script runs
# on a directory tree of this test's own: its absolute paths are moved below it.
# Usage: prometheus_purge.sh POSTRM
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

sed -e "s|/run/|$root/run/|g" -e "s|/var/lib/|$root/var/lib/|g" -e "s|/etc/|$root/etc/|g" \
  "$1" >"$root/postrm"
exporter=$root/var/lib/prometheus/node-exporter
mkdir -p "$root/run/netzwach-metriken" "$exporter" "$root/var/lib/netzwach"
echo 'netzwach_build_info{version="1"} 1' >"$root/run/netzwach-metriken/netzwach.prom"
ln -s "$root/run/netzwach-metriken/netzwach.prom" "$exporter/netzwach.prom"
echo 'andere_reihe 1' >"$exporter/andere.prom"
ln -s "$root/andere.prom" "$exporter/fremd.prom"

sh "$root/postrm" remove
[ ! -e "$root/run/netzwach-metriken" ] || fail "remove left the metrics on /run"
[ -L "$exporter/netzwach.prom" ] || fail "remove took the link, which is the admin's setting"
[ -d "$root/var/lib/netzwach" ] || fail "remove took the records"
echo "ok: remove takes the served values, not the link"

sh "$root/postrm" purge
[ ! -L "$exporter/netzwach.prom" ] || fail "purge left the link into the metrics' directory"
[ -f "$exporter/andere.prom" ] && [ -L "$exporter/fremd.prom" ] ||
  fail "purge took another file of the exporter's folder"
echo "ok: purge takes the link into the metrics' directory and nothing else"
# A purge with no exporter installed, and one run twice, end quietly.
rm -rf "$root/var/lib/prometheus"
sh "$root/postrm" purge || fail "purge without the exporter's folder ended with $?"
echo "ok: purge without the exporter's folder"
