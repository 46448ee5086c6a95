#!/usr/bin/env bash
# The driver's own contract: unknown names, argument errors and bad ARGS_JSON.
set -u
qv="$1"
fail=0
expect() {  # expect NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2] got [$3]"; fail=1; else echo "ok $1"; fi
}
expect "unknown name" '{"err":"Command nope not found"}' "$("$qv" nope)"
expect "wrong case" '{"err":"Command Companion_status not found"}' "$("$qv" Companion_status '{}')"
"$qv" nope '{' >/dev/null 2>&1; expect "bad json exit" 2 $?
"$qv" >/dev/null 2>&1; expect "no command exit" 2 $?
exit $fail
