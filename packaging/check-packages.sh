#!/usr/bin/env bash
# The Debian packages end to end (run by ctest as package.Debian): builds both from the build folder
# with CPack, checks their files, control fields, conffile and maintainer scripts, runs lintian
# (failing on any error), checks the systemd unit with systemd-analyze, then unpacks the packages
# into a scratch root and starts the installed service with the unit's own arguments plus those of
# VOZURIVE_SERVICE_ARGS, asks /healthz and stops it with SIGTERM. Exits 77 (skipped) when a
# packaging tool is missing.
#
#   packaging/check-packages.sh CPACK BUILD_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

[ $# -eq 3 ] || { echo "usage: $0 CPACK BUILD_DIR VERSION" >&2; exit 2; }
cpack=$1
build_dir=$(cd "$2" && pwd)
version=$3

for tool in "$cpack" dpkg-deb dpkg-shlibdeps lintian systemd-analyze curl setpriv; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/bootstrap installs it): skipped"
    exit 77
  fi
done
if [ ! -f "$build_dir/packaging/man/vozurive.1.gz" ] || [ ! -f "$build_dir/packaging/man/vozurive-service.8.gz" ]; then
  echo "no manual pages in $build_dir/packaging/man (help2man was missing when the build was configured): skipped"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The packages and lintian's report stay in the build folder for a look after a failure.
