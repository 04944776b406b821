#!/usr/bin/env bash
# Load benchmark of vozurive-service with wrk, on 127.0.0.1 only, every run bounded in time:
#
# 1. Requests per second and p50/p99 latency of a typeahead, a keyword doctor search (50 matches),
#    a doctor detail and the places of a ZIP digit, with CONNECTIONS connections for DURATION each,
#    against a service generated with 2,000 and with 100,000 doctors; each request twice, as a plain
#    GET and as the client sends it (Qt asks for "Accept-Encoding: gzip, deflate" on every request).
# 2. Against the 2,000-doctor service: the same requests with 100 kept-alive connections for
#    HUNDRED_DURATION each, with the timeouts and errors wrk counts.
# 3. Against the 2,000-doctor service: 64 slowloris connections (request heads sent a line at a
#    time, renewed before the service drops them) held for SLOWLORIS_SECONDS, while /healthz is
#    asked once a second with a 2 s limit.
# 4. The typeahead's requests per second against nginx (Debian's) serving a static file of the same
#    size as the typeahead's answer on 127.0.0.1, with the same wrk settings, at 2,000 and at
#    100,000 doctors (goal: at least 0.7 times nginx).
# 5. At 100,000 doctors: a 1,000-row doctor search (max_rows=1000, the client's default search
#    without keyword, about 1.4 MB) with 8 connections (goal: p99 at most 25 ms).
# 6. At 1,000,000 doctors and 30,000 locations: generation and load time, resident memory after
#    loading and after the runs, and the table of (1) with the 1,000-row search.
#
# Each figure is printed beside its goal and the load average of the machine when it was taken:
# wall-clock figures on a busy machine say little, compare instruction counts (callgrind) instead.
#
#   bench/service/load.sh [BUILD_DIR]      (default: build)
#   DURATION=20s CONNECTIONS=8 HUNDRED_DURATION=60s SLOWLORIS_SECONDS=10 bench/service/load.sh build
#   SKIP_LARGE=1 bench/service/load.sh     (only the 2,000-doctor service)
#   SKIP_MILLION=1 bench/service/load.sh   (not the 1,000,000-doctor service)
#   DB_DIR=/var/tmp/vz bench/service/load.sh   (keep the generated databases there and reuse them)
set -euo pipefail
cd "$(dirname "$0")/../.."
source deploy/common.sh

build_dir=${1:-build}
service="$build_dir/service/vozurive-service"
duration=${DURATION:-10s}
connections=${CONNECTIONS:-8}
hundred_duration=${HUNDRED_DURATION:-60s}
slowloris_seconds=${SLOWLORIS_SECONDS:-10}

if [ ! -x "$service" ]; then
  echo "no $service: build it first (cmake --build $build_dir --target vozurive-service)" >&2
  exit 1
fi
if ! command -v wrk >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && apt-get install -y -qq wrk >/dev/null
  else
    echo "the benchmark needs wrk: sudo apt-get install -y wrk" >&2
    exit 1
  fi
fi
if ! command -v curl >/dev/null; then
  echo "the benchmark needs curl: sudo apt-get install -y curl" >&2
  exit 1
fi

nginx_binary=$(find_nginx || true)
[ -n "$nginx_binary" ] || echo "nginx is not installed: the static-file anchor is left out (apt-get install nginx)" >&2

work=$(mktemp -d)
chmod 755 "$work" # nginx's workers read the static file in it
db_dir=${DB_DIR:-$work}
mkdir -p "$db_dir"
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
typeahead="/api/v1/vozurive/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&$origin&max_radius_miles=5000"
doctors="/api/v1/vozurive/doctors?$origin&max_rows=50&max_radius_miles=25&sort_by_code=APP&output_mode=for_app_list&include_metadata=false&keyword=cardiology&show_only_closest_results=false&my_providers=5990"
thousand="/api/v1/vozurive/doctors?$origin&max_rows=1000&max_radius_miles=25&sort_by_code=APP&output_mode=for_app_list&include_metadata=false&show_only_closest_results=false&my_providers=5990"
detail="/api/v1/vozurive/detail?ID=5990&$origin&include_metadata=true"
# Every ZIP code of the demo data starts with 9: the widest walk over the place keys.
places="/api/v1/vozurive/places?keyword=9"

load() { cut -d' ' -f1-3 /proc/loadavg; }

# The header fields the client adds to every request.
client_fields=(-H "Accept-Encoding: gzip, deflate")

