#!/usr/bin/env bash
# The steps of deploy/check-through-proxy.sh, run by deploy/replicas.sh with the deployment's
# VOZURIVE_SERVICE_URL, VOZURIVE_SERVICE_DB and VOZURIVE_DEPLOY_PREFIX set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
proxy=$VOZURIVE_SERVICE_URL
prefix=$VOZURIVE_DEPLOY_PREFIX

echo "== contract tests through $proxy"
"$1"

echo "== forwarded headers do not choose the photo URLs' host"
answer=$(curl -s --max-time 5 -H "Host: evil.example" -H "X-Forwarded-Host: evil.example" \
  -H "X-Forwarded-Proto: https" -H "Forwarded: host=evil.example;proto=https" \
  "$proxy/api/v1/vozurive/detail?ID=5990")
photos=$(printf '%s' "$answer" | grep -o '"photo_profile_url":"[^"]*"' | cut -d'"' -f4)
[ -n "$photos" ] || { echo "FAIL: no photo URL in $answer" >&2; exit 1; }
for photo in $photos; do
  case "$photo" in
    "$proxy/photos/"*) echo "photo URL $photo" ;;
    *) echo "FAIL: photo URL \"$photo\" does not start with $proxy/photos/" >&2; exit 1 ;;
  esac
done

echo "== both replicas answer"
for _ in $(seq 1 20); do curl -s -o /dev/null --max-time 5 "$proxy/healthz"; done
for name in g1-a g1-b; do
  count=$(grep -c '^GET /healthz 200' "$prefix/replicas/$name.log" || true)
  [ "$count" -gt 0 ] || { echo "FAIL: replica $name answered no /healthz request" >&2; exit 1; }
  echo "replica $name answered $count /healthz requests"
done

echo "== roll-out to another database while requests keep coming"
failures="$prefix/failures.txt"
: >"$failures"
(
  while [ ! -e "$prefix/rolled-out" ]; do
    code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 \
      "$proxy/api/v1/vozurive/typeahead?keyword=car&max_rows=10" || true)
    [ "$code" = 200 ] || echo "$code" >>"$failures"
  done
) &
load=$!
"$here/rollout.sh" "$prefix" "$prefix/next.db" 120 20
touch "$prefix/rolled-out"
wait "$load"
healthz=$(curl -s --max-time 5 "$proxy/healthz")
case "$healthz" in
  *'"doctors":120,'*) echo "now serving: $healthz" ;;
  *) echo "FAIL: after the roll-out the proxy answers $healthz" >&2; exit 1 ;;
esac
for name in g1-a g1-b; do
  [ ! -e "$prefix/replicas/$name.pid" ] || { echo "FAIL: replica $name still runs" >&2; exit 1; }
done
if [ -s "$failures" ]; then
  echo "FAIL: requests failed during the roll-out: $(sort "$failures" | uniq -c | tr '\n' ' ')" >&2
  exit 1
fi
echo "no request failed during the roll-out"

echo "== a server on another machine behind the proxy, kept by the next roll-out"
# A service on its own port stands for another machine's: it is named by its address.
start_replica "$prefix" elsewhere "$prefix/next.db" "$proxy"
elsewhere="127.0.0.1:$(cat "$prefix/replicas/elsewhere.port")"
mapfile -t current <"$prefix/current"
"$here/upstream.sh" "$prefix" "${current[@]}" "$elsewhere"
"$here/rollout.sh" "$prefix" "$prefix/next.db"
grep -q "server $elsewhere " "$prefix/upstream.conf" ||
  { echo "FAIL: the roll-out dropped $elsewhere from the upstream: $(cat "$prefix/upstream.conf")" >&2; exit 1; }
before=$(grep -c '^GET /healthz 200' "$prefix/replicas/elsewhere.log" || true)
for _ in $(seq 1 30); do curl -s -o /dev/null --max-time 5 "$proxy/healthz"; done
mapfile -t current <"$prefix/current"
for name in "${current[@]}"; do
  log="$prefix/replicas/$name.log"
  is_address "$name" && log="$prefix/replicas/elsewhere.log"
  count=$(grep -c '^GET /healthz 200' "$log" || true)
  [ "$name" != "$elsewhere" ] || count=$((count - before))
  [ "$count" -gt 0 ] || { echo "FAIL: $name answered no /healthz request after the roll-out" >&2; exit 1; }
  echo "$name answered $count /healthz requests"
done
if "$here/upstream.sh" "$prefix" "bad;host:1" 2>/dev/null; then
  echo "FAIL: an upstream entry that is neither a replica nor HOST:PORT was taken" >&2
  exit 1
fi
echo "an upstream entry that is neither a replica nor HOST:PORT is refused"
