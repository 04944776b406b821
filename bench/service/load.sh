#!/usr/bin/env bash
# Load benchmark of vozurive-service with wrk, on 127.0.0.1 only, every run bounded in time. Each
# figure is printed beside its goal and "met" or "NOT met", and a summary line ends the run. Every
# comparison is a ratio of two figures taken one right after the other in the same run, so that a
# busy machine weighs on both sides alike; the load average is printed beside each row.
#
# 1. Generation: a fresh 1,000,000-doctor database (30,000 locations), doctors per second from the
#    start to the "generated" line (goal >= 50,000/s). Databases missing in DB_DIR are generated
#    there first and timed the same way.
# 2. Flat: a service on 100,000 doctors and one on 1,000,000 run side by side; each request of the
#    load table (typeahead, 50-match keyword search, 1,000 rows without keyword, two filters,
#    location searches, detail, places) with CONNECTIONS and WIDE_CONNECTIONS connections for
#    DURATION on each, req/s and p99 at both sizes and the cost ratio 100k/1M (goal <= 1.5); the
#    1,000-row search's p99 at 100,000 doctors (goal <= 25 ms).
# 3. Compression at 1,000,000 doctors: each request as a plain GET and as the client sends it
#    (Qt asks for "Accept-Encoding: gzip, deflate"), plain req/s / gzip req/s (goal <= 1.3), and
#    each compressed answer decompressed against the plain one outside its "duration" value.
# 4. nginx (Debian's, gzip on for application/json) serving the 50-match answer as a static file to
#    the same compressed request, against ours (goal: ours/nginx >= 1.0); the typeahead against
#    nginx serving its answer uncompressed (goal >= 0.7).
# 5. Memory and start at 1,000,000 doctors: seconds from exec to "listening" on the existing
#    database per million doctors (goal <= 3 s/M), VmRSS after the runs per million (goal
#    <= 0.8 GB/M); a second replica on the same database file, its Pss against its Rss after a pass
#    of the load table (goal: Pss <= 0.6 x Rss, most of its memory shared with the first).
# 6. NATIONAL=1: 6,000,000 doctors and 180,000 locations (generated into DB_DIR when missing, then
#    reused), its start and memory and the load table of (2) against the 100,000-doctor service.
# 7. Robustness, against a 2,000-doctor service: the typeahead, search, detail and places with 100
#    kept-alive connections for HUNDRED_DURATION each (goal: no timeout, no error), and 64
#    slowloris connections (request heads sent a line at a time, renewed before the service drops
#    them) held for SLOWLORIS_SECONDS while /healthz is asked once a second with a 2 s limit.
# The end prints the run's peak memory: the largest sum of the peak RSS of the services that ran
# at the same time (goal: fits a 24 GB machine).
#
#   bench/service/load.sh [BUILD_DIR]      (default: build)
#   DURATION=10s CONNECTIONS=8 WIDE_CONNECTIONS=64 HUNDRED_DURATION=60s SLOWLORIS_SECONDS=10
#   DURATION=3s HUNDRED_DURATION=3s bench/service/load.sh    (a quick try)
#   WIDE_CONNECTIONS=0       (leave out the second column of connections)
#   SKIP_SMALL=1             (not the 2,000-doctor robustness steps)
#   SKIP_LARGE=1             (only the 2,000-doctor robustness steps)
#   SKIP_MILLION=1           (not the 1,000,000-doctor service: the load table at 100,000 only)
#   SKIP_GENERATION=1        (no fresh generation when DB_DIR already has the 1,000,000-doctor file)
#   SKIP_REPLICAS=1          (no second replica)
#   NATIONAL=1               (also the 6,000,000-doctor service)
#   DB_DIR=/var/tmp/vz       (keep the databases there and reuse them; default: a temporary folder)
#
# Wall-clock figures on a busy machine say little on their own: compare instruction counts
# (callgrind) for one request, and read these ratios, not the raw rates.
set -euo pipefail
cd "$(dirname "$0")/../.."
source deploy/common.sh
source bench/service/static_nginx.sh

