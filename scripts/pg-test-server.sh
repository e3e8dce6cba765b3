#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server on a loopback port for the tests and prints the
# environment that reaches it (eval its output). Stop it with: pg-test-server.sh stop DIR
# The server trades durability for speed unless DPX_PG_DURABLE=1 is set: then fsync,
# synchronous_commit and full_page_writes stay on, as the benches and kill/stop checks need.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
if [ "${1:-}" = stop ]; then
    dir=$2
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
    else "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true; fi
    rm -rf "$dir"
    exit 0
fi
port=${DPX_PG_PORT:-54329}
dir=$(mktemp -d /tmp/dpx-pg.XXXXXX)
chmod 755 "$dir"
run=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    run=(runuser -u postgres --)
fi
pwfile="$dir/pw"
echo dpx >"$pwfile"
[ "$(id -u)" -eq 0 ] && chown postgres "$pwfile"
"${run[@]}" "$bin/initdb" -D "$dir/data" -U dpx --pwfile="$pwfile" -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
[ "${DPX_PG_DURABLE:-0}" = 1 ] && durability="-c fsync=on -c synchronous_commit=on -c full_page_writes=on"
"${run[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $durability -c max_connections=200" \
    start >/dev/null
PGPASSWORD=dpx "$bin/psql" -h 127.0.0.1 -p "$port" -U dpx -d postgres -qc "CREATE DATABASE dpx" >/dev/null
cat <<ENV
export DPX_PG_DIR=$dir
export DPX_PG_HOST=127.0.0.1
export DPX_PG_PORT=$port
export DPX_PG_USER=dpx
export DPX_PG_PASSWORD=dpx
export DPX_PG_DATABASE=dpx
export DPX_ODBC_DRIVER="PostgreSQL Unicode"
ENV
