#!/usr/bin/env bash
# Students over SSH: an sshd of the test's own (127.0.0.1, a free port, its
# own host key and configuration, the Match block of the shipped example
# sshd_config-velmar-quiz.conf) and a student account made by the test, in a
# group of its own that is set up as the README's lab set-up says: the data
# folders setgid and readable by the group only, the quiz with access numbers
# and its pre-made score file group-writable, nothing else writable.
#
# 1. The account gets the quiz program and nothing else: a command asked for
#    is not run, and stdio forwarding is refused.
# 2. A whole attempt over "ssh -tt" in a terminal (tmux, 80 x 25): the
#    access number is locked out and the score recorded, by the student.
# 3. The connection dropped (the ssh client killed) in the middle of a
#    second attempt: the program on the server ends within a second, then
#    every process of the account; the quiz file is whole, with only the
#    access number taken, and the score file is as before.
#
# Needs root (sshd, useradd); skipped otherwise, but fails under CI=true.
#
# Usage: ssh_test.sh VELMAR_QUIZ VELMAR_QUIZFILE DEMO_FOLDER SSHD_EXAMPLE
set -euo pipefail

program=$1
quizfile=$2
demo=$3
example=$4

source "$(dirname "$0")/skip_lib.sh"
[ "$(id -u)" = 0 ] || cannot_run "the SSH test needs root (for sshd and a student account)"
for tool in /usr/sbin/sshd ssh ssh-keygen useradd groupadd setsid python3; do
  command -v "$tool" >/dev/null 2>&1 || cannot_run "$tool is not installed"
done
source "$(dirname "$0")/tmux_lib.sh"
command -v tmux >/dev/null 2>&1 || cannot_run "tmux is not installed"

user="vqssh$$"
group="vqlab$$"
work=$(mktemp -d)
chmod 755 "$work"
sshd_pid=""
made_run_sshd=""
uid=""

