#!/usr/bin/env bash
# report_golden.sh NAME REPORT_EXE FIXTURES GOLDEN WINE_RUN [FILE...]: the Windows report under
# wine on the fixture NAME.dat, or on the FILEs (paths under FIXTURES, one protocol per machine
# of a room), its outputs against the files NAME.* the Linux build's golden test holds: CSV,
# JSON and the HTML page byte for byte; the text (its CR LF line ends made Linux's line feeds)
# on a console set to UTF-8 byte for byte, and
# on a console in code page 437 line by line as the same text in that page, where the page
# holds every character of the line (a sign it lacks, as „, is Windows' own choice of a
# nearest one, which need not be iconv's). The zone is Berlin's, handed to wine before it
# starts. Its runs share one wine prefix, so that wine starts once.
set -euo pipefail
fixture=$1 report=$2 fixtures=$3 golden=$4 wine_run=$5
shift 5
files=("$@")
[ ${#files[@]} -gt 0 ] || files=("$fixture.dat")
work=$(mktemp -d)
NETZWACH_WINE_SHARED_PREFIX=$("$(dirname "$wine_run")/wine-prefix")
export NETZWACH_WINE_SHARED_PREFIX
ended() {
  WINEPREFIX=$NETZWACH_WINE_SHARED_PREFIX wineserver -k 2>/dev/null || true
  rm -rf "$work" "$NETZWACH_WINE_SHARED_PREFIX"
}
trap ended EXIT
for file in "${files[@]}"; do
  mkdir -p "$work/$(dirname "$file")"
  cp "$fixtures/$file" "$work/$file"
done
cd "$work"
export TZ=Europe/Berlin
failed=0
check() {  # what, expected file, actual file
  if ! cmp -s "$2" "$3"; then
    echo "$fixture: $1 differs from $2" >&2
    diff <(od -c "$2") <(od -c "$3") | head -20 >&2 || true
    failed=1
  fi
}
"$wine_run" "$report" --csv "${files[@]}" >out.csv
check CSV "$golden/$fixture.csv" out.csv
"$wine_run" "$report" --json "${files[@]}" >out.json
check JSON "$golden/$fixture.json" out.json
"$wine_run" "$report" --html seite.html "${files[@]}"
check HTML "$golden/$fixture.html" seite.html
# The text ends its lines with CR LF on Windows, each of them; without the CRs it is Linux's.
lines_end_with_cr_lf() {
  if [ "$(grep -c $'\r$' "$1" || true)" != "$(wc -l <"$1")" ]; then
    echo "$fixture: $1 has lines without CR LF" >&2
    failed=1
  fi
  sed -i 's/\r$//' "$1"
}
"$wine_run" cmd /c "chcp 65001 >nul & $report ${files[*]}" >utf8.txt
lines_end_with_cr_lf utf8.txt
check "the text on a UTF-8 console" "$golden/$fixture.txt" utf8.txt
"$wine_run" cmd /c "chcp 437 >nul & $report ${files[*]}" >oem.txt
lines_end_with_cr_lf oem.txt
mapfile -t expected <"$golden/$fixture.txt"
mapfile -t shown <oem.txt
if [ "${#expected[@]}" -ne "${#shown[@]}" ]; then
  echo "$fixture: the text on a code page 437 console has ${#shown[@]} lines" >&2
  failed=1
fi
for i in "${!expected[@]}"; do
  if line=$(printf '%s' "${expected[i]}" | iconv -f UTF-8 -t CP437 2>/dev/null) &&
     [ "$line" != "${shown[i]:-}" ]; then
    echo "$fixture: line $((i + 1)) on a code page 437 console: ${shown[i]:-}" >&2
    failed=1
  fi
done
exit "$failed"
