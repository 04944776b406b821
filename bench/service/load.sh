#!/usr/bin/env bash
# Load benchmark of vozurive-service with wrk: requests per second and p50/p99 latency of a
# typeahead, a keyword doctor search (50 matches) and a doctor detail, against a service generated
# with 2,000 and with 100,000 doctors. Each run is bounded (DURATION per endpoint, default 10s) and
# stops the service it started.
#
#   bench/service/load.sh [BUILD_DIR]      (default: build)
#   DURATION=20s CONNECTIONS=8 bench/service/load.sh build-service
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${1:-build}
service="$build_dir/service/vozurive-service"
duration=${DURATION:-10s}
connections=${CONNECTIONS:-8}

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

# Prints "requests/s p50 p99" of one URL.
measure() {
  wrk -t2 -c"$connections" -d"$duration" --latency "$1" >"$work/wrk.txt"
  awk '/Requests\/sec/ {rps=$2} $1=="50%" {p50=$2} $1=="99%" {p99=$2} END {printf "%10s %10s %10s\n", rps, p50, p99}' \
    "$work/wrk.txt"
}

run() {
  local doctors=$1 locations=$2
  local db="$work/bench-$doctors.db"
  local started=$SECONDS
  "$service" --port 0 --db "$db" --doctors "$doctors" --locations "$locations" >"$work/out.txt" 2>"$work/log.txt" &
  pid=$!
  local line=""
  for _ in $(seq 1 600); do
    line=$(head -n1 "$work/out.txt" 2>/dev/null || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log.txt" >&2; exit 1; }
    sleep 0.5
  done
  local port=${line##*:}
  local base="http://127.0.0.1:$port"
  echo "== $doctors doctors, $locations locations (generated and loaded in $((SECONDS - started)) s), $connections connections, $duration each"
  printf "%-36s %10s %10s %10s\n" "endpoint" "req/s" "p50" "p99"
  printf "%-36s " "typeahead keyword=mar"
  measure "$base/api/v1/vozurive/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&longitude=-118.18131&latitude=33.78091&max_radius_miles=5000"
  printf "%-36s " "doctors keyword=cardiology (50)"
  measure "$base/api/v1/vozurive/doctors?longitude=-118.18131&latitude=33.78091&max_rows=50&max_radius_miles=25&sort_by_code=APP&output_mode=for_app_list&include_metadata=false&keyword=cardiology&show_only_closest_results=false&my_providers=5990"
  printf "%-36s " "detail ID=5990"
  measure "$base/api/v1/vozurive/detail?ID=5990&longitude=-118.18131&latitude=33.78091&include_metadata=true"
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

run 2000 300
run 100000 3000
