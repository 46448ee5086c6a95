#!/usr/bin/env bash
# Started without a session bus, the program shows its window quietly and leaves nothing behind:
# no bus started for it through dbus-launch, no accessibility daemons, no warnings about them.
set -u
program=$1
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(tr -d '\n' < "$work/display")"

mark="QV_SESSION_BUS_TEST=$work"
env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u NO_AT_BRIDGE DISPLAY="$display" \
  HOME="$work" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run" \
  "$mark" "$program" > "$work/out" 2>&1 &
pid=$!
# Long enough for the window, its web view and the page to start.
sleep 6
kill -TERM $pid 2>/dev/null
wait $pid 2>/dev/null
sleep 1

# The processes of this user that carry the mark, the program's own web view processes included.
left=()
for environ in /proc/[0-9]*/environ; do
  p=${environ#/proc/}; p=${p%/environ}
  [ "$p" = $$ ] && continue
  if { tr '\0' '\n' < "$environ"; } 2>/dev/null | grep -qxF "$mark"; then
    state=$(awk '/^State:/ {print $2}' "/proc/$p/status" 2>/dev/null)
    [ "$state" = Z ] || left+=("$p $(tr '\0' ' ' < "/proc/$p/cmdline")")
  fi
done

fail=0
if [ ${#left[@]} -gt 0 ]; then
  echo "FAIL: still running after the window closed:"; printf '  %s\n' "${left[@]}"
  for entry in "${left[@]}"; do kill -KILL "${entry%% *}" 2>/dev/null; done
  fail=1
fi
if grep -qiE "at-spi|dbind|dbus" "$work/out"; then
  echo "FAIL: the start was not quiet:"; cat "$work/out"; fail=1
fi
[ $fail = 0 ] && echo "ok: quiet, and nothing left running"
exit $fail
