#!/usr/bin/env bash
# report_names.sh REPORT_EXE FIXTURES GOLDEN WINE_RUN: the Windows report under wine reads a
# protocol whose name holds characters of no ANSI code page together (ü, ß, Ω), named on its
# command line, and names it so in its CSV; its metrics find the temp file in a folder of such
# a name. Wine hands a program its command line from UTF-8, so it runs in a UTF-8 locale.
set -euo pipefail
report=$1 fixtures=$2 golden=$3 wine_run=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name="Prüfung ß Ω.dat"
cp "$fixtures/worked_example.dat" "$work/$name"
cd "$work"
export TZ=Europe/Berlin LANG=C.UTF-8
"$wine_run" "$report" --csv "$name" >out.csv
sed "s/^worked_example\.dat;/$name;/" "$golden/worked_example.csv" >expected.csv
if ! cmp -s expected.csv out.csv; then
  echo "the CSV of \"$name\" differs:" >&2
  diff expected.csv out.csv >&2 || true
  exit 1
fi

folder="Büro Ω"
mkdir "$folder"
cp "$fixtures/worked_example.dat" "$folder/$name"
touch -d @1105634820 "$folder/NETZWACH.TMP"
"$wine_run" "$report" --prometheus - "$folder/$name" >metrics.txt
series="netzwach_temp_file_timestamp_seconds{file=\"$folder/$name\"} 1105634820"
if ! tr -d '\r' <metrics.txt | grep -qxF "$series"; then
  echo "no line \"$series\" in the metrics:" >&2
  cat metrics.txt >&2
  exit 1
fi
