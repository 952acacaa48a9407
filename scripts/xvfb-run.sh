#!/bin/sh
# Runs a command on a virtual X server of its own. The server takes a free display number itself
# (-displayfd), so entries started side by side never race for one, and it ends with the command.
# Takes the arguments the test entries give xvfb-run: -a and -n N (no effect), -s "server args".
set -eu
server_args=""
while [ $# -gt 0 ]; do
  case "$1" in
    -a) shift ;;
    -n) shift 2 ;;
    -s) server_args="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
dir="$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX")"
pid=""
finish() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# The server keeps running when its last client leaves (-noreset): a reset compiles the keymap
# again, which can fail while other servers start, and a program started next would find none.
# A server started at the same moment as others may fail to compile its keymap and end: such a
# start is tried again.
start() {
  : >"$dir/display"
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -nolisten tcp -noreset $server_args 3>"$dir/display" 2>"$dir/log" &
  pid=$!
  tries=0
  until grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 300 ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      pid=""
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
}
attempt=1
until start; do
  if [ "$attempt" -ge 5 ]; then
    echo "xvfb-run.sh: the X server did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  attempt=$((attempt + 1))
  sleep "0.$attempt"
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
