#!/usr/bin/env bash
# Installs what the program needs, builds it, and starts it in its run folder.
#
#   bash scripts/run.sh           # as a user starts it
#   bash scripts/run.sh --check   # the same install and build, then a start on a private X
#                                 # server: its window shown, Start pressed, the drill's first
#                                 # words spoken (silently, into no sound device), and ended
set -euo pipefail
cd "$(dirname "$0")/.."

check=()
case "${1:-}" in
  "") ;;
  --check) check=(--check) ;;
  *)
    echo "usage: run.sh [--check]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh "${check[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVENA_BUILD_TESTS=OFF
cmake --build build --target pavena wavebankfile
cd build/run
[ ${#check[@]} -eq 0 ] && exec ./pavena

# How long the check waits for each step before it calls the start failed.
window_limit=30
speech_limit=20

private=$(mktemp -d)
xvfb=""
program=""
end() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}
cleanup() {
  end "$program"
  end "$xvfb"
  rm -rf "$private"
}
trap cleanup EXIT
fail() {
  echo "run.sh --check: $*" >&2
  [ -s "$private/trace" ] && sed 's/^/  trace: /' "$private/trace" >&2
  exit 1
}

Xvfb -displayfd 3 -nolisten tcp 3>"$private/display" 2>"$private/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$private/display" ] && break
  sleep 0.1
done
[ -s "$private/display" ] || fail "the X server did not start: $(cat "$private/xvfb.log")"
export DISPLAY=":$(head -n1 "$private/display")"

# Nothing of the user's desktop takes part: no sound server, speech service or accessibility
# bus of theirs hears the check.
env -u DBUS_SESSION_BUS_ADDRESS ALSOFT_DRIVERS=null SPEECHD_ADDRESS="unix_socket:$private/none" \
  PAVENA_TRACE="$private/trace" ./pavena >"$private/output" 2>&1 &
program=$!

window=$(timeout "$window_limit" xdotool search --sync --onlyvisible --name 'Pavena' | head -n1) ||
  true
[ -n "$window" ] || fail "no window within $window_limit s"
xdotool windowfocus --sync "$window" key ctrl+s
for _ in $(seq $((speech_limit * 10))); do
  spoken=$(grep -m1 -P '\tspeech:' "$private/trace" | cut -f3-) || true
  [ -n "$spoken" ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$private/output")"
  sleep 0.1
done
[ -n "$spoken" ] || fail "Start spoke nothing within $speech_limit s"
echo "run.sh --check: the window is shown, and Start spoke \"$spoken\""
