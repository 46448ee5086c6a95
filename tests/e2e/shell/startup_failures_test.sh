#!/usr/bin/env bash
# Start-up's fatal paths: each ends with exit code 101 and its one text on standard error, and no
# window. Run without a display, so that reaching the shell would show as the shell's failure.
set -u
program=$1
fixture=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failures=0
passed=0

check() {  # name, expected exit code, expected stderr (exact), command...
  local name=$1 code=$2 expected=$3
  shift 3
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" "$@" 2>&1 >/dev/null)
  local got=$?
  if [ "$got" = "$code" ] && [ "$out" = "$expected" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL $name: exit $got, stderr:"
    printf '%s\n' "$out"
    echo "expected exit $code, stderr:"
    printf '%s\n' "$expected"
    failures=$((failures + 1))
  fi
}

check "no display" 101 \
  "Não foi possível iniciar o shell do Quorvane Desktop: no display could be opened" \
  "$program"
check "failing context builder" 101 \
  "thread 'context-creator of the web shell' failed: the fixture's context builder fails on purpose
the generated application context failed during creation" \
  "$fixture" --fail-context

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
