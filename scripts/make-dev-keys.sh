#!/usr/bin/env bash
# Makes the development keys of a local game + save server set-up under <folder>:
#   identity-private.pem  RSA 2048 private key (PKCS#8) that signs the local game services'
#                         identity tokens; read by the game client (online.identity_key_file)
#   identity-public.pem   its public key, given to the save server (token_public_keys)
#   server-key.pem        the local save server's TLS key (tls_key)
#   server-cert.pem       its self-signed certificate for 127.0.0.1 and localhost (tls_cert);
#                         the client trusts it through online.ca_file
# Existing files are kept, so accounts' tokens stay valid across runs. For development only:
# a release gets its identities from the game-services platform, never from a key on the device.
set -euo pipefail

folder="${1:-}"
if [[ -z "$folder" ]]; then
    echo "usage: $0 <folder>" >&2
    exit 2
fi
mkdir -p "$folder"

# new_key <file>: an RSA 2048 key written atomically, readable only by its owner.
new_key() {
    local file="$1" tmp
    tmp="$(mktemp "$folder/.key.XXXXXX")"
    chmod 600 "$tmp"
    if ! openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$tmp" 2>/dev/null; then
        rm -f "$tmp"
        return 1
    fi
    mv "$tmp" "$file"
}

valid_key() { [[ -s "$1" ]] && openssl pkey -in "$1" -noout 2>/dev/null; }

made=()
if ! valid_key "$folder/identity-private.pem"; then
    new_key "$folder/identity-private.pem"
    rm -f "$folder/identity-public.pem"
    made+=(identity-private.pem)
fi
if [[ ! -s "$folder/identity-public.pem" ]]; then
    openssl pkey -in "$folder/identity-private.pem" -pubout -out "$folder/identity-public.pem"
    made+=(identity-public.pem)
fi

if ! valid_key "$folder/server-key.pem"; then
    new_key "$folder/server-key.pem"
    rm -f "$folder/server-cert.pem"
    made+=(server-key.pem)
fi
if [[ ! -s "$folder/server-cert.pem" ]]; then
    openssl req -x509 -new -key "$folder/server-key.pem" -out "$folder/server-cert.pem" \
        -days 825 -sha256 -subj "/CN=127.0.0.1" \
        -addext "subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost" \
        -addext "basicConstraints=critical,CA:TRUE" 2>/dev/null
    made+=(server-cert.pem)
fi

if ((${#made[@]})); then
    echo "made in $folder: ${made[*]}"
fi
