#!/usr/bin/env bash
# The companion commands end to end through qv-invoke: a driver that embeds the stand-ins'
# manifest runs each command against the stand-in laid beside the "program".
#   qv_invoke_commands_test.sh QV_INVOKE_STAND_INS STAND_IN QV_INVOKE
set -u
qv="$1"
stand_in="$2"
plain_qv="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$work/programa"
mkdir -p "$program" "$work/dados"
printf '#!/bin/sh\nexit 3\n' >"$program/Quorvane-Credencial.exe"
importer="$program/Quorvane-Importador.exe"
cp "$stand_in" "$importer"

fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2] got [$3]"; fail=1; else echo "ok $1"; fi
}
contains() {  # contains NAME NEEDLE HAYSTACK
  case "$3" in *"$2"*) echo "ok $1" ;; *) echo "FAIL $1: [$2] not in [$3]"; fail=1 ;; esac
}
script() { printf '%s' "$1" >"$importer.script.json"; rm -rf "$importer.runs"; }
record() { cat "$importer.runs"/*.json; }
invoke() { "$qv" --exe-dir "$program" --data-dir "$work/dados" --no-dev-helper "$@"; }

script '{"stdin_lines":1,"steps":[{"out":"{\"workspace\":\"acme\",\"user\":\"ana\"}\n"}]}'
check "login answer" '{"ok":{"user":"ana","workspace":"acme"}}' \
  "$(invoke desktop_login '{"server":"https://Painel.Test","workspace":" acme ","username":"ana","password":"s3nh@-secreta"}')"
rec="$(record)"
contains "login command line" '"args":["desktop-login","--server","https://painel.test","--workspace","acme","--username","ana","--password-stdin","--json","--app-version","5.10.1"]' "$rec"
contains "login stdin" '"stdin":"s3nh@-secreta\n"' "$rec"
contains "login bridge" "\"bridge\":\"$program/Quorvane-Credencial.exe\"" "$rec"
check "password only on stdin" 1 "$(grep -o 's3nh@-secreta' <<<"$rec" | wc -l)"

script '{"steps":[{"out":"{\"ativa\":true}"}]}'
check "status answer" '{"ok":{"ativa":true}}' "$(invoke desktop_status)"
contains "status command line" '"args":["desktop-status","--json"]' "$(record)"

script '{"steps":[{"out":"tchau"}]}'
check "logout answer" '{"ok":null}' "$(invoke desktop_logout)"

script '{"stdin_lines":1,"steps":[{"out":"{\"ok\":1}"}]}'
check "totp answer" '{"ok":{"ok":1}}' \
  "$(invoke desktop_totp_verify '{"server":"https://painel.test","code":" 123456 ","sessionToken":"tok-pendente"}')"
rec="$(record)"
contains "totp command line" '"args":["desktop-totp-verify","--server","https://painel.test","--code","123456","--session-token-stdin","--json"]' "$rec"
check "token only on stdin" 1 "$(grep -o 'tok-pendente' <<<"$rec" | wc -l)"

script '{"stdin_lines":1,"steps":[{"out":"[1,2]"}]}'
check "api answer" '{"ok":[1,2]}' \
  "$(invoke desktop_api '{"method":"post","path":"/api/admin/x","body":{"b":1,"a":"corpo-secreto"}}')"
rec="$(record)"
contains "api command line" '"args":["desktop-request","--method","POST","--path","/api/admin/x","--json","--body-stdin"]' "$rec"
contains "api stdin" '"stdin":"{\"a\":\"corpo-secreto\",\"b\":1}\n"' "$rec"

script '{"steps":[{"err":"{\"type\":\"e\",\"message\":\"Sessão expirada.\",\"code\":\"expired\"}\n"}],"exit":1}'
check "companion error" '{"err":{"code":"expired","message":"Sessão expirada."}}' "$(invoke desktop_status)"

script '{"stdin_lines":1,"steps":[{"out":"{\"type\":\"delta\",\"text\":\"O\"}\r\n\nlixo\n{\"type\":\"done\"}\n"}]}'
check "chat stream events and answer" '{"event":{"text":"O","type":"delta"}}
{"event":{"type":"done"}}
{"ok":null}' \
  "$(invoke desktop_chat_stream '{"threadId":"t","requestId":"r","message":"oi","mode":" pro ","effort":"low","folderContext":"pasta","onEvent":"$channel"}')"
rec="$(record)"
contains "chat command line" '"args":["chat-stream","--thread","t","--request","r","--mode","pro","--effort","low"]' "$rec"
contains "chat payload" '"stdin":"{\"folderContext\":\"pasta\",\"message\":\"oi\"}\n"' "$rec"

mkdir -p "$work/saida"
printf '# refs\n' >"$work/refs.md"
script '{"steps":[{"out":"{\"type\":\"progress\",\"done\":1}\n"}]}'
check "import events and answer" '{"event":{"done":1,"type":"progress"}}
{"ok":null}' \
  "$(invoke import_references "{\"inputPath\":\" $work/refs.md \",\"outputPath\":\"$work/saida\",\"accountSelector\":\"conta\",\"onEvent\":\"\$channel\"}")"
contains "import command line" "\"args\":[\"import\",\"--input\",\"$work/refs.md\",\"--output\",\"$work/saida\",\"--account\",\"conta\",\"--json\"]" "$(record)"

rm "$program/Quorvane-Credencial.exe"
check "helper missing" '{"err":{"message":"Componente de credenciais do Quorvane (Quorvane-Credencial.exe) não foi encontrado. Reinstale o Quorvane Desktop."}}' "$(invoke desktop_status)"
printf '#!/bin/sh\nexit 3\n' >"$program/Quorvane-Credencial.exe"

# The real build's manifest does not know the stand-in: the companion is required.
out="$("$plain_qv" --exe-dir "$program" --data-dir "$work/dados" --no-dev-helper desktop_status)"
contains "companion required" '"code":"companion_required"' "$out"

exit $fail
