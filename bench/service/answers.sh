#!/usr/bin/env bash
# Saves the answers of vozurive-service to a fixed set of requests, so that two builds can be
# compared byte for byte after a change meant to make the service faster:
#
#   bench/service/answers.sh SERVICE DB OUTDIR      (the database is generated when missing)
#   bench/service/answers.sh old/vozurive-service /tmp/x.db /tmp/before
#   bench/service/answers.sh build/service/vozurive-service /tmp/x.db /tmp/after
#   diff -r /tmp/before /tmp/after
#
# The photo URLs start with https://search.example.org whatever the port. Each answer is saved as
# NN.txt: the status line, the headers but Date and Content-Length, and the body, with the
# "duration" value (a measured time) blanked. Answers that depend on the clock (open now, soonest
# appointment) are the same when both runs happen within the same minute or so.
set -euo pipefail
source "$(dirname "$0")/../../deploy/common.sh"

[ $# -eq 3 ] || { echo "usage: $0 SERVICE DB OUTDIR" >&2; exit 2; }
service=$1
db=$2
out=$3
mkdir -p "$out"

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

"$service" --port 0 --db "$db" --public-url https://search.example.org >"$work/out.txt" 2>"$work/log.txt" &
pid=$!
port=$(listening_port "$work/out.txt" "$pid" 600) || { cat "$work/log.txt" >&2; echo "the service did not start" >&2; exit 1; }
base="http://127.0.0.1:$port"

origin="longitude=-118.18131&latitude=33.78091"
api=/api/v1/vozurive
app="output_mode=for_app_list&include_metadata=false&show_only_closest_results=false&my_providers=5990"
requests=(
  "$api/doctors/options"
  "$api/locations/options"
  "$api/typeahead?keyword=mar&max_rows=10&include_doctors=true&include_locations=false&include_metadata=false&use_promise_await_all=true&$origin&max_radius_miles=5000"
  "$api/typeahead?keyword=car&max_rows=10&include_doctors=false&include_locations=true&include_metadata=false&use_promise_await_all=true&$origin&max_radius_miles=5000"
  "$api/typeahead?keyword=fam%20med&max_rows=25&include_doctors=true&include_locations=true&$origin&max_radius_miles=25"
  "$api/typeahead?keyword=%C3%A9lena&max_rows=10&include_doctors=true"
  "$api/typeahead?keyword=zzzz&max_rows=10&include_doctors=true&include_locations=true"
  "$api/typeahead?keyword=elizabeth&max_rows=10&include_doctors=true&$origin&max_radius_miles=5000"
  "$api/typeahead?keyword=christopher%20g&max_rows=10&include_doctors=true&$origin&max_radius_miles=5000"
  "$api/typeahead?keyword=maria%20l&max_rows=10&include_doctors=true&include_locations=true&$origin&max_radius_miles=5000"
  "$api/doctors?$origin&max_rows=50&max_radius_miles=25&sort_by_code=APP&$app&keyword=cardiology"
  "$api/doctors?$origin&max_rows=1000&max_radius_miles=25&sort_by_code=APP&$app"
  "$api/doctors?$origin&max_rows=1000&max_radius_miles=100&sort_by_code=D&$app&keyword=care"
  "$api/doctors?$origin&max_rows=200&max_radius_miles=50&sort_by_code=N&$app&languages=Spanish&gender=F"
  "$api/doctors?$origin&max_rows=100&max_radius_miles=25&sort_by_code=R&$app&accept_new_patients=true&video_visits=true&specialties=Family%20Medicine&specialties=Cardiology"
  "$api/doctors?$origin&max_rows=20&max_radius_miles=10&sort_by_code=APP&show_only_closest_results=true&name_match=ruiz"
  "$api/doctors?longitude=-118.3&latitude=34.05&max_rows=300&max_radius_miles=25&sort_by_code=D&$app&insurances=Medi-Cal"
  "$api/locations?$origin&max_rows=50&max_radius_miles=25&sort_by_code=D&keyword=urgent"
  "$api/locations?$origin&max_rows=1000&max_radius_miles=100&sort_by_code=N"
  "$api/locations?$origin&max_rows=100&max_radius_miles=25&sort_by_code=D&accept_walk_ins=true&open_now=true"
  "$api/detail?ID=5990&$origin&include_metadata=true"
  "$api/detail?ID=L1001&$origin&include_metadata=true"
  "$api/detail?ID=10017&$origin&include_metadata=false"
  "$api/detail?ID=nobody&$origin&include_metadata=true"
  "$api/doctors?bogus=1"
  "$api/doctors?keyword=%FF"
  "/photos/doctors/5990.svg"
  "/healthz"
  "$api/places?keyword=9"
  "$api/places?keyword=bea"
  "$api/places?keyword=L%C3%B3ng%20Beach%2C%20CA"
  "$api/places?keyword=%20"
)
index=0
for request in "${requests[@]}"; do
  file=$(printf '%s/%02d.txt' "$out" "$index")
  {
    echo "GET $request"
    curl -s --max-time 30 -D "$work/head.txt" -o "$work/body.txt" "$base$request"
    grep -v -i -e '^date:' -e '^content-length:' "$work/head.txt" | tr -d '\r'
    sed -e 's/"duration":"[^"]*"/"duration":"-"/' "$work/body.txt"
    echo
  } >"$file"
  index=$((index + 1))
done
echo "saved ${#requests[@]} answers of $base to $out"
