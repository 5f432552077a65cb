#!/usr/bin/env bash
# The alert rules shipped in packaging/: promtool checks them and runs their tests, which show
# each rule firing and not firing, over the gaps of nights, weekends and holidays as well.
# Exit 77 (skipped) without promtool.
# Usage: prometheus_rules.sh PACKAGING_DIR
set -euo pipefail
if ! command -v promtool >/dev/null; then
  echo "skipped: promtool not found (Debian package prometheus)"
  exit 77
fi
cd "$1"
promtool check rules netzwach-alerts.yml
promtool test rules netzwach-alerts.test.yml netzwach-alerts-pausen.test.yml
