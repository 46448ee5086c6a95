/*
 * Builds a short-lived two-certificate chain with OpenSSL, so a test can run an HTTPS host that a
 * client verifies for real. A self-signed root is made first, since its key must sign the server
 * certificate for the loopback address. The root goes to a file in the caller's folder for the
 * client to trust, while the server's certificate and private key come back as PEM text. A failure
 * in a checked OpenSSL call throws, which ends the test's setup.
 */
#include "shell/updater/test_authority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace qv::testing {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void check_authority(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test authority: ") + what);
}

Key make_key() {
  Key key(EVP_EC_gen("P-256"));
  check_authority(key != nullptr, "key");
  return key;
}

// Turns OpenSSL's configuration text into an extension. The context supplies what computed values
// need: "hash" digests the subject's public key, so the key must already be set, and "keyid"
// copies the issuer's key identifier, so the root must already carry one.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check_authority(extension != nullptr, "extension");
  // X509_add_ext stores a duplicate, so the original is still ours to free.
  check_authority(X509_add_ext(cert, extension, -1) == 1, "add extension");
  X509_EXTENSION_free(extension);
}

// A null issuer makes a self-signed root, for which the caller passes the certificate's own key as
// `issuer_key`.
Cert make_certificate(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                      long serial) {
  Cert cert(X509_new());
  check_authority(cert != nullptr, "certificate");
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509* signer = issuer != nullptr ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (issuer == nullptr) {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert.get(), signer, NID_subject_key_identifier, "hash");
  } else {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    add_extension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    add_extension(cert.get(), signer, NID_authority_key_identifier, "keyid");
  }
  // Signing comes last because the signature covers every field above. X509_sign returns the
  // signature's length, hence > 0.
  check_authority(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "sign");
  return cert;
}

template <typename Write>
std::string pem(Write write) {
  std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new(BIO_s_mem()));
  check_authority(write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  // `data` points into the BIO's own buffer, so it is copied before the BIO is freed.
  const long length = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

TestAuthority TestAuthority::make(const std::filesystem::path& dir) {
  Key ca_key = make_key();
  Cert ca = make_certificate(ca_key.get(), "Quorvane test authority", nullptr, ca_key.get(), 1);
  Key server_key = make_key();
  Cert server = make_certificate(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), 2);

  TestAuthority authority;
  authority.ca_file = dir / "test-ca.pem";
  std::ofstream(authority.ca_file) << pem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
  authority.server_certificate_pem =
      pem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
  authority.server_key_pem = pem([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, server_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return authority;
}

}  // namespace qv::testing
