#!/usr/bin/env bash
# Load benchmark of vozurive-service with wrk, on 127.0.0.1 only, every run bounded in time:
#
# 1. Requests per second and p50/p99 latency of a typeahead, a keyword doctor search (50 matches)
#    and a doctor detail, with CONNECTIONS connections for DURATION each, against a service
#    generated with 2,000 and with 100,000 doctors.
# 2. Against the 2,000-doctor service: the same three requests with 100 kept-alive connections for
#    HUNDRED_DURATION each, with the timeouts and errors wrk counts.
# 3. Against the 2,000-doctor service: 64 slowloris connections (request heads sent a line at a
#    time, renewed before the service drops them) held for SLOWLORIS_SECONDS, while /healthz is
#    asked once a second with a 2 s limit.
#
#   bench/service/load.sh [BUILD_DIR]      (default: build)
#   DURATION=20s CONNECTIONS=8 HUNDRED_DURATION=60s SLOWLORIS_SECONDS=10 bench/service/load.sh build
#   SKIP_LARGE=1 bench/service/load.sh     (only the 2,000-doctor service)
set -euo pipefail
cd "$(dirname "$0")/../.."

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

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait "$pid" || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

typeahead="/api/v1/vozurive/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&longitude=-118.18131&latitude=33.78091&max_radius_miles=5000"
doctors="/api/v1/vozurive/doctors?longitude=-118.18131&latitude=33.78091&max_rows=50&max_radius_miles=25&sort_by_code=APP&output_mode=for_app_list&include_metadata=false&keyword=cardiology&show_only_closest_results=false&my_providers=5990"
detail="/api/v1/vozurive/detail?ID=5990&longitude=-118.18131&latitude=33.78091&include_metadata=true"

# Prints "requests/s p50 p99 timeouts errors" of one URL: wrk with $1 connections for $2.
measure() {
  wrk -t2 -c"$1" -d"$2" --timeout 2s --latency "$3" >"$work/wrk.txt"
  awk '/Requests\/sec/ {rps=$2} $1=="50%" {p50=$2} $1=="99%" {p99=$2}
       /Socket errors/ {gsub(",", ""); errors=$4+$6+$8; timeouts=$10}
       /Non-2xx/ {errors+=$5}
       END {printf "%10s %10s %10s %9d %7d\n", rps, p50, p99, timeouts, errors}' "$work/wrk.txt"
}

table() {
  local count=$1 time=$2 base=$3
  printf "%-36s %10s %10s %10s %9s %7s\n" "endpoint" "req/s" "p50" "p99" "timeouts" "errors"
  printf "%-36s " "typeahead keyword=mar"
  measure "$count" "$time" "$base$typeahead"
  printf "%-36s " "doctors keyword=cardiology (50)"
  measure "$count" "$time" "$base$doctors"
  printf "%-36s " "detail ID=5990"
  measure "$count" "$time" "$base$detail"
}

start_service() {
  local doctors=$1 locations=$2
  local db="$work/bench-$doctors.db"
  started=$SECONDS
  "$service" --port 0 --db "$db" --doctors "$doctors" --locations "$locations" >"$work/out.txt" 2>"$work/log.txt" &
  pid=$!
  local line=""
  for _ in $(seq 1 1200); do
    line=$(head -n1 "$work/out.txt" 2>/dev/null || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log.txt" >&2; exit 1; }
    sleep 0.5
  done
  [ -n "$line" ] || { echo "the service did not start" >&2; exit 1; }
  port=${line##*:}
  base="http://127.0.0.1:$port"
}

stop_service() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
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

start_service 2000 300
echo "== 2000 doctors, 300 locations (generated and loaded in $((SECONDS - started)) s), $connections connections, $duration each"
table "$connections" "$duration" "$base"
echo "== 2000 doctors, 100 connections, $hundred_duration each"
table 100 "$hundred_duration" "$base"
echo "== 2000 doctors, slowloris for $slowloris_seconds s"
slowloris
stop_service

if [ -z "${SKIP_LARGE:-}" ]; then
  start_service 100000 3000
  echo "== 100000 doctors, 3000 locations (generated and loaded in $((SECONDS - started)) s), $connections connections, $duration each"
  table "$connections" "$duration" "$base"
  stop_service
fi
