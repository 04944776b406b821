#!/usr/bin/env bash
# Builds the Debian packages vozurive and vozurive-service with CPack into BUILD_DIR/packages, the
# same way each time (scripts/package, the test package.Debian):
# - hardened with Debian's flags from dpkg-buildflags (hardening=+all: fortify, stack protector,
#   PIE, read-only relocations bound at start-up);
# - reproducible: two builds of the same source give the same bytes, whatever folder they are
#   built in. SOURCE_DATE_EPOCH (unless given) is the time of the last commit, or the changelog's
#   newest entry without git; it dates the manual pages and every file in the packages. The
#   compiler writes the source folder as "." and the build folder as "build-package" into the debug
#   information, from which the programs' build IDs are computed, and sees absolute paths (no
#   ccache base_dir), so that those maps apply. The other settings are packaging/PackageBuild.cmake.
#
#   packaging/build-packages.sh BUILD_DIR
set -euo pipefail
# The modes of the archive members in a package follow the umask.
umask 022
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
cd "$(dirname "$0")/.."
source_dir=$PWD
mkdir -p "$1"
build_dir=$(cd "$1" && pwd)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l debian/changelog -STimestamp)
fi
export SOURCE_DATE_EPOCH
export CCACHE_BASEDIR=
# dpkg-buildflags maps the folder it runs in, the source folder, to "."; the later map wins.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
cxx_flags="$CXXFLAGS $CPPFLAGS -ffile-prefix-map=$build_dir=build-package"

cmake -S "$source_dir" -B "$build_dir" -C packaging/PackageBuild.cmake \
  "-DCMAKE_CXX_FLAGS=$cxx_flags" "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS" "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS" >/dev/null
cmake --build "$build_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

packages=$build_dir/packages
rm -rf "$packages"
if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$packages" >"$build_dir/cpack.log" 2>&1; then
  cat "$build_dir/cpack.log" >&2
  exit 1
fi
rm -rf "$packages/_CPack_Packages"
