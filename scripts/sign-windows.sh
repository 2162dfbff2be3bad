#!/usr/bin/env bash
# Signs Windows programs in place with Authenticode (osslsigncode), when the
# environment names a certificate and its key; without them, does nothing
# (make release says so once).
#   ALAKZAT_SIGN_CERT            the certificate (chain) file, PEM or DER, or a PKCS#11 URI
#   ALAKZAT_SIGN_KEY             the private key file, or a PKCS#11 URI
#   ALAKZAT_SIGN_PKCS11_MODULE   the PKCS#11 module, when either is a URI
#   ALAKZAT_SIGN_PASSWORD_FILE   a file holding the key's password, if it has one
#   ALAKZAT_SIGN_TIMESTAMP_URL   an RFC 3161 time-stamping server, if wanted: the
#                                signature then outlives the certificate, but
#                                carries the server's time, so two releases differ
# The signing time is SOURCE_DATE_EPOCH when it is set: the same key then
# gives the same bytes. Neither the key nor its password is ever printed.
#   sign-windows.sh FILE...
set -euo pipefail
cert=${ALAKZAT_SIGN_CERT:-} key=${ALAKZAT_SIGN_KEY:-}
[[ -n $cert && -n $key ]] || exit 0

args=(-h sha256 -n Alakzat)
if [[ $cert == pkcs11:* ]]; then args+=(-pkcs11cert "$cert"); else args+=(-certs "$cert"); fi
args+=(-key "$key")
if [[ $cert == pkcs11:* || $key == pkcs11:* ]]; then
  [[ -n ${ALAKZAT_SIGN_PKCS11_MODULE:-} ]] || { echo "sign: a PKCS#11 URI needs ALAKZAT_SIGN_PKCS11_MODULE" >&2; exit 1; }
  args+=(-pkcs11module "$ALAKZAT_SIGN_PKCS11_MODULE")
fi
[[ -z ${ALAKZAT_SIGN_PASSWORD_FILE:-} ]] || args+=(-readpass "$ALAKZAT_SIGN_PASSWORD_FILE")
[[ -z ${SOURCE_DATE_EPOCH:-} ]] || args+=(-time "$SOURCE_DATE_EPOCH")
[[ -z ${ALAKZAT_SIGN_TIMESTAMP_URL:-} ]] || args+=(-ts "$ALAKZAT_SIGN_TIMESTAMP_URL")

for file in "$@"; do
  signed=$file.signed
  if ! log=$(osslsigncode sign "${args[@]}" -in "$file" -out "$signed" 2>&1); then
    rm -f "$signed"
    echo "sign: osslsigncode could not sign $(basename "$file"):" >&2
    echo "$log" >&2
    exit 1
  fi
  mv "$signed" "$file"
  echo "sign: signed $(basename "$file")"
done