# Every process below PID, deepest first.
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}
# Whether PID runs. A program that ended may stay a zombie when its parent
# went first and the container's process 1 does not reap orphans: it has
# ended all the same.
running() {
  local state
  state=$(awk '/^State:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
# The running processes of the student account.
pids_of_user() {
  local d
  for d in /proc/[0-9]*; do
    [ "$(stat -c %u "$d" 2>/dev/null)" = "$uid" ] && running "${d#/proc/}" && echo "${d#/proc/}"
  done
  return 0
}
cleanup() {
  if [ -n "$sshd_pid" ]; then
    for pid in $(descendants "$sshd_pid"); do kill -KILL "$pid" 2>/dev/null || true; done
    kill -TERM "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
  fi
  if [ -n "$uid" ]; then
    for pid in $(pids_of_user); do kill -KILL "$pid" 2>/dev/null || true; done
  fi
  userdel "$user" >/dev/null 2>&1 || true
  groupdel "$group" >/dev/null 2>&1 || true
  [ -z "$made_run_sshd" ] || rmdir /run/sshd 2>/dev/null || true
  rm -rf "$work"
}
on_exit cleanup

fail() {
  echo "FAILED: $1" >&2
  [ ! -s "$work/sshd.log" ] || sed 's/^/  sshd | /' "$work/sshd.log" >&2
  exit 1
}
expect() { tmux_wait_for "$1" "$2" "${3:-10}" || fail "the screen never showed: $2"; }

# ---------------------------------------------------------------------------
# The account, the data folder and the server

groupadd "$group" || cannot_run "groupadd failed"
# "*": no password, but not a locked account, which sshd refuses without PAM.
useradd -M -d "$work/home" -s /bin/sh -g "$group" -p '*' "$user" || cannot_run "useradd failed"
uid=$(id -u "$user")
mkdir -m 700 "$work/home"
chown "$user:$group" "$work/home"

mkdir "$work/bin"
cp "$program" "$work/bin/velmar-quiz"
srv=$work/srv
mkdir "$srv"
cp -r "$demo/TESTER" "$srv/"
chown -R "root:$group" "$srv"
find "$srv" -type d -exec chmod 2750 {} +
find "$srv" -type f -exec chmod 0640 {} +
plants=$srv/TESTER/BIOLOGY/PLANTS.QIZ
scores=$srv/TESTER/BIOLOGY/PLANTS.SCR
chmod 0660 "$plants"
install -m 0660 -g "$group" /dev/null "$scores"
install -m 0644 /dev/null "$work/settings.toml"

ssh-keygen -q -t ed25519 -N '' -C "velmar-quiz test host" -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C "velmar-quiz test student" -f "$work/client_key"
mkdir -m 755 "$work/authorized_keys"
install -m 0644 "$work/client_key.pub" "$work/authorized_keys/$user"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "[127.0.0.1]:$port $(cut -d ' ' -f 1,2 "$work/host_key.pub")" >"$work/known_hosts"

# The shipped Match block, for this group, program, data folder and settings.
sed -e "s|^Match Group quizlab\$|Match Group $group|" \
  -e "s|/usr/bin/velmar-quiz |$work/bin/velmar-quiz |" \
  -e "s|--drive C=/srv/quiz\$|--drive C=$srv --config $work/settings.toml|" \
  "$example" >"$work/velmar-quiz.conf"
grep -q "^Match Group $group\$" "$work/velmar-quiz.conf" &&
  grep -qF "ForceCommand exec $work/bin/velmar-quiz --drive C=$srv --config $work/settings.toml" \
    "$work/velmar-quiz.conf" || fail "the example's Match block and ForceCommand were not found"
cat >"$work/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
PidFile $work/sshd.pid
UsePAM no
# The keys folder lies in /tmp, which StrictModes refuses.
StrictModes no
AuthorizedKeysFile $work/authorized_keys/%u
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin no
LogLevel VERBOSE
Include $work/velmar-quiz.conf
CONF
if [ ! -d /run/sshd ]; then
  mkdir -m 755 /run/sshd
  made_run_sshd=yes
fi
/usr/sbin/sshd -t -f "$work/sshd_config" 2>"$work/sshd.log" || fail "sshd refuses the configuration"
/usr/sbin/sshd -D -f "$work/sshd_config" -E "$work/sshd.log" &
sshd_pid=$!
listening=""
for _ in $(seq 100); do
  if python3 -c "import socket, sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 0.2)" "$port" \
    2>/dev/null; then
    listening=yes
    break
  fi
  kill -0 "$sshd_pid" 2>/dev/null || fail "sshd did not start"
  sleep 0.1
done
[ -n "$listening" ] || fail "sshd does not listen on port $port"

ssh_command="ssh -F /dev/null -i '$work/client_key' -o IdentitiesOnly=yes -o BatchMode=yes \
-o UserKnownHostsFile='$work/known_hosts' -o StrictHostKeyChecking=yes -o LogLevel=ERROR -p $port $user@127.0.0.1"

# ---------------------------------------------------------------------------
# 1. Nothing but the program: the command asked for is ignored (the program
#    runs instead and, with no terminal, stops with its one-line message),
#    and a forwarding is refused.

status=0
timeout 30 setsid -w sh -c "$ssh_command -T 'echo ESCAPED; id'" </dev/null >"$work/escape.out" 2>&1 || status=$?
if grep -q ESCAPED "$work/escape.out"; then fail "the account ran a command of its own"; fi
grep -q "velmar-quiz: cannot use the terminal" "$work/escape.out" ||
  fail "the forced command did not run: $(cat "$work/escape.out")"
[ $status = 1 ] || fail "ssh ended with $status for a command without a terminal"
status=0
timeout 20 setsid -w sh -c "$ssh_command -W 127.0.0.1:$port" </dev/null >"$work/forward.out" 2>&1 || status=$?
if grep -q "SSH-2.0" "$work/forward.out"; then fail "the account may forward connections"; fi
[ $status != 0 ] || fail "a forwarding succeeded"

# ---------------------------------------------------------------------------
# 2. A whole attempt

start_attempt() {  # SESSION ACCESS_NUMBER NAME: up to the first question
  tmux_start "$1" xterm-256color "exec $ssh_command -tt"
  expect "$1" "Windows 95? Press [F1]" 20
  tmux_send "$1" Space
  expect "$1" "Welcome to 'Velmar Quiz'"
  tmux_send "$1" Enter
  expect "$1" "Use arrow keys to choose course"
  tmux_send "$1" Enter
  expect "$1" "PLANTS"
  tmux_send "$1" Down Enter
  expect "$1" "Enter access number. No commas (,)"
  tmux_type "$1" "$2"
  tmux_send "$1" Enter
  expect "$1" "Press [F1] to begin."
  tmux_send "$1" F1
  expect "$1" "Lastname, Firstname"
  tmux_type "$1" "$3"
  tmux_send "$1" Enter
  expect "$1" "Press any key to begin."
  tmux_send "$1" Space
  expect "$1" "To begin quiz, press [F6]."
  tmux_send "$1" F6
  expect "$1" "QUEST.   1 OF   5"
}

start_attempt one 1001 "Remote, Rita"
tmux_send one Escape
expect one "Are you sure you want to quit & grade? Y-N"
tmux_send one y
expect one "You have correctly answered 0 out of 7 questions."
tmux_send one 3
expect one "4. Quit."
tmux_send one 4
expect one "Goodbye."
status=$(tmux_wait_exit one 20) || fail "the SSH session did not end after the goodbye"
[ "$status" = 0 ] || fail "ssh ended with $status after the goodbye"

"$quizfile" scores "$scores" --csv >"$work/scores.csv" || fail "the score file cannot be read"
[ "$(wc -l <"$work/scores.csv")" = 2 ] || fail "not one score record: $(cat "$work/scores.csv")"
grep -q '^"REMOTE, RITA",0,7,0,[0-9-]*,[0-9:]*,1001,' "$work/scores.csv" ||
  fail "the score record: $(cat "$work/scores.csv")"
"$quizfile" access "$plants" --list | grep -q '^1001  used by REMOTE, RITA on ' || fail "1001 was not locked out"
[ "$(stat -c %U:%G:%a "$plants")" = "root:$group:660" ] || fail "the quiz file changed owner or mode"

# ---------------------------------------------------------------------------
# 3. The connection dropped in the middle of an attempt

cp "$scores" "$work/scores.before"
find "$srv" -printf '%P %u %g %m\n' | sort >"$work/tree.before"
log_mark=$(wc -l <"$work/sshd.log")
start_attempt two 1002 "Dropped, Dan"
tmux_send two 1
quiz_pid=""
for pid in $(pids_of_user); do
  [ "$(readlink "/proc/$pid/exe")" = "$work/bin/velmar-quiz" ] && quiz_pid=$pid
done
[ -n "$quiz_pid" ] || fail "the quiz program is not running on the server"
kill -KILL "$(program_pid two)"
gone=""
for _ in $(seq 20); do
  if ! running "$quiz_pid"; then
    gone=yes
    break
  fi
  sleep 0.05
done
[ -n "$gone" ] || fail "the quiz program was still running a second after the connection dropped"
for _ in $(seq 50); do
  [ -z "$(pids_of_user)" ] && break
  sleep 0.1
done
[ -z "$(pids_of_user)" ] || fail "processes of the account are left: $(pids_of_user)"
tail -n +"$((log_mark + 1))" "$work/sshd.log" | grep -qE "Connection (closed|reset)|Disconnected from" ||
  fail "sshd did not see the connection end"

"$quizfile" check "$plants" >/dev/null || fail "velmar-quizfile check fails on the quiz after the drop"
"$quizfile" access "$plants" --list >"$work/access.after"
grep -q '^1001  used by' "$work/access.after" &&
  grep -qx '1002  used (no attempt with it in the score file)' "$work/access.after" &&
  grep -qx '10 access numbers: 8 unused, 2 used' "$work/access.after" ||
  fail "the access numbers after the drop: $(cat "$work/access.after")"
cmp -s "$scores" "$work/scores.before" || fail "the score file changed after the drop"
"$quizfile" scores "$scores" >/dev/null || fail "the score file cannot be read after the drop"
find "$srv" -printf '%P %u %g %m\n' | sort >"$work/tree.after"
diff -u "$work/tree.before" "$work/tree.after" >&2 || fail "files of the data folder came or went after the drop"
echo "passed"
