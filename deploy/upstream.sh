#!/usr/bin/env bash
# Puts the given servers behind the nginx of a running deployment (deploy/replicas.sh --prefix
# PREFIX), one "server" line each: replicas of the deployment by name, servers on other machines
# as HOST:PORT. nginx is checked and reloaded; once this returns, the servers left out get no
# request any more. deploy/rollout.sh keeps the HOST:PORT servers when it replaces the replicas.
#
#   deploy/upstream.sh PREFIX NAME|HOST:PORT…
#   deploy/upstream.sh /tmp/vz $(cat /tmp/vz/current) 10.0.0.12:8787 10.0.0.13:8787
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[ $# -ge 2 ] || { echo "usage: $0 PREFIX NAME|HOST:PORT…" >&2; exit 2; }
prefix=$1
shift
[ -f "$prefix/nginx.pid" ] || { echo "no deployment in $prefix" >&2; exit 1; }
switch_upstream "$prefix" "$@"
echo "behind http://127.0.0.1:$(cat "$prefix/proxy.port"): $*"
