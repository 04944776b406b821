#!/usr/bin/env bash
# Two vozurive-service replicas on one read-only database file behind nginx, all on 127.0.0.1 and
# on free ports, without root: every file (configuration, pid files, logs, nginx's temporary
# folders) lives below one prefix folder.
#
#   deploy/replicas.sh [options] [-- COMMAND ARGS…]
#     --service BIN    the vozurive-service executable (default build/service/vozurive-service)
#     --db FILE        the database; generated first when missing (default PREFIX/vozurive.db)
#     --doctors N      doctors of a generated database (default 2000)
#     --locations N    locations of a generated database (default 300)
#     --prefix DIR     the folder for everything else (default: a new temporary folder, removed
#                      at the end)
#
# Prints "proxy on http://127.0.0.1:PORT" once nginx answers through both replicas. With a COMMAND,
# runs it with VOZURIVE_SERVICE_URL (the proxy), VOZURIVE_SERVICE_DB (the database),
# VOZURIVE_SERVICE_LOGS (the replicas' log files, ':'-separated) and VOZURIVE_DEPLOY_PREFIX set,
# stops everything and exits with the command's status. Without one, serves until SIGINT or SIGTERM.
# deploy/rollout.sh moves a running deployment to a new database.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

service=build/service/vozurive-service
db=""
doctors=2000
locations=300
prefix=""
while [ $# -gt 0 ]; do
  case "$1" in
    --service) service=$2; shift 2 ;;
    --db) db=$2; shift 2 ;;
    --doctors) doctors=$2; shift 2 ;;
    --locations) locations=$2; shift 2 ;;
    --prefix) prefix=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown argument $1 (see the head of $0)" >&2; exit 2 ;;
  esac
done

nginx_binary=$(find_nginx) || { echo "nginx is not installed (apt-get install nginx)" >&2; exit 3; }
[ -x "$service" ] || { echo "no $service: build it first" >&2; exit 1; }
service=$(cd "$(dirname "$service")" && pwd)/$(basename "$service")

remove_prefix=""
if [ -z "$prefix" ]; then
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/vozurive-deploy.XXXXXX")
  remove_prefix=1
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
[ -n "$db" ] || db="$prefix/vozurive.db"
mkdir -p "$(dirname "$db")"
db=$(cd "$(dirname "$db")" && pwd)/$(basename "$db")
echo "$service" >"$prefix/service"

finish() {
  local status=$?
  trap - EXIT INT TERM
  stop_nginx "$prefix"
  for name in $(all_replicas "$prefix"); do stop_replica "$prefix" "$name"; done
  if [ -n "$remove_prefix" ]; then rm -rf "$prefix"; fi
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# nginx first, on a free port and with no replica yet: the replicas are told the proxy's address
# as their public URL, and nginx is then switched to them exactly as a roll-out does.
start_nginx "$nginx_binary" "$here/nginx.conf.in" "$prefix"
proxy="http://127.0.0.1:$(cat "$prefix/proxy.port")"

# The first replica generates a missing database (under its creation lock); the second then loads it.
start_replica "$prefix" g1-a "$db" "$proxy" "$doctors" "$locations"
start_replica "$prefix" g1-b "$db" "$proxy"
echo 1 >"$prefix/generation"
switch_upstream "$prefix" g1-a g1-b
wait_for_proxy "$proxy" "$(doctor_count "$prefix" g1-a)"
echo "proxy on $proxy"

if [ $# -gt 0 ]; then
  status=0
  VOZURIVE_SERVICE_URL=$proxy VOZURIVE_SERVICE_DB=$db VOZURIVE_DEPLOY_PREFIX=$prefix \
    VOZURIVE_SERVICE_LOGS="$prefix/replicas/g1-a.log:$prefix/replicas/g1-b.log" "$@" || status=$?
  exit "$status"
fi
while true; do sleep 3600 & wait $! || true; done
