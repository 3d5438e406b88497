#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the tests, inside a build folder.
#   tools/pg-test-cluster.sh start BUILD_DIR [NAME]   a new cluster; prints MERVOK_TEST_PG=SOCKET_DIR,DATABASE
#   tools/pg-test-cluster.sh stop BUILD_DIR [NAME]
#   tools/pg-test-cluster.sh resume BUILD_DIR [NAME]  starts a stopped cluster again, its data kept
# NAME (default pgcluster) is the cluster's folder in BUILD_DIR: a test that stops its server
# mid-run has one of its own, so the other tests' server stays up.
# It listens on a Unix socket in BUILD_DIR/pgcluster only (no TCP). initdb refuses to run as root,
# so under root the cluster belongs to the unprivileged user "nobody".
set -euo pipefail

action=${1:?start or stop}
build=$(cd "${2:?build folder}" && pwd)
root="$build/${3:-pgcluster}"
bin=/usr/lib/postgresql/15/bin
db=mervok_test

as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    [ -x "$bin/initdb" ] || { echo "PostgreSQL 15 is not installed ($bin/initdb)" >&2; exit 1; }
    if [ -f "$root/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$root/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    rm -rf "$root"
    mkdir -p "$root"
    [ "$(id -u)" = 0 ] && chown nobody "$root"
    as_owner "$bin/initdb" -D "$root/data" -U mervok --auth=trust -E UTF8 --locale=C.UTF-8 >"$root/initdb.log" 2>&1 \
        || { cat "$root/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w \
        -o "-c listen_addresses='' -k $root -c fsync=off" start >/dev/null \
        || { cat "$root/server.log" >&2; exit 1; }
    "$bin/psql" -h "$root" -U mervok -d postgres -qc "CREATE DATABASE $db" >/dev/null
    echo "MERVOK_TEST_PG=$root,$db"
    ;;
resume)
    as_owner "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w \
        -o "-c listen_addresses='' -k $root -c fsync=off" start >/dev/null \
        || { cat "$root/server.log" >&2; exit 1; }
    ;;
stop)
    if [ -f "$root/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$root/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    ;;
*)
    echo "usage: $0 start|stop|resume BUILD_DIR [NAME]" >&2
    exit 2
    ;;
esac