out=$build_dir/packaging/check
rm -rf "$out"
mkdir -p "$out"
scratch=$(mktemp -d)
service_pid=""
cleanup() {
  if [ -n "$service_pid" ] && kill -0 "$service_pid" 2>/dev/null; then
    kill -KILL "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== building the packages from $build_dir"
if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack failed" >&2
  exit 1
fi
rm -rf "$out/_CPack_Packages"
client_deb=$out/vozurive_${version}_$(dpkg --print-architecture).deb
service_deb=$out/vozurive-service_${version}_$(dpkg --print-architecture).deb
for deb in "$client_deb" "$service_deb"; do
  [ -f "$deb" ] || { ls -l "$out" >&2; echo "FAIL: $deb was not made" >&2; exit 1; }
done

# check_files DEB PATH...: each PATH is a file in the package.
check_files() {
  local deb=$1 path
  shift
  dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
  for path in "$@"; do
    grep -qxF "$path" "$scratch/contents" || fail "$(basename "$deb") lacks $path"
  done
}

# check_field DEB FIELD PATTERN: the control field matches the extended regular expression.
check_field() {
  local value
  value=$(dpkg-deb --field "$1" "$2")
  [[ $value =~ $3 ]] || fail "$(basename "$1"): $2 is '$value', expected to match '$3'"
}

echo "== contents and control fields"
check_files "$client_deb" /usr/bin/vozurive /usr/share/applications/vozurive.desktop \
  /usr/share/metainfo/org.vozurive.Vozurive.metainfo.xml /usr/share/icons/hicolor/scalable/apps/vozurive.svg \
  /usr/share/man/man1/vozurive.1.gz /usr/share/doc/vozurive/copyright /usr/share/doc/vozurive/changelog.Debian.gz
check_files "$service_deb" /usr/sbin/vozurive-service /usr/share/man/man8/vozurive-service.8.gz \
  /lib/systemd/system/vozurive-service.service /etc/default/vozurive-service \
  /usr/share/doc/vozurive-service/copyright /usr/share/doc/vozurive-service/changelog.Debian.gz
for deb in "$client_deb" "$service_deb"; do
  check_field "$deb" Version "^${version//./\\.}$"
  check_field "$deb" Maintainer '^[^<>]+ <[^<>@ ]+@[^<> ]+>$'
done
# The libraries come from dpkg-shlibdeps' scan; the fonts and xdg-utils are named by hand.
check_field "$client_deb" Depends 'libqt6widgets6 \(>= [^)]+\)'
check_field "$client_deb" Depends 'libc6 \(>= [^)]+\)'
check_field "$client_deb" Depends 'fonts-roboto.*fonts-material-design-icons-iconfont.*fonts-dejavu-core.*xdg-utils'
check_field "$service_deb" Depends 'libsqlite3-0 \(>= [^)]+\)'
check_field "$service_deb" Depends 'libc6 \(>= [^)]+\)'

mkdir -p "$scratch/control"
dpkg-deb --control "$service_deb" "$scratch/control"
[ "$(cat "$scratch/control/conffiles")" = /etc/default/vozurive-service ] \
  || fail "the service's conffiles are '$(cat "$scratch/control/conffiles" 2>/dev/null)'"
for script in postinst prerm postrm; do
  file=$scratch/control/$script
  if [ ! -x "$file" ]; then
    fail "the service has no executable $script"
    continue
  fi
  sh -n "$file" || fail "$script is not a valid shell script"
  # Without a running systemd (a container, a chroot) nothing is started or stopped.
  grep -q 'if \[ -d /run/systemd/system \]' "$file" || fail "$script does not check for a running systemd"
done
grep -q "deb-systemd-helper enable 'vozurive-service.service'" "$scratch/control/postinst" \
  || fail "postinst does not enable the unit"
grep -q "deb-systemd-invoke stop 'vozurive-service.service'" "$scratch/control/prerm" || fail "prerm does not stop the unit"

mkdir -p "$scratch/root"
chmod 755 "$scratch" "$scratch/root"
dpkg-deb --extract "$client_deb" "$scratch/root"
dpkg-deb --extract "$service_deb" "$scratch/root"
root=$scratch/root
for doc in vozurive vozurive-service; do
  head=$(zcat "$root/usr/share/doc/$doc/changelog.Debian.gz" | head -n 1)
  [[ $head == "vozurive ($version) "* ]] || fail "$doc's changelog starts with '$head', not version $version"
done
cmp -s "$root/usr/share/applications/vozurive.desktop" "$source_dir/assets/vozurive.desktop" \
  || fail "the packaged desktop entry differs from assets/vozurive.desktop"
# The manual pages carry the options the programs print.
zcat "$root/usr/share/man/man1/vozurive.1.gz" | grep -q 'service\\-url' || fail "vozurive(1) lacks --service-url"
zcat "$root/usr/share/man/man8/vozurive-service.8.gz" | grep -q 'public\\-url' \
  || fail "vozurive-service(8) lacks --public-url"

echo "== lintian"
start=$(date +%s%N)
lintian_status=0
lintian --display-info "$client_deb" "$service_deb" >"$out/lintian.txt" 2>&1 || lintian_status=$?
cat "$out/lintian.txt"
echo "lintian took $((($(date +%s%N) - start) / 1000000)) ms"
if grep -q '^E: ' "$out/lintian.txt" || [ "$lintian_status" -ne 0 ]; then
  fail "lintian reports errors (exit status $lintian_status)"
fi

echo "== systemd unit"
# systemd-analyze reads the unit's paths on this machine: a copy points them into the scratch root.
unit=$root/lib/systemd/system/vozurive-service.service
mkdir -p "$scratch/unit"
sed -e "s|^ExecStart=/|ExecStart=$root/|" -e "s|^EnvironmentFile=-/|EnvironmentFile=-$root/|" "$unit" \
  >"$scratch/unit/vozurive-service.service"
# verify exits 0 on an unknown key or a bad value; any message is a fault.
verify_output=$(MANPATH=$root/usr/share/man systemd-analyze verify "$scratch/unit/vozurive-service.service" 2>&1) \
  || fail "systemd-analyze verify failed"
[ -z "$verify_output" ] || fail "systemd-analyze verify: $verify_output"
if systemd-analyze security --offline=yes --threshold=20 "$scratch/unit/vozurive-service.service" \
  >"$out/security.txt" 2>&1; then
  grep 'Overall exposure level' "$out/security.txt"
else
  cat "$out/security.txt"
  fail "systemd-analyze security rates the unit above 2.0"
fi

echo "== the installed service"
# The unit's command line, with the settings file's VOZURIVE_SERVICE_ARGS (empty as shipped) replaced
# by a free port, a temporary database and a small dataset: later options win over the unit's.
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
shipped_args=$(env -i bash -c "set -a; source '$root/etc/default/vozurive-service'; printf %s \"\${VOZURIVE_SERVICE_ARGS-unset}\"")
[ -z "$shipped_args" ] || fail "the shipped /etc/default/vozurive-service sets VOZURIVE_SERVICE_ARGS='$shipped_args'"
state=$scratch/state
mkdir -p "$state"
read -ra command_line <<<"$exec_start"
arguments=()
for word in "${command_line[@]:1}"; do
  if [ "$word" = '$VOZURIVE_SERVICE_ARGS' ]; then
    arguments+=(--port 0 --db "$state/vozurive-service.db" --doctors 60 --locations 12)
  else
    arguments+=("$word")
  fi
done
program=$root${command_line[0]}
# Like the unit's dynamic user: no root, no new privileges, files for the service's user only.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$state"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --no-new-privs)
fi
bash -c 'umask 077 && exec "$@"' umask-077 "${run_as[@]}" "$program" "${arguments[@]}" \
  >"$scratch/service.out" 2>"$scratch/service.err" &
service_pid=$!

port=""
for _ in $(seq 1 300); do
  port=$(sed -n '1s/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$scratch/service.out")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  cat "$scratch/service.out" "$scratch/service.err" >&2
  echo "FAIL: the installed service did not say where it listens" >&2
  exit 1
fi
health=$(curl -fsS --max-time 10 "http://127.0.0.1:$port/healthz" || true)
echo "/healthz on port $port: $health"
[ "$health" = '{"status":"ok","doctors":60,"locations":12}' ] || fail "unexpected /healthz answer '$health'"
[ -f "$state/vozurive-service.db" ] || fail "the database is not in the state folder"
[ "$(stat -c %a "$state/vozurive-service.db")" = 600 ] || fail "the database is readable by others"

kill -TERM "$service_pid"
service_status=0
wait "$service_pid" || service_status=$?
service_pid=""
[ "$service_status" -eq 0 ] || fail "the service exited with $service_status on SIGTERM"
grep -q '^stopping on signal 15$' "$scratch/service.err" || fail "the service did not say it stopped on SIGTERM"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; packages and reports in $out" >&2
  exit 1
fi
echo "packages checked: $(basename "$client_deb") $(basename "$service_deb")"
