#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate it signed for the stand-in
# release server on loopback. Never trusted outside the tests that make it.
#
#   make-test-ca.sh DIR
#
# Writes into DIR: ca.pem (the authority a test trusts), ca-key.pem, server.pem and server-key.pem
# (for 127.0.0.1 and localhost). EC P-256 keys, so it takes a few milliseconds.
set -euo pipefail
dir=${1:?usage: make-test-ca.sh DIR}
mkdir -p "$dir"
cd "$dir"

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
  -keyout ca-key.pem -out ca.pem -subj "/CN=Quorvane test release CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -keyout server-key.pem -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
cat > server.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 3650 \
  -extfile server.ext -out server.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
