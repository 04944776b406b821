#!/usr/bin/env bash
# The Debian packages end to end (run by ctest as package.Debian):
# - builds both with CPack twice (packaging/build-packages.sh), in two build folders with other
#   names, umask and time zone, and checks that the two builds give the same bytes (diffoscope, when
#   installed, shows where they differ);
# - checks their files, control fields, conffile and maintainer scripts, runs lintian (failing on
#   any error and on any hardening tag), checks the systemd unit with systemd-analyze, then unpacks
#   the packages into a scratch root and starts the installed service with the unit's own arguments
#   plus those of VOZURIVE_SERVICE_ARGS, asks /healthz and stops it with SIGTERM;
# - builds them with dpkg-buildpackage from a copy of the source tree and checks that debhelper's
#   packages hold the same files with the same modes and the same control fields, the maintainer
#   scripts and conffiles, and that the -dbgsym packages are made.
# The build folders stay in OUT_DIR, so that a second run only builds what changed. Exits 77
# (skipped) when a packaging tool is missing.
#
#   packaging/check-packages.sh OUT_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")

[ $# -eq 2 ] || { echo "usage: $0 OUT_DIR VERSION" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
version=$2
arch=$(dpkg --print-architecture)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

for tool in cmake cpack help2man dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-buildpackage dh lintian \
  systemd-analyze curl setpriv; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/bootstrap installs it): skipped"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The packages, logs and reports stay in OUT_DIR for a look after a failure.
find "$out" -mindepth 1 -maxdepth 1 ! -name a ! -name b ! -name debhelper -exec rm -rf {} +
scratch=$(mktemp -d)
service_pid=""
cleanup() {
  if [ -n "$service_pid" ] && kill -0 "$service_pid" 2>/dev/null; then
    kill -KILL "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# build NAME: the CPack build in OUT_DIR/NAME/build (the same depth below OUT_DIR for both builds:
# the programs' debug information names the sources relative to the build folder).
build() {
  local start=$SECONDS
  if ! "$source_dir/packaging/build-packages.sh" "$out/$1/build" >"$out/$1.log" 2>&1; then
    tail -n 50 "$out/$1.log" >&2
    echo "FAIL: the CPack build $1 failed (log in $out/$1.log)" >&2
    exit 1
  fi
  echo "CPack build $1 took $((SECONDS - start)) s"
}
echo "== two CPack builds"
build a
(umask 0002 && TZ=Pacific/Kiritimati build b) || exit 1
client_deb=$out/a/build/packages/vozurive_${version}_${arch}.deb
service_deb=$out/a/build/packages/vozurive-service_${version}_${arch}.deb
for deb in "$client_deb" "$service_deb"; do
  [ -f "$deb" ] || { ls -l "$(dirname "$deb")" >&2; echo "FAIL: $deb was not made" >&2; exit 1; }
  other=$out/b/build/packages/$(basename "$deb")
  if cmp -s "$deb" "$other"; then
    echo "$(basename "$deb"): both builds give the same bytes"
  else
    fail "$(basename "$deb") differs between the two builds"
    if command -v diffoscope >/dev/null; then
      diffoscope --text "$out/diffoscope-$(basename "$deb" .deb).txt" "$deb" "$other" >/dev/null 2>&1 || true
      head -n 80 "$out/diffoscope-$(basename "$deb" .deb).txt" >&2
    fi
  fi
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
  /usr/share/doc/vozurive-service/copyright /usr/share/doc/vozurive-service/changelog.Debian.gz \
  /usr/share/doc/vozurive-service/README.md.gz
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
# No file holds a path of the build machine (the source or the build folder), in ASCII or in UTF-16
# (Qt's string literals).
while IFS= read -r -d '' file; do
  case $file in
  *.gz) zcat "$file" >"$scratch/text" ;;
  *) cp "$file" "$scratch/text" ;;
  esac
  { strings -a -n 8 "$scratch/text"; strings -a -n 8 -el "$scratch/text"; } >"$scratch/strings"
  if grep -qF -e "$source_dir" -e "$out" "$scratch/strings"; then
    fail "${file#"$root"} holds a path of the build machine: $(grep -F -e "$source_dir" -e "$out" "$scratch/strings" | head -n 3)"
  fi
done < <(find "$root" -type f -print0)
# The service's README holds the section of README.md on it (read to the next "## " heading, without
# the blank lines at its end).
service_section() {
  awk '$0 == "## The reference service" { on = 1; next } on && /^## / { exit } on { print }' \
    | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'
}
diff <(zcat "$root/usr/share/doc/vozurive-service/README.md.gz" | service_section) \
  <(service_section <"$source_dir/README.md") >"$scratch/diff" \
  || fail "the service's README lacks README.md's section on the service: $(head -n 20 "$scratch/diff")"
# The manual pages carry the options the programs print.
zcat "$root/usr/share/man/man1/vozurive.1.gz" | grep -q 'service\\-url' || fail "vozurive(1) lacks --service-url"
zcat "$root/usr/share/man/man8/vozurive-service.8.gz" | grep -q 'public\\-url' \
  || fail "vozurive-service(8) lacks --public-url"

echo "== dpkg-buildpackage"
# What the package build needs is what scripts/bootstrap installs (debhelper-compat is debhelper's).
bootstrap_packages=$(sed -n '/^packages=(/,/^)/p' "$source_dir/scripts/bootstrap")
build_depends=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$source_dir/debian/control" | sed -e 's/^Build-Depends://' \
  -e '/^[^ ]/d' | tr ',' '\n' | awk '{ print $1 }' | sed 's/^debhelper-compat$/debhelper/')
