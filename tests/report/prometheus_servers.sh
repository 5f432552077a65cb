#!/usr/bin/env bash
# End to end with the real servers, on loopback only: Debian's prometheus-node-exporter serves,
# from a textfile directory of this test's own, the metrics that netzwach-auswertung
# --prometheus wrote (through a link to the file, as the guide sets it up); a real Prometheus
# scrapes it, with the shipped alert rules loaded, and its HTTP API must answer with the values
# that --json gives for the same protocols. Both servers run on free ports (never 9090 or 9100,
# which the Debian packages' own services take), with their data in a temporary directory, and
# are stopped on every way out. Exit 77 (skipped) where a program is missing.
# Usage: prometheus_servers.sh PROGRAM FIXTURES PACKAGING_DIR
set -euo pipefail
program=$1
fixtures=$2
packaging=$3
for needed in prometheus prometheus-node-exporter curl jq; do
  if ! command -v "$needed" >/dev/null; then
    echo "skipped: $needed not found (Debian packages prometheus, prometheus-node-exporter," \
      "curl, jq)"
    exit 77
  fi
done

scratch=$(mktemp -d)
pids=()
stop_servers() {
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap stop_servers EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAILED: $*" >&2
  for log in "$scratch"/*.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -20 "$log"; } >&2
  done
  exit 1
}

# A port on which nothing answers on loopback, away from the well-known ones.
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# wait_for SECONDS COMMAND...: until the command succeeds, at most SECONDS.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

export TZ=UTC
mkdir "$scratch/state" "$scratch/run" "$scratch/textfile" "$scratch/tsdb"
cp "$fixtures/worked_example.dat" "$scratch/state/NETZWACH.DAT"
cp "$fixtures/damaged.dat" "$scratch/state/kopie.dat"
printf '01-13-2005 16:47\r\n' >"$scratch/state/NETZWACH.TMP"
touch -d '2005-01-13 16:47:05 UTC' "$scratch/state/NETZWACH.TMP"
protocols=("$scratch/state/NETZWACH.DAT" "$scratch/state/kopie.dat" "$scratch/state/fehlt.dat")

"$program" --prometheus "$scratch/run/netzwach.prom" "${protocols[@]}" 2>/dev/null ||
  fail "netzwach-auswertung --prometheus ended with $?"
ln -s "$scratch/run/netzwach.prom" "$scratch/textfile/netzwach.prom"
"$program" --json "${protocols[@]:0:2}" >"$scratch/report.json" ||
  fail "netzwach-auswertung --json ended with $?"

exporter_port=$(free_port) || fail "no free port"
prometheus-node-exporter --web.listen-address="127.0.0.1:$exporter_port" \
  --collector.disable-defaults --collector.textfile \
  --collector.textfile.directory="$scratch/textfile" >"$scratch/exporter.log" 2>&1 &
pids+=($!)
wait_for 30 curl -sf -m 5 "http://127.0.0.1:$exporter_port/metrics" ||
  fail "the node exporter did not answer on port $exporter_port"

prometheus_port=$(free_port) || fail "no free port"
cp "$packaging/netzwach-alerts.yml" "$scratch/"
cat >"$scratch/prometheus.yml" <<YAML
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - $scratch/netzwach-alerts.yml
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ['127.0.0.1:$exporter_port']
YAML
prometheus --config.file="$scratch/prometheus.yml" --storage.tsdb.path="$scratch/tsdb" \
  --web.listen-address="127.0.0.1:$prometheus_port" >"$scratch/prometheus.log" 2>&1 &
pids+=($!)

api="http://127.0.0.1:$prometheus_port/api/v1"
query() { curl -sf -m 5 "$api/query" --data-urlencode "query=$1"; }
scraped() { query 'netzwach_on_seconds_total' | jq -e '.data.result | length >= 2'; }
wait_for 60 scraped || fail "Prometheus on port $prometheus_port has not scraped the metrics"

# value METRIC FILE: the value of the series for FILE, as Prometheus answers it.
value() {
  query "$1" | jq -r --arg file "$2" '.data.result[] | select(.metric.file == $file) | .value[1]'
}
# seconds STAMP: a stamp of the JSON report ("2005-01-13T08:02") as seconds since 1970.
seconds() { date -u -d "${1/T/ } UTC" +%s; }

expect() {
  local name=$1 got=$2 want=$3
  [ -n "$want" ] && [ "$got" = "$want" ] || fail "$name: Prometheus says '$got', --json '$want'"
  echo "ok: $name = $got"
}

# The textfile collector read the file through the link without an error.
expect "node_textfile_scrape_error" "$(query node_textfile_scrape_error | jq -r '.data.result[0].value[1]')" 0

for index in 0 1; do
  file=${protocols[$index]}
  json=$(jq -c --argjson i "$index" '.dateien[$i]' "$scratch/report.json")
  parts=$(jq -c '[.tage[].zeitraeume[]]' <<<"$json")
  expect "$file on seconds" "$(value netzwach_on_seconds_total "$file")" \
    "$(jq '.summe.minuten * 60' <<<"$json")"
  expect "$file switch-offs" "$(value netzwach_switch_offs_total "$file")" \
    "$(jq '.summe.ausfaelle' <<<"$json")"
  expect "$file anomalies" "$(value netzwach_anomalies_total "$file")" \
    "$(jq '(.auffaelligkeiten | length) + .weitere_auffaelligkeiten' <<<"$json")"
  expect "$file last switch-on" "$(value netzwach_last_switch_on_timestamp_seconds "$file")" \
    "$(seconds "$(jq -r 'map(select(.beginnt_hier and .beginn != null)) | max_by(.zeitraum) | .beginn' <<<"$parts")")"
  expect "$file last switch-off" "$(value netzwach_last_switch_off_timestamp_seconds "$file")" \
    "$(seconds "$(jq -r 'map(select(.endet_hier and .ende != null)) | max_by(.zeitraum) | .ende' <<<"$parts")")"
  expect "$file readable" "$(value netzwach_protocol_readable "$file")" 1
  # The JSON has no starts: the protocol's own lines tell them.
  errors=$(grep -c '^Fehler: Temp-Datei war nicht vorhanden\.' "$file" || true)
  expect "$file starts" "$(value netzwach_starts_total "$file")" \
    "$(($(grep -c '^An:  ' "$file") + errors))"
  expect "$file unknown switch-offs" "$(value netzwach_unknown_switch_offs_total "$file")" \
    "$errors"
done
expect "temp file" "$(value netzwach_temp_file_timestamp_seconds "${protocols[0]}")" \
  "$(stat -c %Y "$scratch/state/NETZWACH.TMP")"
expect "missing protocol readable" "$(value netzwach_protocol_readable "${protocols[2]}")" 0

# The shipped rules loaded, and the unreadable protocol's rule is pending (its for: is 10m).
rules_loaded() { curl -sf -m 5 "$api/rules" | jq -e '[.data.groups[].rules[]] | length == 4'; }
wait_for 30 rules_loaded || fail "Prometheus did not load the 4 alert rules"
pending() {
  curl -sf -m 5 "$api/alerts" | jq -e --arg file "${protocols[2]}" \
    '.data.alerts[] | select(.labels.alertname == "NetzwachProtokollNichtLesbar" and .labels.file == $file and .state == "pending")'
}
wait_for 30 pending || fail "NetzwachProtokollNichtLesbar is not pending for the missing protocol"
echo "ok: NetzwachProtokollNichtLesbar pending for ${protocols[2]}"
