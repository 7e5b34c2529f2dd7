/*
 * Creates a self-signed CA and a localhost server certificate in memory, then writes them out as
 * PEM files. NewCert builds both kinds: without an issuer it makes the CA, with one it makes a
 * server certificate signed by that issuer's key. The CA therefore has to exist before the server
 * certificate. OpenSSL objects sit in unique_ptrs, so a step that throws through Check frees what
 * was built before it.
 */
#include "DevCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace server {
namespace {

struct Free {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using Cert = std::unique_ptr<X509, Free>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("dev-cert: ") + what + " failed");
}

// ECDSA P-256: a handshake signs with it in a fraction of an RSA-2048 signature's time.
Key NewKey() {
    Key k(EVP_EC_gen("P-256"));
    Check(k != nullptr, "P-256 key generation");
    return k;
}

// `issuer` supplies the data for key identifier extensions; for a self-signed certificate it is
// the certificate itself. X509_add_ext stores a copy, so the local extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long days) {
    Cert c(X509_new());
    Check(c != nullptr, "X509_new");
    // Versions count from zero, so 2 means X.509 v3, which the extensions below need.
    X509_set_version(c.get(), 2);
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // With the top bit clear the serial's DER form needs no leading zero byte and stays within 16
    // bytes, e.g. a first byte of 0xff becomes 0x7f.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c.get()));
    BN_free(bn);
    // Starting an hour in the past tolerates a client whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.get()), days * 24 * 3600);
    // The key must be set before the extensions, because "hash" below is computed from it.
    X509_set_pubkey(c.get(), key);
    X509_NAME* name = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Combo Climb development"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : c.get();
    X509_set_issuer_name(c.get(), X509_get_subject_name(signer));
    if (!issuer) {
        AddExtension(c.get(), c.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        AddExtension(c.get(), c.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(c.get(), c.get(), NID_subject_key_identifier, "hash");
    } else {
        AddExtension(c.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c.get(), issuer, NID_key_usage, "critical,digitalSignature");
        AddExtension(c.get(), issuer, NID_ext_key_usage, "serverAuth");
        AddExtension(c.get(), issuer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
        // "keyid" copies the issuer's subject key identifier, so the CA must already carry that
        // extension.
        AddExtension(c.get(), issuer, NID_authority_key_identifier, "keyid");
    }
    // Signing comes last because the signature covers every field and extension set above.
    Check(X509_sign(c.get(), issuerKey, EVP_sha256()) > 0, "certificate signing");
    return c;
}

void WriteFile(const std::filesystem::path& path, bool secret,
               const std::function<int(BIO*)>& write) {
    // The key file is created owner-only from the start, not narrowed afterwards.
    mode_t old = umask(secret ? 077 : 022);
    std::unique_ptr<BIO, Free> bio(BIO_new_file(path.c_str(), "w"));
    // The umask belongs to the whole process, so it is restored right after the open, before any
    // check can throw.
    umask(old);
    Check(bio != nullptr, ("cannot write " + path.string()).c_str());
    Check(write(bio.get()) == 1, ("writing " + path.string()).c_str());
    // The umask shapes only a newly created file; this sets the mode on one that already existed.
    if (secret) chmod(path.c_str(), 0600);
}

}  // namespace

void WriteDevCertificates(const std::string& dirText) {
    std::filesystem::path dir(dirText);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("dev-cert: cannot create " + dirText + ": " + ec.message());

    // Every run makes a new CA and overwrites the files, so clients must import the new ca.crt.
    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), "Combo Climb local CA", nullptr, caKey.get(), 3650);
    Key serverKey = NewKey();
    Cert server = NewCert(serverKey.get(), "localhost", ca.get(), caKey.get(), 825);

    WriteFile(dir / "ca.crt", false, [&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
    WriteFile(dir / "server.crt", false,
              [&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
    // No cipher or passphrase is given, so the key is stored unencrypted and marked secret.
    WriteFile(dir / "server.key", true, [&](BIO* b) {
        return PEM_write_bio_PrivateKey(b, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

}  // namespace server