for package in $build_depends; do
  grep -qE "(^|[[:space:]])$package([[:space:]]|$)" <<<"$bootstrap_packages" || fail "debian/control builds with $package, which scripts/bootstrap lacks"
done
# A copy of the tree (what git tracks or would track, without git everything but the build
# folders), at the same place each time, so that ccache knows its compilations.
copy=$out/debhelper/vozurive-$version
rm -rf "$out/debhelper"
mkdir -p "$copy"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard \
    | tar -C "$source_dir" --ignore-failed-read --null --files-from=- -cf - \
    | tar -C "$copy" -xf -
else
  tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$copy" -xf -
fi
# debhelper gives the build a HOME of its own, in which ccache would start empty each time.
if command -v ccache >/dev/null && [ -z "${CCACHE_DIR:-}" ]; then
  CCACHE_DIR=$(ccache --get-config cache_dir)
  export CCACHE_DIR
fi
start=$SECONDS
if ! (cd "$copy" && DEB_BUILD_OPTIONS="parallel=$CMAKE_BUILD_PARALLEL_LEVEL" dpkg-buildpackage -us -uc -b) \
  >"$out/dpkg-buildpackage.log" 2>&1; then
  tail -n 50 "$out/dpkg-buildpackage.log" >&2
  echo "FAIL: dpkg-buildpackage failed (log in $out/dpkg-buildpackage.log)" >&2
  exit 1
fi
echo "dpkg-buildpackage took $((SECONDS - start)) s"
dh_client_deb=$out/debhelper/vozurive_${version}_${arch}.deb
dh_service_deb=$out/debhelper/vozurive-service_${version}_${arch}.deb
for deb in "$dh_client_deb" "$dh_service_deb" "$out/debhelper/vozurive-dbgsym_${version}_${arch}.deb" \
  "$out/debhelper/vozurive-service-dbgsym_${version}_${arch}.deb"; do
  [ -f "$deb" ] || { ls -l "$out/debhelper" >&2; echo "FAIL: dpkg-buildpackage did not make $deb" >&2; exit 1; }
done

# listing DEB: each file's mode, owner and path; control DEB: the control fields but the size, each
# on one line, sorted (the two builds write them in different orders).
listing() { dpkg-deb --contents "$1" | awk '$NF != "./" { print $1, $2, $NF }'; }
control() {
  dpkg-deb --field "$1" | awk '/^[^ ]/ { if (field) print field; field = $0; next } { field = field "|" $0 }
    END { print field }' | grep -v '^Installed-Size: ' | sort
}
for pair in "$client_deb $dh_client_deb" "$service_deb $dh_service_deb"; do
  read -r cpack_deb debhelper_deb <<<"$pair"
  name=$(basename "$cpack_deb")
  diff <(listing "$cpack_deb") <(listing "$debhelper_deb") >"$scratch/diff" \
    || fail "$name: the files of CPack's (<) and debhelper's (>) packages differ: $(cat "$scratch/diff")"
  diff <(control "$cpack_deb") <(control "$debhelper_deb") >"$scratch/diff" \
    || fail "$name: the control fields of CPack's (<) and debhelper's (>) packages differ: $(cat "$scratch/diff")"
  rm -rf "$scratch/cpack" "$scratch/debhelper"
  dpkg-deb --control "$cpack_deb" "$scratch/cpack"
  dpkg-deb --control "$debhelper_deb" "$scratch/debhelper"
  for member in conffiles postinst prerm postrm; do
    if [ -e "$scratch/cpack/$member" ] || [ -e "$scratch/debhelper/$member" ]; then
      cmp -s "$scratch/cpack/$member" "$scratch/debhelper/$member" || fail "$name: the two builds' $member differ"
    fi
  done
done
# Each program's debug information is in its -dbgsym package, under the program's build ID.
for pair in "vozurive /usr/bin/vozurive" "vozurive-service /usr/sbin/vozurive-service"; do
  read -r package program <<<"$pair"
  rm -rf "$scratch/unpacked"
  dpkg-deb --extract "$out/debhelper/${package}_${version}_${arch}.deb" "$scratch/unpacked"
  build_id=$(readelf --notes "$scratch/unpacked$program" | sed -n 's/^ *Build ID: \([0-9a-f]*\)$/\1/p')
  debug_file=/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  check_files "$out/debhelper/${package}-dbgsym_${version}_${arch}.deb" "$debug_file"
done

echo "== lintian"
start=$(date +%s%N)
lintian_status=0
lintian --display-info "$client_deb" "$service_deb" "$dh_client_deb" "$dh_service_deb" >"$out/lintian.txt" 2>&1 \
  || lintian_status=$?
cat "$out/lintian.txt"
echo "lintian took $((($(date +%s%N) - start) / 1000000)) ms"
if grep -q '^E: ' "$out/lintian.txt" || [ "$lintian_status" -ne 0 ]; then
  fail "lintian reports errors (exit status $lintian_status)"
fi
# Built with Debian's hardening flags, the programs carry no hardening tag (no-bindnow,
# no-fortify-functions, ...).
if grep -q ' hardening-' "$out/lintian.txt"; then
  fail "lintian finds the programs not hardened"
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
# It shows the options an administrator changes, and the drop-in that a database elsewhere needs.
for example in '--port [0-9]' '--public-url https://' '--threads [0-9]' '--db /' '--host 0\.0\.0\.0' \
  '^#  *ReadWritePaths=/'; do
  grep -Eq -- "$example" "$root/etc/default/vozurive-service" \
    || fail "/etc/default/vozurive-service shows no example matching '$example'"
done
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
