#!/usr/bin/env bash
# The installed program and its Debian package.
#
# 1. cmake --install into a DESTDIR: the programs, the manual pages, the demo
#    courses and the examples land under /usr where Debian has them, and the
#    installed programs run from there (no path into the build folder).
# 2. cpack -G DEB: the package holds exactly the files of the install, owned
#    by root, and its Depends name the shared libraries the programs link.
#
# Usage: install_test.sh BUILD_DIR DEMO_INSTALLED WEB_BUILT (each ON or OFF)
set -euo pipefail

build=$1
demo_installed=$2
web_built=${3:-ON}
for tool in dpkg-deb cpack readelf; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed" >&2
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $1" >&2
  exit 1
}

# ---------------------------------------------------------------------------
# 1. The install

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }

expected_files=(
  usr/bin/velmar-quiz
  usr/bin/velmar-quizfile
  usr/share/man/man1/velmar-quiz.1.gz
  usr/share/man/man1/velmar-quizfile.1.gz
  usr/share/doc/velmar-quiz/README.md
  usr/share/doc/velmar-quiz/quiz-source.md
  usr/share/doc/velmar-quiz/examples/settings.toml
  usr/share/doc/velmar-quiz/examples/sshd_config-velmar-quiz.conf
)
if [ "$web_built" = ON ]; then
  expected_files+=(usr/bin/velmar-quiz-web usr/share/man/man1/velmar-quiz-web.1.gz)
else
  [ ! -e "$root/usr/bin/velmar-quiz-web" ] || fail "the web server was installed though VELMAR_WEB is off"
fi
demo_quizzes=(BIOLOGY/CELLS.QIZ BIOLOGY/PLANTS.QIZ HISTORY/ROME.QIZ)
if [ "$demo_installed" = ON ]; then
  for q in "${demo_quizzes[@]}"; do expected_files+=("usr/share/velmar-quiz/demo/TESTER/$q"); done
else
  [ ! -e "$root/usr/share/velmar-quiz/demo" ] || fail "the demo was installed though VELMAR_INSTALL_DEMO is off"
fi
for f in "${expected_files[@]}"; do
  [ -f "$root/$f" ] || fail "$f was not installed"
done
for f in usr/bin/velmar-quiz usr/bin/velmar-quizfile; do
  [ "$(stat -c %a "$root/$f")" = 755 ] || fail "$f has mode $(stat -c %a "$root/$f")"
  # An RPATH or RUNPATH left from the build would load libraries from it.
  if readelf -d "$root/$f" | grep -qE 'R(UN)?PATH'; then fail "$f keeps a library path: $(readelf -d "$root/$f" | grep PATH)"; fi
done
for f in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$f" || fail "$f is not a whole gzip file"
  if command -v man >/dev/null 2>&1; then
    MANWIDTH=80 man --warnings -l "$f" >"$work/man.txt" 2>"$work/man.err" || fail "man cannot read $f"
    grep -q '^NAME' "$work/man.txt" || fail "$f shows no NAME section"
    [ ! -s "$work/man.err" ] || fail "man warns about $f: $(cat "$work/man.err")"
  fi
done
# Nothing outside /usr: the settings file is the administrator's to make.
# The printing and picture modules, beside the program where it looks for
# them; only they link libcups and libchafa.
for module in velmar-cups velmar-pictures; do
  found=$(find "$root/usr/lib" -path "*/velmar-quiz/$module.so" 2>/dev/null)
  [ -n "$found" ] || fail "$module.so was not installed under usr/lib/.../velmar-quiz"
done
needed() { readelf -d "$1" | grep NEEDED; }
if needed "$root/usr/bin/velmar-quiz" | grep -qE 'libcups|libchafa'; then fail "velmar-quiz links libcups or libchafa"; fi
needed "$(find "$root/usr/lib" -name velmar-cups.so)" | grep -q libcups || fail "velmar-cups.so does not link libcups"
needed "$(find "$root/usr/lib" -name velmar-pictures.so)" | grep -q libchafa || fail "velmar-pictures.so does not link libchafa"
[ "$(ls "$root")" = usr ] || fail "files installed outside /usr: $(ls "$root")"

"$root/usr/bin/velmar-quiz" --version | grep -qx 'velmar-quiz (Velmar Quiz) 5.11' || fail "velmar-quiz --version"
# The installed demo quizzes are whole and have nothing a student would trip on.
if [ "$demo_installed" = ON ]; then
  "$root/usr/bin/velmar-quizfile" check "$root"/usr/share/velmar-quiz/demo/TESTER/*/*.QIZ >"$work/check.log" 2>&1 ||
    { cat "$work/check.log" >&2; fail "velmar-quizfile check on the installed demo"; }
fi
# The example settings file is one the program reads: it gets past the
# settings to the terminal, which it has none of here (setsid: no controlling
# terminal, so a test run from a terminal never takes it over).
reaches_terminal() {  # SETTINGS_FILE
  local status=0
  setsid -w "$root/usr/bin/velmar-quiz" --config "$1" --drive C="$work" </dev/null >"$work/run.log" 2>&1 || status=$?
  [ $status = 1 ] && grep -q "cannot use the terminal" "$work/run.log"
}
example=$root/usr/share/doc/velmar-quiz/examples/settings.toml
reaches_terminal "$example" || fail "velmar-quiz on the example settings file: $(cat "$work/run.log")"
# Uncommented, its printer lines are valid settings too.
grep -q '^#printer = ' "$example" || fail "the example settings file shows no printer"
while read -r line; do
  printf '%s\n' "$line" >"$work/printer.toml"
  reaches_terminal "$work/printer.toml" || fail "the example '$line' is refused: $(cat "$work/run.log")"
done < <(sed -n 's/^#\(printer = .*\)/\1/p' "$example")
# The check itself tells a refused file from an accepted one.
printf 'printer = "lpr"\n' >"$work/printer.toml"
! reaches_terminal "$work/printer.toml" || fail "a bad printer setting was accepted"

# ---------------------------------------------------------------------------
# 2. The package

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$work"/package/velmar-quiz_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no velmar-quiz_*.deb"
[ "$(basename "$deb")" = "velmar-quiz_5.11_$(dpkg --print-architecture).deb" ] || fail "package file name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmar-quiz ] || fail "Package: $(field Package)"
[ "$(field Version)" = 5.11 ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for library in libc6 libstdc++6 libtinfo6 libsodium23 libcups2 libchafa0 libpng16-16; do
  grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
# Build tools and test libraries are no run-time dependencies.
if grep -qE 'gtest|gmock|benchmark|-dev' <<<"$depends"; then fail "Depends names a build package: $depends"; fi
grep -q cups-client <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"

# The package's files are the installed ones, owned by root.
dpkg-deb -c "$deb" >"$work/contents"
awk '$2 != "root/root" { print "not owned by root: " $0; bad = 1 } END { exit bad }' "$work/contents" >&2 ||
  fail "the package has files not owned by root"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort >"$work/package-files"
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/installed-files"
diff -u "$work/installed-files" "$work/package-files" >&2 || fail "the package holds other files than the install"

# The packaged (stripped) programs run.
dpkg-deb -x "$deb" "$work/unpacked"
"$work/unpacked/usr/bin/velmar-quiz" --version >/dev/null || fail "the packaged velmar-quiz does not run"
"$work/unpacked/usr/bin/velmar-quizfile" --help >/dev/null || fail "the packaged velmar-quizfile does not run"
echo "passed"
