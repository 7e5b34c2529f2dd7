#!/usr/bin/env bash
# Makes the development key pair that signs the local game services' identity tokens:
#   <folder>/identity-private.pem  RSA 2048 private key (PKCS#8), read by the game client
#   <folder>/identity-public.pem   its public key, given to the save server
# An existing pair is kept, so accounts' tokens stay valid across runs. For development only:
# a release signs tokens on the game-services platform, never with a key on the device.
set -euo pipefail

folder="${1:-}"
if [[ -z "$folder" ]]; then
    echo "usage: $0 <folder>" >&2
    exit 2
fi
mkdir -p "$folder"
private="$folder/identity-private.pem"
public="$folder/identity-public.pem"

if [[ -s "$private" ]] && openssl pkey -in "$private" -noout 2>/dev/null; then
    if [[ ! -s "$public" ]]; then
        openssl pkey -in "$private" -pubout -out "$public"
    fi
    exit 0
fi

umask 077
tmp="$(mktemp "$folder/.identity-private.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$tmp" 2>/dev/null
mv "$tmp" "$private"
trap - EXIT
umask 022
openssl pkey -in "$private" -pubout -out "$public"
echo "made $private and $public"
