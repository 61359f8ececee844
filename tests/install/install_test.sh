#!/usr/bin/env bash
# The installed program: cmake --install into a DESTDIR puts the programs,
# the manual pages, the demo courses, the examples, the copyright file and
# the changelog under /usr where Debian has them, and the installed
# programs run from there (no path into the build folder). package_test.sh
# checks the Debian package.
#
# Usage: install_test.sh BUILD_DIR DEMO_INSTALLED (ON or OFF) INSTALL_PREFIX WEB_BUILT (ON or OFF)
set -euo pipefail

build=$1
demo_installed=$2
prefix=$3
web_built=${4:-ON}
source "$(dirname "$0")/test_support.sh"
needs readelf cpack

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }

expected_files=(
  usr/bin/velmar-quiz
  usr/bin/velmar-quizfile
  usr/share/man/man1/velmar-quiz.1.gz
  usr/share/man/man1/velmar-quizfile.1.gz
  usr/share/man/man5/velmar-quiz-source.5.gz
  usr/share/doc/velmar-quiz/README.md
  usr/share/doc/velmar-quiz/quiz-source.md
  usr/share/doc/velmar-quiz/examples/settings.toml
  usr/share/doc/velmar-quiz/examples/sshd_config-velmar-quiz.conf
  usr/share/doc/velmar-quiz/examples/web.toml
  usr/share/doc/velmar-quiz/copyright
  usr/share/doc/velmar-quiz/changelog.gz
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
# The web server's example is documentation, not one of the page's files.
[ -z "$(find "$root/usr/share/velmar-quiz" -name '*.toml*')" ] || fail "a settings example among the page's files"
for f in "$root"/usr/share/man/man[15]/*.gz; do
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

# A package is made only from a build for /usr: from this one (for another
# prefix) it would start programs that are not where the package puts them.
if [ "$prefix" != /usr ]; then
  ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    fail "cpack made a package of a build for $prefix"
  grep -q "must be built for" "$work/cpack.log" || { cat "$work/cpack.log" >&2; fail "cpack failed otherwise"; }
  [ -z "$(find "$work/package" -name '*.deb')" ] || fail "cpack left a package of a build for $prefix"
fi
echo "passed"
