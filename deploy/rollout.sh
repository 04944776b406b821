#!/usr/bin/env bash
# Moves a running deployment (deploy/replicas.sh) to another database without dropping a request:
# starts two new replicas on DB (generated first when missing, with the given sizes), switches
# nginx's upstream to them and reloads it, waits until the nginx workers of the previous upstream
# have answered their requests and ended, then stops the previous replicas. Servers on other
# machines named in the upstream (deploy/upstream.sh) stay in it.
#
#   deploy/rollout.sh PREFIX DB [DOCTORS LOCATIONS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[ $# -ge 2 ] || { echo "usage: $0 PREFIX DB [DOCTORS LOCATIONS]" >&2; exit 2; }
prefix=$1
db=$2
doctors=${3:-2000}
locations=${4:-300}
[ -f "$prefix/nginx.pid" ] || { echo "no deployment in $prefix" >&2; exit 1; }
proxy="http://127.0.0.1:$(cat "$prefix/proxy.port")"
previous=$(cat "$prefix/current")
generation=$(($(cat "$prefix/generation") + 1))

# Servers on other machines (HOST:PORT) stay behind nginx: each machine rolls out its own replicas.
machines=()
replicas=()
for name in $previous; do
  if is_address "$name"; then machines+=("$name"); else replicas+=("$name"); fi
done

start_replica "$prefix" "g$generation-a" "$db" "$proxy" "$doctors" "$locations"
start_replica "$prefix" "g$generation-b" "$db" "$proxy"
echo "$generation" >"$prefix/generation"
switch_upstream "$prefix" "g$generation-a" "g$generation-b" "${machines[@]}"
wait_for_proxy "$proxy" "$(doctor_count "$prefix" "g$generation-a")"
for name in "${replicas[@]}"; do stop_replica "$prefix" "$name"; done
echo "serving $db through $proxy"