build_dir=${1:-build}
service="$build_dir/service/vozurive-service"
duration=${DURATION:-10s}
connections=${CONNECTIONS:-8}
wide_connections=${WIDE_CONNECTIONS:-64}
hundred_duration=${HUNDRED_DURATION:-60s}
slowloris_seconds=${SLOWLORIS_SECONDS:-10}
[ "$wide_connections" = 0 ] && wide_connections=""

if [ ! -x "$service" ]; then
  echo "no $service: build it first (cmake --build $build_dir --target vozurive-service)" >&2
  exit 1
fi
for tool in wrk curl gzip; do
  command -v "$tool" >/dev/null || { echo "the benchmark needs $tool: sudo apt-get install -y $tool" >&2; exit 1; }
done
nginx_binary=$(find_nginx || true)
[ -n "$nginx_binary" ] || echo "nginx is not installed: the nginx anchors are left out (apt-get install nginx)" >&2

work=$(mktemp -d)
chmod 755 "$work" # nginx's workers read the static files in it
db_dir=${DB_DIR:-$work}
mkdir -p "$db_dir"
declare -A pids=() bases=()
nginx_pid=""
cleanup() {
  local name
  for name in "${!pids[@]}"; do
    kill -TERM "${pids[$name]}" 2>/dev/null || true
    wait "${pids[$name]}" 2>/dev/null || true
  done
  if [ -n "$nginx_pid" ]; then kill -QUIT "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

origin="longitude=-118.18131&latitude=33.78091"
api=/api/v1/vozurive
app="output_mode=for_app_list&include_metadata=false&show_only_closest_results=false&my_providers=5990"
typeahead="$api/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&$origin&max_radius_miles=5000"
fifty="$api/doctors?$origin&max_rows=50&max_radius_miles=25&sort_by_code=APP&$app&keyword=cardiology"
# The load table: a name and a request each. Every ZIP code of the demo data starts with 9, so
# "places keyword=9" is the widest walk over the place keys.
names=(
  "typeahead keyword=mar"
  "doctors keyword=cardiology (50)"
  "doctors, 1,000 rows, no keyword"
  "doctors, two filters (50)"
  "locations keyword=urgent (50)"
  "locations, 1,000 rows, 100 mi"
  "detail ID=5990"
  "places keyword=9"
)
requests=(
  "$typeahead"
  "$fifty"
  "$api/doctors?$origin&max_rows=1000&max_radius_miles=25&sort_by_code=APP&$app"
  "$api/doctors?$origin&max_rows=50&max_radius_miles=25&sort_by_code=APP&$app&languages=Spanish&accept_new_patients=true"
  "$api/locations?$origin&max_rows=50&max_radius_miles=25&sort_by_code=D&keyword=urgent"
  "$api/locations?$origin&max_rows=1000&max_radius_miles=100&sort_by_code=N"
  "$api/detail?ID=5990&$origin&include_metadata=true"
  "$api/places?keyword=9"
)
thousand_rows=2 # the index of the 1,000-row doctor search

# The header fields the client adds to every request.
client_fields=(-H "Accept-Encoding: gzip, deflate")

now() { date +%s.%N; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# "100k", "1M", "6M": the size of a service in the headings.
short() { awk -v n="$1" 'BEGIN {if (n >= 1000000) printf "%gM", n / 1000000; else printf "%gk", n / 1000}'; }

# The goals met and not met, for the summary line.
met=()
not_met=()
# Judges one figure: CONDITION is an awk expression over figures of this run; sets verdict to
# "met" or "NOT met" and counts it under NAME.
judge() {
  local name=$1 condition=$2
  if awk "BEGIN {exit !($condition)}"; then
    verdict=met
    met+=("$name")
  else
    verdict="NOT met"
    not_met+=("$name")
  fi
}

# Runs wrk with $1 connections for $2 against URL $3, further arguments (header fields) passed on;
# sets rps, p50, p99 (in ms), timeouts, errors.
run_wrk() {
  local count=$1 time=$2 url=$3 threads=2
  shift 3
  [ "$count" -ge 32 ] && threads=4
  wrk -t"$threads" -c"$count" -d"$time" --timeout 2s --latency "$@" "$url" >"$work/wrk.txt"
  read -r rps p50 p99 timeouts errors < <(awk '
    function ms(text) {
      if (text ~ /us$/) return substr(text, 1, length(text) - 2) / 1000
      if (text ~ /ms$/) return substr(text, 1, length(text) - 2) + 0
      if (text ~ /m$/) return substr(text, 1, length(text) - 1) * 60000
      if (text ~ /s$/) return substr(text, 1, length(text) - 1) * 1000
      return text + 0
    }
    /Requests\/sec/ {rps=$2} $1=="50%" {p50=ms($2)} $1=="99%" {p99=ms($2)}
    /Socket errors/ {gsub(",", ""); errors=$4+$6+$8; timeouts=$10}
    /Non-2xx/ {errors+=$5}
    END {printf "%.0f %.2f %.2f %d %d\n", rps, p50, p99, timeouts, errors}' "$work/wrk.txt")
}

# Starts service NAME on DB (generated with DOCTORS and LOCATIONS when missing) and waits until it
# listens; sets pids[NAME], bases[NAME], started_after (seconds from exec to the "listening"
# line) and generated_after (to the "generated" line, empty when the database existed).
start_service() {
  local name=$1 db=$2 doctors=$3 locations=$4 started line sizes=() limit
  [ -e "$db" ] || sizes=(--doctors "$doctors" --locations "$locations")
  limit=$(awk -v n="$doctors" 'BEGIN {printf "%d", 600 + n / 1000}') # tenths of a second
  limit=$((limit * 10))
  generated_after=""
  started=$(now)
  "$service" --port 0 --db "$db" "${sizes[@]}" >"$work/$name.out" 2>"$work/$name.log" </dev/null &
  pids[$name]=$!
  while :; do
    if [ -z "$generated_after" ] && [ ${#sizes[@]} -gt 0 ] && grep -q '^generated ' "$work/$name.log"; then
      generated_after=$(awk -v a="$started" -v b="$(now)" 'BEGIN {printf "%.1f", b - a}')
    fi
    line=$(head -n1 "$work/$name.out" 2>/dev/null || true)
    [ -n "$line" ] && break
    if ! running "${pids[$name]}" || [ "$limit" -le 0 ]; then
      tail -n 5 "$work/$name.log" >&2
      echo "the service on $db did not start" >&2
      exit 1
    fi
    limit=$((limit - 1))
    sleep 0.1
  done
  started_after=$(awk -v a="$started" -v b="$(now)" 'BEGIN {printf "%.1f", b - a}')
  [ ${#sizes[@]} -eq 0 ] || [ -n "$generated_after" ] || generated_after=$started_after
  bases[$name]="http://127.0.0.1:${line##*:}"
}

# The largest sum of the services' peak RSS (KiB) over the moments services ran side by side.
run_peak=0
note_peak() {
  local name sum=0 peak
  for name in "${!pids[@]}"; do
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/${pids[$name]}/status" 2>/dev/null || echo 0)
    sum=$((sum + ${peak:-0}))
  done
  [ "$sum" -le "$run_peak" ] || run_peak=$sum
}

stop_service() {
  note_peak
  kill -TERM "${pids[$1]}"
  wait "${pids[$1]}" || true
  unset "pids[$1]"
}

# A field of /proc/PID/status or smaps_rollup in MiB.
mib() { awk -v key="$2:" '$1 == key {printf "%.0f", $2 / 1024}' "$1"; }

# Generates DB with DOCTORS and LOCATIONS and prints the rate; judged from a million doctors on.
generate() {
  local doctors=$1 locations=$2 db=$3 label=$4 rate goal=""
  start_service generation "$db" "$doctors" "$locations"
  rate=$(awk -v n="$doctors" -v s="$generated_after" 'BEGIN {printf "%.0f", n / (s > 0 ? s : 0.001)}')
  if [ "$doctors" -ge 1000000 ]; then
    judge "generation of $(short "$doctors") doctors" "$rate >= 50000"
    goal="goal >= 50000/s ($verdict)"
  fi
  printf "%-44s %7s s %8s doctors/s  %-24s peak RSS %s MiB, listening after %s s   load %s\n" "$label" \
    "$generated_after" "$rate" "$goal" "$(mib "/proc/${pids[generation]}/status" VmHWM)" "$started_after" "$(load)"
  stop_service generation
}

# Makes sure DB_DIR holds the database of DOCTORS doctors, generating (and timing) it when missing.
ensure_db() {
  local doctors=$1 locations=$2 db="$db_dir/bench-$1.db"
  [ -e "$db" ] || generate "$doctors" "$locations" "$db" "generated into DB_DIR: $(short "$doctors") doctors"
}

# The load table of services SMALL and LARGE (LARGE may be empty), with the compressed request on
# service COMPRESSED right after its plain one when given; fills plain_rps and gzip_rps.
declare -a plain_rps=() gzip_rps=() small_p99=()
load_table() {
  local small=$1 large=$2 compressed=$3 ss=$4 ls=$5 index count url name s_rps s_p99 s_errors
  printf "%-32s %5s %11s %8s %11s %8s %8s   %-8s %s\n" "request" "conns" "$ss req/s" "p99 ms" \
    "${large:+$ls req/s}" "${large:+p99 ms}" "${large:+$ss/$ls}" "${large:+<= 1.5}" "load"
  for index in "${!requests[@]}"; do
    for count in $connections $wide_connections; do
      url=${requests[$index]}
      run_wrk "$count" "$duration" "${bases[$small]}$url"
      s_rps=$rps s_p99=$p99 s_errors=$((timeouts + errors))
      [ "$count" != "$connections" ] || small_p99[index]=$p99
      name=""
      [ "$count" != "$connections" ] || name=${names[$index]}
      printf "%-32s %5s %11s %8.2f " "$name" "$count" "$s_rps" "$s_p99"
      if [ -n "$large" ]; then
        run_wrk "$count" "$duration" "${bases[$large]}$url"
        judge "flat: ${names[$index]}, $count connections, $ss/$ls" \
          "$s_errors + $timeouts + $errors == 0 && $rps > 0 && $s_rps / $rps <= 1.5"
        [ $((s_errors + timeouts + errors)) -eq 0 ] || verdict="$verdict ($((s_errors + timeouts + errors)) errors)"
        printf "%11s %8.2f %8.2f   %-8s %s\n" "$rps" "$p99" "$(awk -v a="$s_rps" -v b="$rps" \
          'BEGIN {print (b > 0) ? a / b : 0}')" "$verdict" "$(load)"
      else
        printf "%11s %8s %8s   %s\n" "" "" "" "$(load)"
      fi
      if [ -n "$compressed" ] && [ "$count" = "$connections" ]; then
        plain_rps[index]=$rps
        [ "$compressed" = "$large" ] || plain_rps[index]=$s_rps
        run_wrk "$count" "$duration" "${bases[$compressed]}$url" "${client_fields[@]}"
        gzip_rps[index]=$rps
      fi
    done
  done
}

# Whether the compressed answer to URL on BASE, decompressed, is the plain answer outside its
# "duration" value; prints "same bytes" or what differs.
same_bytes() {
  local base=$1 url=$2 difference
  curl -s --max-time 30 -o "$work/plain.body" "$base$url"
  curl -s --max-time 30 "${client_fields[@]}" -D "$work/gzip.head" -o "$work/gzip.body" "$base$url"
  if ! grep -qi '^content-encoding: *gzip' "$work/gzip.head"; then
    echo "not compressed"
    return 1
  fi
  if ! gzip -dc <"$work/gzip.body" >"$work/gzip.plain" 2>/dev/null; then
    echo "not valid gzip"
    return 1
  fi
  for file in plain.body gzip.plain; do
    sed -e 's/"duration":"[^"]*"/"duration":"-"/' "$work/$file" >"$work/$file.cmp"
  done
  if difference=$(cmp "$work/plain.body.cmp" "$work/gzip.plain.cmp" 2>&1); then
    echo "same bytes"
  else
    echo "differ: ${difference#*cmp.cmp }"
    return 1
  fi
}

compression_table() {
  local base=$1 index ratio bytes
  printf "%-32s %11s %11s %10s %-12s %s\n" "request" "plain req/s" "gzip req/s" "plain/gzip" "goal <= 1.3" \
    "bytes, decompressed"
  for index in "${!requests[@]}"; do
    ratio=$(awk -v a="${plain_rps[index]}" -v b="${gzip_rps[index]}" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
    judge "compression: ${names[$index]}" "${gzip_rps[index]} > 0 && $ratio <= 1.3"
    printf "%-32s %11s %11s %10s %-12s " "${names[$index]}" "${plain_rps[index]}" "${gzip_rps[index]}" \
      "$ratio" "$verdict"
    if bytes=$(same_bytes "$base" "${requests[$index]}"); then
      judge "bytes unchanged: ${names[$index]}" 1
    else
      judge "bytes unchanged: ${names[$index]}" 0
    fi
    echo "$bytes"
  done
}

# Ours against nginx serving our answers' bytes as static files, each pair back to back.
anchors() {
  local base=$1 ours ratio
  [ -n "$nginx_binary" ] || return 0
  mkdir -p "$work/html"
  curl -s --max-time 30 -o "$work/html/fifty.json" "$base$fifty"
  curl -s --max-time 30 -o "$work/html/typeahead.json" "$base$typeahead"
  start_static_nginx "$work/html"
  printf "%-52s %10s %10s %8s   %s\n" "request" "ours req/s" "nginx" "ratio" "goal"

  run_wrk "$connections" "$duration" "$base$fifty" "${client_fields[@]}"
  ours=$rps
  run_wrk "$connections" "$duration" "$nginx_base/fifty.json" "${client_fields[@]}"
  ratio=$(awk -v a="$ours" -v b="$rps" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
  judge "50-match gzip against nginx" "$ratio >= 1.0"
  printf "%-52s %10s %10s %8s   >= 1.0 (%s)   load %s\n" \
    "doctors keyword=cardiology (50), gzip ($(wc -c <"$work/html/fifty.json") B)" "$ours" "$rps" "$ratio" \
    "$verdict" "$(load)"

  run_wrk "$connections" "$duration" "$base$typeahead"
  ours=$rps
  run_wrk "$connections" "$duration" "$nginx_base/typeahead.json"
  ratio=$(awk -v a="$ours" -v b="$rps" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
  judge "typeahead against nginx" "$ratio >= 0.7"
  printf "%-52s %10s %10s %8s   >= 0.7 (%s)   load %s\n" \
    "typeahead keyword=mar, plain ($(wc -c <"$work/html/typeahead.json") B)" "$ours" "$rps" "$ratio" "$verdict" \
    "$(load)"
  stop_static_nginx
}

# Start time (from the last start_service of NAME) and resident memory per million doctors.
memory_and_start() {
  local name=$1 doctors=$2 start_rate rss per_million
  start_rate=$(awk -v s="$started_after" -v n="$doctors" 'BEGIN {printf "%.2f", s / (n / 1000000)}')
  judge "start, $(short "$doctors")" "$start_rate <= 3"
  printf "%-44s %8s s  %6s s/M     goal <= 3 s/M (%s)\n" "start from the existing database" "$started_after" \
    "$start_rate" "$verdict"
  rss=$(mib "/proc/${pids[$name]}/status" VmRSS)
  per_million=$(awk -v r="$rss" -v n="$doctors" 'BEGIN {printf "%.2f", r * 1048576 / 1e9 / (n / 1000000)}')
  judge "memory, $(short "$doctors")" "$per_million <= 0.8"
  printf "%-44s %6s MiB  %6s GB/M    goal <= 0.8 GB/M (%s)   peak %s MiB\n" "resident memory after the runs" \
    "$rss" "$per_million" "$verdict" "$(mib "/proc/${pids[$name]}/status" VmHWM)"
}

# A second service on the database of service NAME; both answer one pass of the load table, then
# the second one's Pss (its share of the pages it maps) is compared with its Rss.
replicas() {
  local name=$1 db=$2 replica rss pss shared url
  start_service replica "$db" 0 0
  for replica in "$name" replica; do
    for url in "${requests[@]}"; do curl -s --max-time 30 -o /dev/null "${bases[$replica]}$url"; done
  done
  for replica in "$name" replica; do
    rss=$(mib "/proc/${pids[$replica]}/smaps_rollup" Rss)
    pss=$(mib "/proc/${pids[$replica]}/smaps_rollup" Pss)
    shared=$(awk -v r="$rss" -v p="$pss" 'BEGIN {printf "%.0f", (r > 0) ? 100 * (1 - p / r) : 0}')
    if [ "$replica" = replica ]; then
      judge "replicas share their memory" "$rss > 0 && $pss <= 0.6 * $rss"
      printf "%-44s Rss %6s MiB  Pss %6s MiB  %3s%% shared   goal Pss <= 0.6 x Rss (%s)\n" \
        "second replica (started in $started_after s)" "$rss" "$pss" "$shared" "$verdict"
    else
      printf "%-44s Rss %6s MiB  Pss %6s MiB  %3s%% shared\n" "first replica" "$rss" "$pss" "$shared"
    fi
  done
  stop_service replica
}

# 64 connections that send a request head a line at a time, opened again every 4 s (the service
# drops a request that has not arrived whole within 5 s), while /healthz is asked once a second.
slowloris() {
  local base=$1 port=${1##*:} answered=0 slowest=0 second fd result code seconds slow=()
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
  judge "slowloris" "$answered == $slowloris_seconds"
  printf "/healthz during 64 slowloris connections: %d of %d answered, slowest %.1f ms   goal: all (%s)\n" \
    "$answered" "$slowloris_seconds" "$(awk -v s="$slowest" 'BEGIN {print s * 1000}')" "$verdict"
}

robustness() {
  local index base
  start_service small "$db_dir/bench-2000.db" 2000 300
  base=${bases[small]}
  echo "== Robustness: 2000 doctors, 100 connections, $hundred_duration each"
  printf "%-40s %10s %9s %9s %9s %7s   %s\n" "request" "req/s" "p50 ms" "p99 ms" "timeouts" "errors" "goal: none"
  for index in 0 1 6 7; do
    for shape in plain gzip; do
      if [ "$shape" = plain ]; then
        run_wrk 100 "$hundred_duration" "$base${requests[$index]}"
      else
        run_wrk 100 "$hundred_duration" "$base${requests[$index]}" "${client_fields[@]}"
      fi
      judge "100 connections: ${names[$index]} ($shape)" "$timeouts + $errors == 0"
      printf "%-40s %10s %9.2f %9.2f %9d %7d   %-8s %s\n" "${names[$index]} ($shape)" "$rps" "$p50" "$p99" \
        "$timeouts" "$errors" "$verdict" "$(load)"
    done
  done
  echo "== Robustness: 2000 doctors, slowloris for $slowloris_seconds s"
  slowloris "$base"
  stop_service small
}

# The run of service NAME on SIZE doctors beside the 100,000-doctor one: load table, compression
# (when asked), anchors, memory and start, replicas.
big_run() {
  local doctors=$1 locations=$2 with_compression=$3 label db="$db_dir/bench-$1.db"
  label=$(short "$doctors")
  # The first start makes what the service derives from a database it has not served yet (its
  # dataset image); the figure is that of a start where those files exist.
  start_service big "$db" "$doctors" "$locations"
  stop_service big
  start_service big "$db" "$doctors" "$locations"
  echo "== Flat: every request costs at most 1.5 times as much at $doctors doctors as at 100000 (cost = 1/req/s)"
  load_table hundred big "${with_compression:+big}" 100k "$label"
  if [ -n "$with_compression" ]; then
    echo "== Compression at $doctors doctors: the compressed answer costs at most 1.3 times the plain one"
    compression_table "${bases[big]}"
    echo "== nginx against our answers at $doctors doctors, $connections connections"
    anchors "${bases[big]}"
  fi
  echo "== Memory and start at $doctors doctors"
  memory_and_start big "$doctors"
  if [ -n "$with_compression" ] && [ -z "${SKIP_REPLICAS:-}" ]; then
    echo "== Replicas: two services on the same database file ($doctors doctors)"
    replicas big "$db"
  fi
  stop_service big
}

echo "vozurive-service load benchmark: $connections${wide_connections:+ and $wide_connections} connections," \
  "$duration per run; $(nproc) cores, load $(load)"

if [ -z "${SKIP_SMALL:-}" ]; then
  robustness
fi

if [ -z "${SKIP_LARGE:-}" ]; then
  echo "== Generation (the databases DB_DIR holds are reused)"
  ensure_db 100000 3000
  if [ -z "${SKIP_MILLION:-}" ]; then
    if [ -e "$db_dir/bench-1000000.db" ]; then
      [ -n "${SKIP_GENERATION:-}" ] ||
        generate 1000000 30000 "$work/fresh-1000000.db" "fresh generation: 1M doctors, 30k locations"
      rm -f "$work/fresh-1000000.db"*
    else
      ensure_db 1000000 30000
    fi
  fi
  [ -z "${NATIONAL:-}" ] || ensure_db 6000000 180000

  start_service hundred "$db_dir/bench-100000.db" 100000 3000 # a first start, as for the large run
  stop_service hundred
  start_service hundred "$db_dir/bench-100000.db" 100000 3000
  echo "100000 doctors: started in $started_after s," \
    "RSS $(mib "/proc/${pids[hundred]}/status" VmRSS) MiB before the runs"
  if [ -n "${SKIP_MILLION:-}" ]; then
    echo "== Load table at 100000 doctors (no 1000000-doctor service: no ratios)"
    load_table hundred "" hundred 100k ""
    echo "== Compression at 100000 doctors: the compressed answer costs at most 1.3 times the plain one"
    compression_table "${bases[hundred]}"
    echo "== nginx against our answers at 100000 doctors, $connections connections"
    anchors "${bases[hundred]}"
  else
    big_run 1000000 30000 1
  fi
  judge "1,000 rows at 100k: p99" "${small_p99[thousand_rows]} <= 25"
  printf "%-44s %8s ms   goal <= 25 ms (%s)\n" "doctors, 1,000 rows at 100000: p99" \
    "${small_p99[thousand_rows]}" "$verdict"
  [ -z "${NATIONAL:-}" ] || big_run 6000000 180000 ""
  echo "100000 doctors after the runs: RSS $(mib "/proc/${pids[hundred]}/status" VmRSS) MiB"
  stop_service hundred
fi

peak_gb=$(awk -v k="$run_peak" 'BEGIN {printf "%.1f", k * 1024 / 1e9}')
judge "peak memory fits 24 GB" "$peak_gb <= 24"
printf "%-44s %8s GB   goal: fits a 24 GB machine (%s)\n" "peak memory (sum of the services side by side)" \
  "$peak_gb" "$verdict"
printf "summary: %d of %d goals met" "${#met[@]}" $((${#met[@]} + ${#not_met[@]}))
if [ ${#not_met[@]} -gt 0 ]; then
  printf "; NOT met: %s" "${not_met[0]}"
  printf "; %s" "${not_met[@]:1}"
fi
echo
