#!/usr/bin/env bash
# Writes DIR/token.key, DIR/token.pub (a fresh RSA key) and DIR/tokens.txt: N lines
# "bench-I TOKEN", each an identity token for account bench-I valid for two hours.
#
#   bench/server/tokens.sh DIR N
set -euo pipefail
dir="$1" count="$2"
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$dir/token.key" 2>/dev/null
openssl pkey -in "$dir/token.key" -pubout -out "$dir/token.pub"
b64url() { openssl base64 -A | tr '+/' '-_' | tr -d '='; }
header="$(printf '{"alg":"RS256","typ":"JWT"}' | b64url)"
now="$(date +%s)"
: >"$dir/tokens.txt"
for i in $(seq 1 "$count"); do
  claims="$(printf '{"sub":"bench-%d","aud":"comboclimb-save","iat":%d,"exp":%d}' "$i" "$now" "$((now + 7200))" | b64url)"
  sig="$(printf '%s.%s' "$header" "$claims" | openssl dgst -sha256 -sign "$dir/token.key" -binary | b64url)"
  echo "bench-$i $header.$claims.$sig" >>"$dir/tokens.txt"
done
