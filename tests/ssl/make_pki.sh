#!/bin/sh
# Makes the keys and certificate chains of the SSL test server in DIR with the
# host's openssl: the server's key (PKCS#1 DER, which ssl3_server.py reads),
# the roots, and one folder per chain under chains/ holding 0.der (the
# server certificate), 1.der... in the order the server sends them.
# Usage: make_pki.sh DIR
set -eu
[ $# -eq 1 ] || { echo "usage: make_pki.sh DIR" >&2; exit 2; }
command -v openssl >/dev/null || { echo "make_pki.sh: no openssl" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir new
: > index.txt
# Unknown non-critical extension contents padding a certificate to about 13 KB.
filler=$(head -c 13000 /dev/zero | od -An -v -tx1 | tr -d ' \n')
cat > ca.cnf <<EOF
[ca]
default_ca = test_ca
[test_ca]
database = $work/index.txt
new_certs_dir = $work/new
serial = $work/serial
policy = anything
unique_subject = no
[anything]
organizationName = optional
commonName = optional
EOF
cat > ext.cnf <<EOF
[root]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
[server]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
[nokeyenc]
basicConstraints = CA:false
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
[twonames]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:other.test,DNS:localhost
[nonames]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
[plain]
basicConstraints = CA:false
[big_ca]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
1.2.3.4 = DER:0482$(printf '%04x' 13000)$filler
[big_server]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:localhost,IP:127.0.0.1
1.2.3.4 = DER:0482$(printf '%04x' 13000)$filler
EOF

key() { # name bits exponent
    openssl genpkey -algorithm RSA -pkeyopt "rsa_keygen_bits:$2" -pkeyopt "rsa_keygen_pubexp:$3" \
        -out "$1.key" 2>/dev/null
}
serial=16
# issue NAME SUBJECT KEY ISSUER ISSUER_KEY EXTENSIONS [START END [MD]]; ISSUER "-" self-signs.
issue() {
    serial=$((serial + 1))
    printf '%02X\n' "$serial" > serial
    openssl req -new -key "$3.key" -subj "$2" -out "$1.csr"
    if [ "$4" = - ]; then sign="-selfsign -keyfile $3.key"; else sign="-cert $4.pem -keyfile $5.key"; fi
    # shellcheck disable=SC2086
    openssl ca -batch -config ca.cnf -preserveDN -notext -md "${9:-sha1}" -startdate "${7:-20200101000000Z}" \
        -enddate "${8:-20491231235959Z}" -extfile ext.cnf -extensions "$6" -in "$1.csr" -out "$1.pem" \
        $sign 2>/dev/null
    openssl x509 -in "$1.pem" -outform DER -out "$1.der"
}
chain() { # NAME CERT...
    name=$1; shift
    rm -rf "$out/chains/$name"; mkdir -p "$out/chains/$name"
    i=0
    for c in "$@"; do cp "$c.der" "$out/chains/$name/$i.der"; i=$((i + 1)); done
}

# The intermediate's and the server's keys are no whole number of 64-bit
# words: their blocks are 129 and 125 bytes long.
key root 2048 65537
key other_root 1024 65537
key inter 1032 65537
key server 1000 65537
key root_e3 2048 3
issue root "/O=Vylo Tests/CN=Vylo SSL Test Root" root - - root 20200101000000Z 20601231235959Z sha256
issue other_root "/O=Vylo Tests/CN=Vylo SSL Unknown Root" other_root - - root
issue e3root "/O=Vylo Tests/CN=Vylo SSL Exponent 3 Root" root_e3 - - root
issue inter "/O=Vylo Tests/CN=Vylo SSL Intermediate" inter root root root
issue good "/O=Vylo Tests/CN=localhost" server inter inter server
issue unknown "/O=Vylo Tests/CN=localhost" server other_root other_root server
issue expired "/O=Vylo Tests/CN=localhost" server inter inter server 20010101000000Z 20021231235959Z
issue nokeyenc "/O=Vylo Tests/CN=localhost" server inter inter nokeyenc
issue e3 "/O=Vylo Tests/CN=localhost" server e3root root_e3 server
issue twonames "/O=Vylo Tests/CN=127.0.0.1" server inter inter twonames
issue cnonly "/O=Vylo Tests/CN=localhost" server inter inter nonames
issue nocn "/O=Vylo Tests" server inter inter nonames
issue cnwild "/O=Vylo Tests/CN=*.0.0.1" server inter inter nonames
issue big_ca1 "/O=Vylo Tests/CN=Vylo SSL Big Intermediate 1" inter root root big_ca
issue big_ca2 "/O=Vylo Tests/CN=Vylo SSL Big Intermediate 2" inter big_ca1 inter big_ca
issue big "/O=Vylo Tests/CN=localhost" server big_ca2 inter big_server

# The exponent-3 leaf with its signature replaced by a cube-root forgery that
# only a loose padding check accepts.
n_e3=$(openssl rsa -in root_e3.key -noout -modulus | cut -d= -f2)
python3 "$here/forge_e3.py" "$n_e3" e3.der e3_forged.der

chain good good inter
chain unknownroot unknown
chain expired expired inter
chain nokeyenc nokeyenc inter
chain e3forged e3_forged
chain big40k big big_ca2 big_ca1
chain twonames twonames inter
chain cnonly cnonly inter
chain nocn nocn inter
chain cnwild cnwild inter
cp root.der "$out/root.der"
cp other_root.der "$out/other_root.der"
cp e3root.der "$out/e3root.der"
openssl rsa -in server.key -traditional -outform DER -out "$out/server.key.der" 2>/dev/null
