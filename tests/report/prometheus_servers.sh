#!/usr/bin/env bash
# End to end with the real servers, on loopback only: Debian's prometheus-node-exporter serves,
# from a textfile directory of this test's own, the metrics that netzwach-auswertung
# --prometheus wrote (through a link to the file, as the guide sets it up); a real Prometheus
# scrapes it, with the shipped alert rules loaded, and its HTTP API must answer with the values
# that --json gives for the same protocols. Further node exporters stand for machines with one
# fault each, and each raises its one alert, and no other. All servers run on free ports
# (never 9090 or 9100, which the Debian packages' own services take), with their data in a
# temporary directory, and are stopped on every way out. Exit 77 (skipped) where a program is
# missing.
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

# start_exporter NAME FLAGS...: a node exporter for the textfile directory NAME; sets
# exporter_port.
start_exporter() {
  local name=$1
  shift
  exporter_port=$(free_port) || fail "no free port"
  prometheus-node-exporter --web.listen-address="127.0.0.1:$exporter_port" \
    --collector.disable-defaults --collector.textfile "$@" \
    --collector.textfile.directory="$scratch/$name" >"$scratch/exporter-$name.log" 2>&1 &
  pids+=($!)
  wait_for 30 curl -sf -m 5 "http://127.0.0.1:$exporter_port/metrics" ||
    fail "the node exporter for $name did not answer on port $exporter_port"
}

# The machine of the values above; its temp file is years old: Netzwach does not write.
start_exporter textfile --collector.time --collector.stat
hosts=("127.0.0.1:$exporter_port")

# One machine for each other fault, with its metrics written as the timer writes them.
error_record='Fehler: Temp-Datei war nicht vorhanden.         Letzte Ausschaltzeit nicht feststellbar!'
for name in fehlereintrag veraltet verwaist uhr bootuhr; do
  mkdir "$scratch/$name" "$scratch/$name-state" "$scratch/$name-run"
  cp "$fixtures/worked_example.dat" "$scratch/$name-state/NETZWACH.DAT"
  date +'%m-%d-%Y %H:%M' | sed 's/$/\r/' >"$scratch/$name-state/NETZWACH.TMP"
done
# The newest start wrote an error record, and the temp file is gone.
printf '%s\r\n' "$error_record" >>"$scratch/fehlereintrag-state/NETZWACH.DAT"
rm "$scratch/fehlereintrag-state/NETZWACH.TMP"
# The newest start's clock was wrong: its switch-on lies before the switch-off before it.
printf 'Aus: 01-13-2005 16:47\r\n\r\nAn:  01-13-2005 09:00\r\n' \
  >>"$scratch/bootuhr-state/NETZWACH.DAT"
for name in fehlereintrag veraltet verwaist uhr bootuhr; do
  "$program" --prometheus "$scratch/$name-run/netzwach.prom" \
    "$scratch/$name-state/NETZWACH.DAT" 2>/dev/null || fail "--prometheus for $name ended with $?"
  ln -s "$scratch/$name-run/netzwach.prom" "$scratch/$name/netzwach.prom"
done
# The timer stopped an hour ago.
touch -d '1 hour ago' "$scratch/veraltet-run/netzwach.prom"
# A clock a day behind: the exporter's clock is a file of its own here.
printf 'node_time_seconds %s\nnode_boot_time_seconds %s\n' "$(($(date +%s) - 86400))" \
  "$(($(date +%s) - 90000))" >"$scratch/uhr/uhr.prom"
start_exporter fehlereintrag --collector.time --collector.stat
hosts+=("127.0.0.1:$exporter_port")
start_exporter veraltet --collector.time --collector.stat
hosts+=("127.0.0.1:$exporter_port")
start_exporter verwaist --collector.time --collector.stat
hosts+=("127.0.0.1:$exporter_port")
start_exporter uhr
hosts+=("127.0.0.1:$exporter_port")
start_exporter bootuhr --collector.time --collector.stat
hosts+=("127.0.0.1:$exporter_port")
targets=$(printf "'%s', " "${hosts[@]}")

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
      - targets: [${targets%, }]
YAML
prometheus --config.file="$scratch/prometheus.yml" --storage.tsdb.path="$scratch/tsdb" \
  --web.listen-address="127.0.0.1:$prometheus_port" >"$scratch/prometheus.log" 2>&1 &
