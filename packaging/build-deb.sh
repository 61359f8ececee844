#!/usr/bin/env bash
# Builds the Debian package the way Debian builds its own: a Release build
# for the prefix /usr (the web server's built-in paths and its systemd unit
# name /usr/bin/velmar-quiz) with the compiler and linker flags of
# dpkg-buildflags and all of its hardening (fortify, stack protector, relro,
# bindnow, PIE), then cpack -G DEB. Only this build gets those flags; the
# other builds keep the project's own.
#
# Usage: packaging/build-deb.sh [BUILD_DIR [CMAKE_OPTION...]]
#   BUILD_DIR defaults to build-deb; the package lands in BUILD_DIR/package.
#   CMAKE_OPTION: more -D options, such as
#   -DVELMAR_PACKAGE_MAINTAINER="Lab admin <admin@school.example>".
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-build-deb}
shift || true
for tool in dpkg-buildflags cmake cpack; do
  command -v $tool >/dev/null 2>&1 || {
    echo "build-deb.sh: $tool is missing (bash scripts/setup.sh installs it)" >&2
    exit 1
  }
done

# The flags as dpkg-buildflags gives them for a package built in the source
# folder (its file-prefix map makes the paths in the programs relative).
# CMake takes no CPPFLAGS: they go with the compiler flags.
flag() { (cd "$source_dir" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cxxflags="$(flag CPPFLAGS) $(flag CXXFLAGS)"
ldflags=$(flag LDFLAGS)

generator=()
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVELMAR_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  "$@" >/dev/null
cmake --build "$build_dir"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir/package" >/dev/null
ls "$build_dir"/package/velmar-quiz_*.deb
