# Shared by the terminal benchmarks (source it after tests/e2e/tmux_lib.sh).

# terminal_reach_screen SESSION COMMAND WAIT_TEXT [KEY TEXT]...
# Starts COMMAND in tmux at 80 x 25 with TERM xterm-256color, waits until
# WAIT_TEXT is on the screen, then for each KEY TEXT pair sends KEY and waits
# for TEXT: the screen the benchmark measures.
terminal_reach_screen() {
  local session=$1 command=$2 wait_text=$3
  shift 3
  tmux_start "$session" xterm-256color "$command"
  tmux_wait_for "$session" "$wait_text" 20
  while [ $# -gt 0 ]; do
    tmux_send "$session" "$1"
    tmux_wait_for "$session" "$2" 20
    shift 2
  done
}

# log_settle FILE: waits until FILE (a pane's output recorded with
# tmux_record) has stopped growing for 0.2 s.
log_settle() {
  local last=-1 now
  while now=$(stat -c %s "$1"); [ "$now" != "$last" ]; do
    last=$now
    sleep 0.2
  done
}
