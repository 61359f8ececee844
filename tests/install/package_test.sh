#!/usr/bin/env bash
# The Debian package as packaging/build-deb.sh makes it (Debian's flags, the
# prefix /usr), in a build folder of its own under this build's, which later
# runs build again only where the sources changed:
#
# - lintian finds no error, no warning and no hardening fault in it;
# - its fields, its Depends (the shared libraries the programs link, no
#   build package, all of them packages apt can install), no maintainer
#   scripts;
# - it holds exactly the files of that build's install, owned by root, and
#   nothing in it names the programs' files under /usr/local (the web
#   server's built-in paths, its systemd unit, the settings example);
# - the copyright file carries the notices of the third-party files it
#   ships, and the changelog's last entry is the package's version;
# - the packaged programs run, the quiz program finds its modules where
#   they are, the quiz program and the tool without the
#   shared C++ library (the package's libstdc++6 is the web server's and
#   the modules').
#
# Usage: package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR
set -euo pipefail

source_dir=$1
package_build=$2
source "$(dirname "$0")/test_support.sh"
needs dpkg-deb dpkg-buildflags dpkg-parsechangelog cpack readelf lintian

CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3} \
  bash "$source_dir/packaging/build-deb.sh" "$package_build" >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log" >&2; fail "packaging/build-deb.sh"; }
deb=$(tail -n 1 "$work/build.log")
[ -f "$deb" ] || fail "build-deb.sh named no package: $deb"
[ "$(basename "$deb")" = "velmar-quiz_5.11_$(dpkg --print-architecture).deb" ] || fail "package file name $(basename "$deb")"

# ---------------------------------------------------------------------------
# lintian: no E or W tag, and no hardening tag of any level.

lintian --display-level '>=info' --tag-display-limit 0 "$deb" >"$work/lintian" 2>"$work/lintian.err" || true
grep -q 'running with root' "$work/lintian.err" || [ ! -s "$work/lintian.err" ] ||
  { cat "$work/lintian.err" >&2; fail "lintian did not run"; }
if grep -E '^[EW]: |hardening-' "$work/lintian"; then fail "lintian reports the tags above"; fi

# ---------------------------------------------------------------------------
# The control fields.

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmar-quiz ] || fail "Package: $(field Package)"
[ "$(field Version)" = 5.11 ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
# The Maintainer is the build's setting (lintian above judges the address).
maintainer=$(sed -n 's/^VELMAR_PACKAGE_MAINTAINER:STRING=//p' "$package_build/CMakeCache.txt")
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer), set: $maintainer"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6 libtinfo6 libsodium23 libcups2 libchafa0 libpng16-16 libwebsockets17; do
  grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
# Build tools and test libraries are no run-time dependencies.
if grep -qE 'gtest|gmock|benchmark|-dev' <<<"$depends"; then fail "Depends names a build package: $depends"; fi
grep -q cups-client <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"
# apt can install it: every dependency is a package this Debian has (a dry
# run, which needs no root and changes nothing).
if command -v apt-get >/dev/null 2>&1; then
  apt-get install -s -q --reinstall "$(realpath "$deb")" >"$work/apt.log" 2>&1 && grep -q '^Inst velmar-quiz ' "$work/apt.log" ||
    { cat "$work/apt.log" >&2; fail "apt-get cannot install the package"; }
fi
# No maintainer scripts: nothing to run at install or removal (no ldconfig).
dpkg-deb -e "$deb" "$work/control"
[ "$(ls "$work/control" | tr '\n' ' ')" = "control md5sums " ] ||
  fail "the package has control files besides control and md5sums: $(ls "$work/control")"

# ---------------------------------------------------------------------------
# The files: those of the install, owned by root, none naming /usr/local.

root=$work/root
DESTDIR=$root cmake --install "$package_build" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install of the package build"; }
dpkg-deb -c "$deb" >"$work/contents"
awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' "$work/contents" >&2 ||
  fail "the package has files not owned by root"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort >"$work/package-files"
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/installed-files"
diff -u "$work/installed-files" "$work/package-files" >&2 || fail "the package holds other files than the install"
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
if grep -rlE '/usr/local/(bin|lib|share)/velmar' "$unpacked"; then fail "the files above name /usr/local"; fi
grep -qx 'ExecStart=/usr/bin/velmar-quiz-web' "$unpacked/usr/lib/systemd/system/velmar-quiz-web.service" ||
  fail "the systemd unit does not start /usr/bin/velmar-quiz-web"

# ---------------------------------------------------------------------------
# The copyright file and the changelog.

doc=$unpacked/usr/share/doc/velmar-quiz
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# Each notice of a shipped licence file is in the copyright file, so that
# a newer xterm.js with other notices is noticed.
licences=("$unpacked"/usr/share/velmar-quiz/web/LICENSE.*)
[ -f "${licences[0]}" ] || fail "the package ships no licence files of the page's scripts"
for licence in "${licences[@]}"; do
  while read -r notice; do
    grep -qF "$notice" "$doc/copyright" || fail "the copyright file lacks '$notice' of $(basename "$licence")"
  done < <(sed -n 's/^Copyright (c) //p' "$licence")
done
zcat "$doc/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$changelog_version" = "$(field Version)" ] || fail "the changelog's last entry is $changelog_version, the package $(field Version)"

# ---------------------------------------------------------------------------
# The packaged programs run; the quiz program and the tool carry the C++
# library in them.

"$unpacked/usr/bin/velmar-quiz" --version >/dev/null || fail "the packaged velmar-quiz does not run"
"$unpacked/usr/bin/velmar-quizfile" --help >/dev/null || fail "the packaged velmar-quizfile does not run"
"$unpacked/usr/bin/velmar-quiz-web" --version >/dev/null || fail "the packaged velmar-quiz-web does not run"
# The quiz program looks for its modules in one folder relative to its own,
# fixed when it is built: the package has them there.
module_dir=$(grep -ao -m 1 '\.\./lib[^[:cntrl:]]*/velmar-quiz' "$unpacked/usr/bin/velmar-quiz" || true)
module_dir=${module_dir%%$'\n'*}
[ -n "$module_dir" ] || fail "velmar-quiz names no modules folder"
for module in velmar-cups.so velmar-pictures.so; do
  [ -f "$unpacked/usr/bin/$module_dir/$module" ] || fail "velmar-quiz looks for $module in usr/bin/$module_dir, where the package has none"
done
for program in velmar-quiz velmar-quizfile; do
  if readelf -d "$unpacked/usr/bin/$program" | grep -q 'NEEDED.*libstdc++'; then
    fail "$program links the shared C++ library"
  fi
done
echo "passed"