pids+=($!)

api="http://127.0.0.1:$prometheus_port/api/v1"
query() { curl -sf -m 5 "$api/query" --data-urlencode "query=$1"; }
scraped() { query 'netzwach_build_info' | jq -e '.data.result | length == 6'; }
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
expect "node_textfile_scrape_error" "$(query "node_textfile_scrape_error{instance=\"${hosts[0]}\"}" | jq -r '.data.result[0].value[1]')" 0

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

expect "open period up to the temp file's minute" \
  "$(value netzwach_open_seconds "${protocols[0]}")" $(((16 * 60 + 47 - 8 * 60 - 2) * 60))
expect "copy label" "$(query netzwach_starts_total | jq -r --arg file "${protocols[1]}" \
  '.data.result[] | select(.metric.file == $file) | .metric.kopie')" 1

# The shipped rules loaded.
rules_loaded() { curl -sf -m 5 "$api/rules" | jq -e '[.data.groups[].rules[]] | length == 16'; }
wait_for 30 rules_loaded || fail "Prometheus did not load the 16 rules"

# The dangling link: the metrics' file goes once Prometheus knows the machine for a Netzwach
# host. Only ten minutes after boot is that a fault (before, the timer has not yet run).
known() { query "netzwach:host_seen_timestamp_seconds{instance=\"${hosts[3]}\"}" | jq -e '.data.result | length == 1'; }
wait_for 30 known || fail "the rules did not record ${hosts[3]} as a Netzwach host"
rm "$scratch/verwaist-run/netzwach.prom"
booted=$(query "node_time_seconds{instance=\"${hosts[3]}\"} - node_boot_time_seconds" |
  jq -r '.data.result[0].value[1] | tonumber | floor')

# alerts_of INSTANCE: the names of its alerts, pending or firing, in order.
alerts_of() {
  curl -sf -m 5 "$api/alerts" | jq -r --arg instance "$1" \
    '[.data.alerts[] | select(.labels.instance == $instance) | .labels.alertname] | unique | join(" ")'
}
# Each instance with the names its alerts must have: they come, and stay the only ones a few
# evaluations later.
expected=("${hosts[0]}=NetzwachProtokollNichtLesbar NetzwachSchreibtNicht"
  "${hosts[1]}=NetzwachAusschaltzeitUnbekannt NetzwachOhneTempDatei"
  "${hosts[2]}=NetzwachMesswerteVeraltet"
  "${hosts[4]}=NetzwachUhrFalsch"
  "${hosts[5]}=NetzwachUhrFalschBeimStart")
if [ "$booted" -gt 600 ]; then
  expected+=("${hosts[3]}=NetzwachTextfileFehler")
else
  expected+=("${hosts[3]}=")
  echo "note: booted $booted s ago: NetzwachTextfileFehler waits for ten minutes after boot"
fi
has_alerts() { [ "$(alerts_of "${1%%=*}")" = "${1#*=}" ]; }
for pair in "${expected[@]}"; do
  wait_for 30 has_alerts "$pair" ||
    fail "${pair%%=*}: alerts '$(alerts_of "${pair%%=*}")', not '${pair#*=}'"
done
sleep 3
for pair in "${expected[@]}"; do
  has_alerts "$pair" ||
    fail "${pair%%=*}: alerts '$(alerts_of "${pair%%=*}")' after a while, not '${pair#*=}'"
  echo "ok: ${pair%%=*} raises '${pair#*=}'"
done
# Which file each alert names.
firing_file() {
  curl -sf -m 5 "$api/alerts" | jq -r --arg name "$1" \
    '.data.alerts[] | select(.labels.alertname == $name) | .labels.file'
}
expect "unreadable protocol alert" "$(firing_file NetzwachProtokollNichtLesbar)" "${protocols[2]}"
expect "error record alert" "$(firing_file NetzwachAusschaltzeitUnbekannt)" \
  "$scratch/fehlereintrag-state/NETZWACH.DAT"
expect "error record alert state" "$(curl -sf -m 5 "$api/alerts" | jq -r \
  '.data.alerts[] | select(.labels.alertname == "NetzwachAusschaltzeitUnbekannt") | .state')" firing
