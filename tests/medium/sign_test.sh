#!/bin/bash
# tools/make-medium.sh --sign with a certificate made here by openssl (a
# private CA and a code-signing certificate it issued), checked with
# osslsigncode verify against that CA: the menu program and every launcher
# on the medium are signed, whatever their file names, other programs are
# not, and the image holds the signed files.
#
#   sign_test.sh DEMO_MEDIUM PELMORA.EXE PELMORACHECK WORK_FOLDER
set -u
medium=$1 exe=$2 checker=$3 work=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
export PELMORA_EXE=$exe PELMORA_CHECK=$checker
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
rm -rf "$work"
mkdir -p "$work/pki"

# The certificates: valid for two days, so a test run never meets an
# expired one.
pki=$work/pki
printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n' >"$pki/signer.ext"
{
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$pki/ca.key" -out "$pki/ca.pem" -days 2 -subj "/CN=Medium Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" &&
    openssl req -newkey rsa:2048 -nodes -keyout "$pki/signer.key" -out "$pki/signer.csr" -subj "/CN=Medium Test Signer" &&
    openssl x509 -req -in "$pki/signer.csr" -CA "$pki/ca.pem" -CAkey "$pki/ca.key" -CAcreateserial -days 2 \
      -extfile "$pki/signer.ext" -out "$pki/signer.pem" &&
    echo "medium test password" >"$pki/password" &&
    openssl pkcs12 -export -inkey "$pki/signer.key" -in "$pki/signer.pem" -certfile "$pki/ca.pem" \
      -out "$pki/signer.p12" -passout "file:$pki/password"
} >"$pki/openssl.log" 2>&1 || { cat "$pki/openssl.log"; echo "FAILED: openssl could not make the certificates"; exit 1; }

# The demo medium with a second launcher under another name: a launcher is
# known by what it carries, not by its name.
cp -r "$medium" "$work/medium"
cp "$medium/Setup/QuellonInstaller.exe" "$work/medium/Setup/Renamed.exe"
out=$work/out
"$root/tools/make-medium.sh" "$work/medium" "$out" --label SIGNED --program-name "Example Setup 2024" \
  --sign "$pki/signer.p12" --password-file "$pki/password" \
  >"$work/sign.log" 2>&1 || fail "make-medium.sh --sign exited with $?:"$'\n'"$(cat "$work/sign.log")"
grep -q "signed Pelmora.exe and 2 launchers" "$work/sign.log" ||
  fail "no line saying what was signed in:"$'\n'"$(cat "$work/sign.log")"

# Each program on the medium, and whether it must carry a valid signature.
mkdir -p "$work/from-iso"
xorriso -osirrox on -indev "$out/SIGNED.iso" -extract / "$work/from-iso" >/dev/null 2>&1 || fail "xorriso could not extract the image"
while read -r file signed; do
  for copy in "$out/SIGNED" "$work/from-iso"; do
    status=0
    osslsigncode verify -CAfile "$pki/ca.pem" -in "$copy/$file" >"$work/verify.log" 2>&1 || status=$?
    if [ "$signed" = yes ] && [ "$status" != 0 ]; then
      fail "$copy/$file: expected a valid signature, osslsigncode verify says (exit $status):"$'\n'"$(tail -n 5 "$work/verify.log")"
    elif [ "$signed" = no ] && [ "$status" = 0 ]; then
      fail "$copy/$file: expected no signature, but it carries a valid one"
    fi
  done
done <<EOF
Pelmora.exe yes
Setup/QuellonInstaller.exe yes
Setup/Renamed.exe yes
Setup/QuellonDemoSetup.exe no
EOF
# The signer, and the program's name Windows shows in its prompt.
osslsigncode verify -CAfile "$pki/ca.pem" -in "$out/SIGNED/Pelmora.exe" >"$work/verify.log" 2>&1
grep -q "Medium Test Signer" "$work/verify.log" || fail "Pelmora.exe's signature does not name the test signer"
grep -q "Text description: Example Setup 2024$" "$work/verify.log" ||
  fail "Pelmora.exe's signature does not carry the program name:"$'\n'"$(cat "$work/verify.log")"
cmp -s "$work/medium/Setup/QuellonInstaller.exe" "$medium/Setup/QuellonInstaller.exe" ||
  fail "the medium folder's own launcher was changed"

# A wrong password stops before any image is written.
echo "not the password" >"$pki/wrong"
status=0
"$root/tools/make-medium.sh" "$work/medium" "$work/out-wrong" --label WRONG --sign "$pki/signer.p12" \
  --password-file "$pki/wrong" >"$work/wrong.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "wrong password: exit code, expected 1, actual $status"
[ ! -e "$work/out-wrong/WRONG.iso" ] || fail "wrong password: an image was written"

[ "$failures" = 0 ] && echo "PASSED"
exit $((failures > 0))
