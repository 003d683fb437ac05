#!/usr/bin/env bash
# Builds everything and runs all tests twice: on SQLite, then on a
# throw-away PostgreSQL 15 cluster on a loopback port.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" || exit 1
"$root/scripts/build.sh" || exit 1

pgbin=/usr/lib/postgresql/15/bin
pgdir=$(mktemp -d /tmp/payroll-pg.XXXXXX)
pgpass="pg-$RANDOM$RANDOM$RANDOM"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$pgdir"
  as_pg=(runuser -u postgres --)
fi
port=54329
while (echo > "/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done

stop_pg() {
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$pgdir"
}
trap stop_pg EXIT

echo "$pgpass" > "$pgdir/pw"
[ "$(id -u)" -eq 0 ] && chown postgres: "$pgdir/pw"
"${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 --pwfile="$pgdir/pw" >"$pgdir/initdb.log" 2>&1 \
  || { cat "$pgdir/initdb.log"; exit 1; }
"${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w \
  -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null \
  || { cat "$pgdir/server.log"; exit 1; }

cd "$root/build"
export QT_QPA_PLATFORM=offscreen
echo "=== tests on SQLite ==="
ctest --output-on-failure 2>&1 | tee "$pgdir/sqlite.log"
sqlite_rc=${PIPESTATUS[0]}
echo "=== tests on PostgreSQL 15 (127.0.0.1:$port) ==="
PAYROLL_TEST_BACKEND=postgres PAYROLL_TEST_PGSERVER="127.0.0.1:$port" \
  PAYROLL_TEST_PGUSER=postgres PAYROLL_TEST_PGPASSWORD="$pgpass" PGPASSWORD="$pgpass" \
  ctest --output-on-failure 2>&1 | tee "$pgdir/postgres.log"
pg_rc=${PIPESTATUS[0]}

echo
echo "=== summary ==="
echo "SQLite:     $(grep -E 'tests passed|tests failed' "$pgdir/sqlite.log" | tail -1)"
echo "PostgreSQL: $(grep -E 'tests passed|tests failed' "$pgdir/postgres.log" | tail -1)"
[ "$sqlite_rc" -eq 0 ] && [ "$pg_rc" -eq 0 ]
