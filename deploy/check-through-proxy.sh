#!/usr/bin/env bash
# The deployment end to end (run by ctest as service.ContractThroughProxy): two replicas behind
# nginx on loopback, the service's contract tests run through the proxy, forwarded headers that try
# to choose the photo URLs' host, a roll-out to another database while requests keep coming, none
# of which may fail, and a server named by its address (as another machine's would be) that the
# next roll-out keeps. Exits 77 (skipped) when nginx or curl is not installed.
#
#   deploy/check-through-proxy.sh SERVICE CONTRACT_TEST
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

[ $# -eq 2 ] || { echo "usage: $0 SERVICE CONTRACT_TEST" >&2; exit 2; }
if ! find_nginx >/dev/null || ! command -v curl >/dev/null; then
  echo "nginx or curl is not installed: skipped"
  exit 77
fi

# The contract tests expect the dataset their own in-process service would generate.
exec "$here/replicas.sh" --service "$1" --doctors 240 --locations 40 -- "$here/check-steps.sh" "$2"
