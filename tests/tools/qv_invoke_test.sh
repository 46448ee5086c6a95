#!/usr/bin/env bash
# The driver's own contract: unknown names, argument errors, bad ARGS_JSON and the command list.
set -u
qv="$1"
fail=0
expect() {  # expect NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2] got [$3]"; fail=1; else echo "ok $1"; fi
}
expect "unknown name" '{"err":"Command nope not found"}' "$("$qv" nope)"
expect "wrong case" '{"err":"Command Companion_status not found"}' "$("$qv" Companion_status '{}')"
"$qv" nope >/dev/null 2>&1; expect "unknown name exit" 3 $?
"$qv" nope '{' >/dev/null 2>&1; expect "bad json exit" 2 $?
list="$("$qv" --list)"; expect "list exit" 0 $?
expect "list has the companion status" companion_status "$(grep -x companion_status <<<"$list")"
expect "list has the API relay" desktop_api "$(grep -x desktop_api <<<"$list")"
expect "list is one name a line, sorted" "$(sort <<<"$list")" "$list"
"$qv" >/dev/null 2>&1; expect "no command exit" 2 $?
exit $fail
