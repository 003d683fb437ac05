#!/usr/bin/env bash
# Builds the program, creates the embedded demonstration database on the
# first run, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
"$bin/dbsetup" create --if-unconfigured --server "(Local)" --database revidaVED --password "" --demo
"$bin/dbsetup" upgrade >/dev/null || true
exec "$bin/payroll"
