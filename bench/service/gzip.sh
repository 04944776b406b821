#!/usr/bin/env bash
# What a compressed answer of vozurive-service costs beside the plain one, with wrk on 127.0.0.1:
# each request as a plain GET and as the client sends it ("Accept-Encoding: gzip, deflate"), back to
# back, with the service's CPU time per request (user + system, from /proc) beside the requests per
# second; then the 50-match search's plain bytes served by nginx with `gzip on` (as Debian ships it:
# level 1) against the service's compressed answer.
#
#   bench/service/gzip.sh SERVICE DB           (a 100,000-doctor database: generated when missing)
#   DURATION=10s CONNECTIONS=8 bench/service/gzip.sh build/service/vozurive-service /var/tmp/bench.db
#
# Goals: a compressed answer costs at most 1.3 times the plain one; at least nginx's compressed
# requests per second for the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source deploy/common.sh
source bench/service/static_nginx.sh

[ $# -eq 2 ] || { echo "usage: $0 SERVICE DB" >&2; exit 2; }
service=$1
db=$2
duration=${DURATION:-10s}
connections=${CONNECTIONS:-8}
for tool in wrk curl; do
  command -v "$tool" >/dev/null || { echo "the benchmark needs $tool: sudo apt-get install -y $tool" >&2; exit 1; }
done
nginx_binary=$(find_nginx || true)

work=$(mktemp -d)
chmod 755 "$work" # nginx's workers read the static file in it
pid=""
nginx_pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid" || true
  fi
  if [ -n "$nginx_pid" ]; then kill -QUIT "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

origin="longitude=-118.18131&latitude=33.78091"
api=/api/v1/vozurive
list="$origin&max_radius_miles=25&sort_by_code=APP&output_mode=for_app_list&include_metadata=false&show_only_closest_results=false"
declare -A urls=(
  [thousand]="$api/doctors?$list&max_rows=1000&my_providers=5990"
  [fifty]="$api/doctors?$list&max_rows=50&keyword=cardiology&my_providers=5990"
  [locations]="$api/locations?$origin&max_rows=1000&max_radius_miles=5000&output_mode=for_app_list&include_metadata=false"
  [typeahead]="$api/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&$origin&max_radius_miles=5000"
  [detail]="$api/detail?ID=5990&$origin&include_metadata=true"
)
names=(thousand fifty locations typeahead detail)
declare -A labels=(
  [thousand]="doctors, 1,000 rows" [fifty]="doctors keyword=cardiology (50)" [locations]="locations, 1,000 rows"
  [typeahead]="typeahead keyword=mar" [detail]="detail ID=5990"
)
gzip_field=(-H "Accept-Encoding: gzip, deflate")

load() { cut -d' ' -f1-3 /proc/loadavg; }

# CPU time of process $1 so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# wrk with CONNECTIONS connections for DURATION against URL $2 (further arguments passed on), the
# CPU of process $1 measured around it; sets rps and cpu_us (CPU microseconds per request).
run_wrk() {
  local target=$1 url=$2 before after
  shift 2
  before=$(cpu_ticks "$target")
  wrk -t2 -c"$connections" -d"$duration" --timeout 2s "$@" "$url" >"$work/wrk.txt"
  after=$(cpu_ticks "$target")
  read -r rps requests < <(awk '/Requests\/sec/ {rps=$2} / requests in / {n=$1} END {print rps, n}' "$work/wrk.txt")
  cpu_us=$(awk -v t="$((after - before))" -v n="$requests" -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "%.0f", (n > 0 ? t * 1e6 / hz / n : 0)}')
}

"$service" --port 0 --db "$db" --doctors 100000 --locations 3000 >"$work/out.txt" 2>"$work/log.txt" &
pid=$!
port=$(listening_port "$work/out.txt" "$pid" 3600) || { cat "$work/log.txt" >&2; echo "the service did not start" >&2; exit 1; }
base="http://127.0.0.1:$port"

echo "== $connections connections, $duration each"
printf "%-34s %10s %10s %10s %10s %8s %8s   %s\n" "request" "bytes" "gzip bytes" "plain/s" "gzip/s" \
  "plain µs" "gzip µs" "load average"
for name in "${names[@]}"; do
  url="$base${urls[$name]}"
  plain_bytes=$(curl -s "$url" | wc -c)
  gzip_bytes=$(curl -s "${gzip_field[@]}" "$url" | wc -c)
  run_wrk "$pid" "$url"
  plain_rps=$rps plain_cpu=$cpu_us
  run_wrk "$pid" "$url" "${gzip_field[@]}"
  printf "%-34s %10d %10d %10s %10s %8s %8s   %s\n" "${labels[$name]}" "$plain_bytes" "$gzip_bytes" \
    "$plain_rps" "$rps" "$plain_cpu" "$cpu_us" "$(load)"
done

[ -n "$nginx_binary" ] || { echo "nginx is not installed: its anchor is left out (apt-get install nginx)" >&2; exit 0; }
mkdir -p "$work/nginx/html"
curl -s "$base${urls[fifty]}" >"$work/nginx/html/answer.json"
run_wrk "$pid" "$base${urls[fifty]}" "${gzip_field[@]}"
service_rps=$rps
start_static_nginx "$work/nginx/html"
nginx_url="$nginx_base/answer.json"
nginx_bytes=$(curl -s "${gzip_field[@]}" "$nginx_url" | wc -c)
wrk -t2 -c"$connections" -d"$duration" --timeout 2s "${gzip_field[@]}" "$nginx_url" >"$work/wrk.txt"
nginx_rps=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.txt")
echo "== the 50-match answer compressed, $connections connections, $duration each"
printf "%-34s %10s req/s   %s\n" "service" "$service_rps" "$(load)"
printf "%-34s %10s req/s   %s (%d bytes)\n" "nginx, gzip on, static file" "$nginx_rps" "$(load)" "$nginx_bytes"
printf "%-34s %10s\n" "service / nginx" "$(awk -v a="$service_rps" -v b="$nginx_rps" 'BEGIN {printf "%.2f", a / b}')"
