# The benchmarks' static-file nginx, sourced by bench/service/*.sh: it uses the caller's $work
# (a temporary folder) and $nginx_binary (deploy/common.sh's find_nginx), and sets nginx_pid.

# nginx serving the files of FOLDER on a free loopback port, set up as Debian ships it (two
# workers, sendfile, an access log line per request as the service writes a log line per request)
# with gzip on for JSON; sets nginx_base.
start_static_nginx() {
  local html=$1 nginx_port
  mkdir -p "$work/nginx/logs" "$work/nginx/temp"
  chmod -R a+rX "$work/nginx" "$html"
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
    gzip on;
    gzip_types application/json;
    access_log $work/nginx/logs/access.log;
    client_body_temp_path $work/nginx/temp;
    proxy_temp_path $work/nginx/temp;
    fastcgi_temp_path $work/nginx/temp;
    uwsgi_temp_path $work/nginx/temp;
    scgi_temp_path $work/nginx/temp;
    default_type application/json;
    server {
        listen 127.0.0.1:$nginx_port;
        root $html;
    }
}
CONF
    if "$nginx_binary" -p "$work/nginx" -e "$work/nginx/logs/error.log" -c "$work/nginx/nginx.conf" 2>/dev/null; then
      nginx_pid=$(cat "$work/nginx/nginx.pid")
      nginx_base="http://127.0.0.1:$nginx_port"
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
