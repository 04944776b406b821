# Shared by deploy/replicas.sh, deploy/rollout.sh and the service benchmarks (sourced, not run).
# A deployment lives in one prefix folder:
#   nginx.conf, upstream.conf, nginx.pid, proxy.port, logs/, temp/   nginx and its files
#   service                                                          the vozurive-service executable
#   replicas/NAME.{pid,port,log,out}                                 one replica each
#   current                                                          the replicas behind nginx now
#   generation                                                       the number of the last roll-out

find_nginx() {
  command -v nginx 2>/dev/null || { [ -x /usr/sbin/nginx ] && echo /usr/sbin/nginx; }
}

# Whether a process runs (a zombie left to its parent does not count).
running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Waits up to $2 seconds for process $1 to end.
wait_gone() {
  local pid=$1 tenths=$(($2 * 10))
  while [ "$tenths" -gt 0 ] && running "$pid"; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
  ! running "$pid"
}

# Prints the port of a service started as process PID with its standard output in OUT, once it
# has written its first line ("listening on HOST:PORT"); fails when the process ends first or
# after SECONDS.
listening_port() {
  local out=$1 pid=$2 tenths=$(($3 * 10)) line
  while [ "$tenths" -gt 0 ]; do
    line=$(head -n1 "$out" 2>/dev/null || true)
    [ -n "$line" ] && { echo "${line##*:}"; return 0; }
    running "$pid" || return 1
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

# Starts nginx from the template on a free loopback port; writes PREFIX/proxy.port.
start_nginx() {
  local binary=$1 template=$2 prefix=$3 port attempt
  mkdir -p "$prefix/logs" "$prefix/temp"
  # No replica yet: every request is answered 502 until switch_upstream names some.
  printf 'upstream vozurive {\n    server 127.0.0.1:9 down;\n}\n' >"$prefix/upstream.conf"
  for attempt in $(seq 1 20); do
    port=$(shuf -i 20000-60999 -n 1)
    sed -e "s|@PREFIX@|$prefix|g" -e "s|@LISTEN@|127.0.0.1:$port|g" "$template" >"$prefix/nginx.conf"
    if "$binary" -p "$prefix" -e "$prefix/logs/error.log" -c "$prefix/nginx.conf" 2>"$prefix/logs/start.txt"; then
      echo "$port" >"$prefix/proxy.port"
      echo "$binary" >"$prefix/nginx.binary"
      return 0
    fi
    grep -q "Address already in use" "$prefix/logs/start.txt" "$prefix/logs/error.log" 2>/dev/null || {
      cat "$prefix/logs/start.txt" >&2
      return 1
    }
  done
  echo "no free port for nginx after $attempt attempts" >&2
  return 1
}

# Stops nginx gracefully (the requests in flight are answered), at once after ten seconds.
stop_nginx() {
  local prefix=$1 pid
  pid=$(cat "$prefix/nginx.pid" 2>/dev/null) || return 0
  kill -QUIT "$pid" 2>/dev/null || return 0
  wait_gone "$pid" 10 || { kill -TERM "$pid" 2>/dev/null; wait_gone "$pid" 5 || kill -KILL "$pid" 2>/dev/null; }
  return 0
}

# Starts replica NAME on DB with PUBLIC as its public URL, on a free port, and waits until it
# listens (a missing database is generated first, with the given sizes).
start_replica() {
  local prefix=$1 name=$2 db=$3 public=$4 doctors=${5:-} locations=${6:-} pid port
  local dir="$prefix/replicas" sizes=()
  mkdir -p "$dir"
  if [ ! -e "$db" ] && [ -n "$doctors" ]; then sizes=(--doctors "$doctors" --locations "$locations"); fi
  "$(cat "$prefix/service")" --host 127.0.0.1 --port 0 --db "$db" --public-url "$public" "${sizes[@]}" \
    >"$dir/$name.out" 2>"$dir/$name.log" </dev/null &
  pid=$!
  echo "$pid" >"$dir/$name.pid"
  if ! port=$(listening_port "$dir/$name.out" "$pid" 120); then
    running "$pid" || { echo "replica $name ended:" >&2; cat "$dir/$name.log" >&2; return 1; }
    echo "replica $name did not start listening" >&2
    return 1
  fi
  echo "$port" >"$dir/$name.port"
}

# Stops replica NAME: it finishes the requests that have arrived and exits.
stop_replica() {
  local prefix=$1 name=$2 pid
  pid=$(cat "$prefix/replicas/$name.pid" 2>/dev/null) || return 0
  if running "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    wait_gone "$pid" 15 || kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$prefix/replicas/$name.pid"
}

all_replicas() {
  local file
  for file in "$1"/replicas/*.pid; do
    [ -e "$file" ] && basename "$file" .pid
  done
  return 0
}

# The number of doctors replica NAME serves, from its /healthz.
doctor_count() {
  curl -s --max-time 5 "http://127.0.0.1:$(cat "$1/replicas/$2.port")/healthz" |
    sed -n 's/.*"doctors":\([0-9]*\).*/\1/p'
}

# Whether $1 names a server on another machine (HOST:PORT, [IPv6]:PORT) rather than a replica.
is_address() {
  [[ $1 =~ ^([A-Za-z0-9][A-Za-z0-9.-]*|\[[0-9A-Fa-f:.]+\]):[0-9]{1,5}$ ]]
}

# Puts the named servers behind nginx, one "server" line each, and reloads it: replicas of this
# deployment by name, servers on other machines as HOST:PORT. Returns once the nginx workers that
# knew the previous servers have finished their requests and ended, so that no request goes to
# the previous servers any more.
switch_upstream() {
  local prefix=$1 binary master old name address
  shift
  binary=$(cat "$prefix/nginx.binary")
  for name in "$@"; do
    is_address "$name" || [ -e "$prefix/replicas/$name.port" ] ||
      { echo "\"$name\" is neither a replica of $prefix nor HOST:PORT" >&2; return 1; }
  done
  {
    echo "upstream vozurive {"
    for name in "$@"; do
      address=$name
      is_address "$name" || address="127.0.0.1:$(cat "$prefix/replicas/$name.port")"
      echo "    server $address max_fails=1 fail_timeout=5s;"
    done
    # Kept-alive connections are given up before the replicas close them (after 5 s idle).
    echo "    keepalive 16;"
    echo "    keepalive_timeout 4s;"
    echo "}"
  } >"$prefix/upstream.conf.new"
  mv "$prefix/upstream.conf" "$prefix/upstream.conf.old"
  mv "$prefix/upstream.conf.new" "$prefix/upstream.conf"
  if ! "$binary" -t -q -p "$prefix" -e "$prefix/logs/error.log" -c "$prefix/nginx.conf"; then
    mv "$prefix/upstream.conf.old" "$prefix/upstream.conf"
    echo "nginx refused the new upstream; the previous one stays" >&2
    return 1
  fi
  master=$(cat "$prefix/nginx.pid")
  old=$(pgrep -P "$master" || true)
  kill -HUP "$master"
  for pid in $old; do
    wait_gone "$pid" 30 || { echo "an nginx worker of the previous upstream did not end" >&2; return 1; }
  done
  printf '%s\n' "$@" >"$prefix/current"
}

# Waits until the proxy answers /healthz with the given number of doctors.
wait_for_proxy() {
  local proxy=$1 doctors=$2 answer=""
  for _ in $(seq 1 100); do
    answer=$(curl -s --max-time 2 "$proxy/healthz" || true)
    case "$answer" in *"\"doctors\":$doctors,"*) return 0 ;; esac
    sleep 0.1
  done
  echo "the proxy does not answer as expected: $answer" >&2
  return 1
}
