#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: with the hardening
# flags of dpkg-buildflags, and reproducibly, so that two builds of one
# commit, in any folders and under any umask, give the same bytes. Prints
# the package's path.
#   scripts/package.sh [BUILD_FOLDER]   (default: build-deb in the source tree)
# SOURCE_DATE_EPOCH, when not set, is the time of the last commit;
# DEB_BUILD_MAINT_OPTIONS, when not set, asks for every hardening feature.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source/build-deb}")

# The folder is emptied for a fresh configure, since a cache keeps the
# flags of an earlier one: it must be empty or a build folder, and must not
# hold the source tree.
if [[ "$source/" == "$build/"* ]] ||
  { [ -n "$(ls -A "$build" 2>/dev/null)" ] && [ ! -f "$build/CMakeCache.txt" ]; }; then
  echo "package.sh: $build: not a build folder of its own, left as it is" >&2
  exit 2
fi

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) ||
    { echo "package.sh: outside a git checkout, set SOURCE_DATE_EPOCH" >&2; exit 2; }
fi
# rcc stamps the embedded icons with it, cpack every file of the package.
export SOURCE_DATE_EPOCH
# Debian 12 leaves immediate binding out unless asked for.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}

# CMake reads no CPPFLAGS, so the preprocessor's (fortify) go with the
# compiler's. dpkg-buildflags maps the folder it runs in, the source, to .;
# the build folder is mapped too, since the objects' debugging information
# names it and feeds the build id, which stripping keeps.
cd "$source"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags+=" -ffile-prefix-map=$build=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)

rm -rf "$build"
# The package's folders and its own members take their modes from the umask.
umask 022
log=$(CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S "$source" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERIFIER_BUILD_TESTS=OFF 2>&1) ||
  { echo "$log" >&2; exit 1; }
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; exit 1; }
log=$(cpack --config "$build/CPackConfig.cmake" -B "$build/package" 2>&1) ||
  { echo "$log" >&2; exit 1; }
debs=("$build"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package.sh: expected one package, got: ${debs[*]}" >&2; exit 1; }
echo "${debs[0]}"