# Runs wrk with $1 connections for $2 against URL $3, further arguments (header fields) passed on;
# sets rps, p50, p99 (in ms), timeouts, errors.
run_wrk() {
  local count=$1 time=$2 url=$3
  shift 3
  wrk -t2 -c"$count" -d"$time" --timeout 2s --latency "$@" "$url" >"$work/wrk.txt"
  read -r rps p50 p99 timeouts errors < <(awk '
    function ms(text) {
      if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
      if (text ~ /ms$/) return substr(text, 1, length(text) - 2) + 0
      if (text ~ /s$/) return substr(text, 1, length(text) - 1) * 1000
      return text + 0
    }
    /Requests\/sec/ {rps=$2} $1=="50%" {p50=ms($2)} $1=="99%" {p99=ms($2)}
    /Socket errors/ {gsub(",", ""); errors=$4+$6+$8; timeouts=$10}
    /Non-2xx/ {errors+=$5}
    END {printf "%s %.2f %.2f %d %d\n", rps, p50, p99, timeouts, errors}' "$work/wrk.txt")
}

# Prints "requests/s p50 p99 timeouts errors load" of one URL: wrk with $1 connections for $2.
measure() {
  run_wrk "$@"
  printf "%10s %8.2fms %8.2fms %9d %7d   %s\n" "$rps" "$p50" "$p99" "$timeouts" "$errors" "$(load)"
}

table_head() {
  printf "%-36s %10s %10s %10s %9s %7s   %s\n" "endpoint" "req/s" "p50" "p99" "timeouts" "errors" "load average"
}

# One row of the plain GET and one of the client's request, back to back.
both_shapes() {
  local name=$1 count=$2 time=$3 url=$4
  printf "%-36s " "$name"
  measure "$count" "$time" "$url"
  printf "%-36s " "  as the client asks (gzip)"
  measure "$count" "$time" "$url" "${client_fields[@]}"
}

table() {
  local count=$1 time=$2 base=$3
  table_head
  both_shapes "typeahead keyword=mar" "$count" "$time" "$base$typeahead"
  both_shapes "doctors keyword=cardiology (50)" "$count" "$time" "$base$doctors"
  both_shapes "detail ID=5990" "$count" "$time" "$base$detail"
  both_shapes "places keyword=9" "$count" "$time" "$base$places"
}

# Starts the service on the database of the given size (generated when missing); sets pid, port,
# base and seconds (from the start until it listens).
start_service() {
  local doctors=$1 locations=$2
  local db="$db_dir/bench-$doctors.db"
  local started
  started=$(date +%s.%N)
  "$service" --port 0 --db "$db" --doctors "$doctors" --locations "$locations" >"$work/out.txt" 2>"$work/log.txt" &
  pid=$!
  port=$(listening_port "$work/out.txt" "$pid" 3600) || { cat "$work/log.txt" >&2; echo "the service did not start" >&2; exit 1; }
  seconds=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", b - a}')
  base="http://127.0.0.1:$port"
}

stop_service() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

# Resident memory of the service, now and at its peak.
memory() {
  awk '/^VmRSS/ {rss=$2} /^VmHWM/ {peak=$2} END {printf "RSS %.0f MiB (peak %.0f MiB)", rss / 1024, peak / 1024}' \
    "/proc/$pid/status"
}

# 64 connections that send a request head a line at a time, opened again every 4 s (the service
# drops a request that has not arrived whole within 5 s), while /healthz is asked once a second.
slowloris() {
  local answered=0 slowest=0 second fd result code seconds
  slow=()
  trap '' PIPE # a connection the service has closed must not end the script
  for second in $(seq 0 $((slowloris_seconds - 1))); do
    if [ $((second % 4)) -eq 0 ]; then
      for fd in "${slow[@]}"; do exec {fd}>&-; done
      slow=()
      for _ in $(seq 1 64); do
        exec {fd}<>"/dev/tcp/127.0.0.1/$port"
        printf 'GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n' >&"$fd" 2>/dev/null || true
        slow+=("$fd")
      done
    else
      for fd in "${slow[@]}"; do printf 'X-Slow: 1\r\n' >&"$fd" 2>/dev/null || true; done
    fi
    result=$(curl -s -o /dev/null -w '%{http_code} %{time_total}' --max-time 2 "$base/healthz" || true)
    code=${result%% *}
    seconds=${result##* }
    if [ "$code" = "200" ]; then
      answered=$((answered + 1))
      slowest=$(awk -v a="$slowest" -v b="$seconds" 'BEGIN {print (b > a) ? b : a}')
    fi
    sleep 1
  done
  for fd in "${slow[@]}"; do exec {fd}>&-; done
  trap - PIPE
  printf "/healthz during 64 slowloris connections: %d of %d answered, slowest %.1f ms\n" \
    "$answered" "$slowloris_seconds" "$(awk -v s="$slowest" 'BEGIN {print s * 1000}')"
}

# nginx serving one static file of $1 bytes on a free loopback port, set up as Debian ships it (two
# workers, sendfile, an access log line per request as the service writes a log line per request);
# sets nginx_url.
start_static_nginx() {
  local size=$1 nginx_port
  mkdir -p "$work/nginx/logs" "$work/nginx/temp" "$work/nginx/html"
  head -c "$size" /dev/zero | tr '\0' 'x' >"$work/nginx/html/answer.json"
  chmod -R a+rX "$work/nginx"
  for _ in $(seq 1 20); do
    nginx_port=$(shuf -i 20000-60999 -n 1)
    cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log warn;
events { worker_connections 1024; }
http {
    sendfile on;
    tcp_nopush on;
    access_log $work/nginx/logs/access.log;
    client_body_temp_path $work/nginx/temp;
    proxy_temp_path $work/nginx/temp;
    fastcgi_temp_path $work/nginx/temp;
    uwsgi_temp_path $work/nginx/temp;
    scgi_temp_path $work/nginx/temp;
    default_type application/json;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/nginx/html;
    }
}
CONF
    if "$nginx_binary" -p "$work/nginx" -e "$work/nginx/logs/error.log" -c "$work/nginx/nginx.conf" 2>/dev/null; then
      nginx_pid=$(cat "$work/nginx/nginx.pid")
      nginx_url="http://127.0.0.1:$nginx_port/answer.json"
      return 0
    fi
  done
  echo "nginx did not start: $(tail -n 3 "$work/nginx/logs/error.log")" >&2
  exit 1
}

stop_static_nginx() {
  kill -QUIT "$nginx_pid" 2>/dev/null || true
  while kill -0 "$nginx_pid" 2>/dev/null; do sleep 0.1; done
  nginx_pid=""
}

# The typeahead against nginx serving a file of the typeahead answer's size, same wrk settings.
anchor() {
  local size service_rps ratio verdict
  [ -n "$nginx_binary" ] || return 0
  size=$(curl -s "$base$typeahead" | wc -c)
  run_wrk "$connections" "$duration" "$base$typeahead"
  service_rps=$rps
  printf "%-36s %10s req/s   load %s\n" "typeahead keyword=mar ($size bytes)" "$service_rps" "$(load)"
  start_static_nginx "$size"
  run_wrk "$connections" "$duration" "$nginx_url"
  stop_static_nginx
  printf "%-36s %10s req/s   load %s\n" "nginx, static file of $size bytes" "$rps" "$(load)"
  ratio=$(awk -v a="$service_rps" -v b="$rps" 'BEGIN {printf "%.2f", a / b}')
  verdict=$(awk -v r="$ratio" 'BEGIN {print (r >= 0.7) ? "met" : "NOT met"}')
  printf "%-36s %10s         goal >= 0.70 (%s)\n" "typeahead / nginx" "$ratio" "$verdict"
}

# The 1,000-row search with CONNECTIONS connections, its p99 beside the goal.
thousand_rows() {
  local size verdict
  size=$(curl -s "$base$thousand" | wc -c)
  printf "%-36s " "doctors, 1,000 rows ($((size / 1024)) KiB)"
  measure "$connections" "$duration" "$base$thousand"
  verdict=$(awk -v p="$p99" 'BEGIN {print (p <= 25) ? "met" : "NOT met"}')
  printf "%-36s %32s   goal p99 <= 25 ms (%s)\n" "" "p99 $p99 ms" "$verdict"
}

start_service 2000 300
echo "== 2000 doctors, 300 locations (started in $seconds s), $connections connections, $duration each"
table "$connections" "$duration" "$base"
echo "== 2000 doctors: typeahead against nginx serving a file of the same size, $connections connections, $duration each"
anchor
echo "== 2000 doctors, 100 connections, $hundred_duration each"
table 100 "$hundred_duration" "$base"
echo "== 2000 doctors, slowloris for $slowloris_seconds s"
slowloris
stop_service

if [ -z "${SKIP_LARGE:-}" ]; then
  start_service 100000 3000
  echo "== 100000 doctors, 3000 locations (started in $seconds s), $connections connections, $duration each"
  table "$connections" "$duration" "$base"
  thousand_rows
  echo "== 100000 doctors: typeahead against nginx serving a file of the same size"
  anchor
  echo "100000 doctors: $(memory)"
  stop_service
fi

if [ -z "${SKIP_LARGE:-}" ] && [ -z "${SKIP_MILLION:-}" ]; then
  existed=""
  [ -e "$db_dir/bench-1000000.db" ] && existed=1
  start_service 1000000 30000
  if [ -z "$existed" ]; then
    echo "== 1000000 doctors, 30000 locations: generated, saved and loaded in $seconds s (load $(load)), $(memory)"
    stop_service
    start_service 1000000 30000
  fi
  echo "== 1000000 doctors, 30000 locations: loaded in $seconds s (load $(load)), $(memory)"
  table "$connections" "$duration" "$base"
  thousand_rows
  echo "1000000 doctors after the runs: $(memory)"
  stop_service
fi
