#include "TestCertificates.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using Extensions = std::vector<std::pair<int, std::string>>;

// The CA profile is a critical CA:TRUE basic constraint plus key usage limited to signing
// certificates and CRLs. IssueFetched appends its restrictions to a copy of this list.
const Extensions kCaExtensions = {{NID_basic_constraints, "critical,CA:TRUE"},
                                  {NID_key_usage, "critical,keyCertSign,cRLSign"}};
const Extensions kServerExtensions = {{NID_basic_constraints, "CA:FALSE"},
                                      {NID_subject_alt_name, "DNS:127.0.0.1,IP:127.0.0.1"}};

// Builds the extension from OpenSSL's text form and appends it at the end (-1). The context is
// given both issuer and subject because some extensions are derived from them. There is no config
// database, so values cannot refer to config sections.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// Wine's chain engine refuses an ECDSA signature whose r or s is shorter than the key's size
// (about one in 128; Windows takes them), so such a signature is made again.
bool WineTakesSignature(const X509* certificate, const EVP_PKEY* signer) {
  // The signature bit string holds the DER-encoded ECDSA signature, so it is parsed back to get r
  // and s.
  const ASN1_BIT_STRING* signature = nullptr;
  X509_get0_signature(&signature, nullptr, certificate);
  const unsigned char* bytes = signature->data;
  ECDSA_SIG* ecdsa = d2i_ECDSA_SIG(nullptr, &bytes, signature->length);
  // A signature that does not parse as ECDSA counts as accepted, which ends the signing loop in
  // Issue.
  if (ecdsa == nullptr) return true;
  const BIGNUM* r = nullptr;
  const BIGNUM* s = nullptr;
  ECDSA_SIG_get0(ecdsa, &r, &s);
  // The key size in whole bytes: for P-256, (256 + 7) / 8 = 32. An r or s with a leading zero byte
  // has 31 bytes or fewer and is refused.
  const int size = (EVP_PKEY_get_bits(signer) + 7) / 8;
  const bool whole = BN_num_bytes(r) == size && BN_num_bytes(s) == size;
  ECDSA_SIG_free(ecdsa);
  return whole;
}

// Valid from an hour before now plus the shift, for a day; self-signed without an issuer.
Certificate Issue(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                  long serial, const Extensions& extensions, long shiftSeconds = 0) {
  Certificate certificate(X509_new(), &X509_free);
  X509* c = certificate.get();
  // Version value 2 means X.509 v3, the version that can carry extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
  // Both times are relative to now. With shift 0 the certificate runs from 1 h ago to 24 h ahead.
  // The expired one uses -2·86400, so it ran from 49 h ago to 24 h ago.
  X509_gmtime_adj(X509_getm_notBefore(c), shiftSeconds - 3600);
  X509_gmtime_adj(X509_getm_notAfter(c), shiftSeconds + 86400);
  X509_set_pubkey(c, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // Without an issuer the certificate signs itself: its issuer name is its own subject, and
  // issuerKey must be its own key.
  X509* signer = issuer != nullptr ? issuer : c;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  for (const auto& [nid, value] : extensions) AddExtension(c, signer, nid, value.c_str());
  // Each ECDSA signature uses a fresh random nonce, so signing again yields a new r and s.
  // X509_sign replaces the earlier signature.
  do {
    X509_sign(c, issuerKey, EVP_sha256());
  } while (!WineTakesSignature(c, issuerKey));
  return certificate;
}

// Writes the certificate, then the private key unencrypted, skipping whichever is null. When the
// file cannot be opened, nothing is written and nothing is reported.
void WritePem(const std::string& path, X509* certificate, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  if (certificate != nullptr) PEM_write_X509(file, certificate);
  if (key != nullptr) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(file);
}

// i2d_X509 allocates the buffer when given a null pointer, hence OPENSSL_free. A negative size
// gives an empty string.
std::string Der(X509* certificate) {
  unsigned char* der = nullptr;
  const int size = i2d_X509(certificate, &der);
  std::string bytes(reinterpret_cast<char*>(der), size > 0 ? size : 0);
  OPENSSL_free(der);
  return bytes;
}

// An intermediate of the root with the extensions added to a CA's, and a server certificate
// it signed that names the intermediate's URL.
FetchedIssuerChain IssueFetched(const std::string& folder, const std::string& urlFolder,
                                const char* name, X509* root, EVP_PKEY* rootKey, EVP_PKEY* serverKey,
                                long serial, const Extensions& restrictions) {
  // Each intermediate gets its own fresh key, so no chain can be completed with another chain's
  // intermediate.
  Key intermediateKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Extensions caExtensions = kCaExtensions;
  caExtensions.insert(caExtensions.end(), restrictions.begin(), restrictions.end());
  const std::string commonName = std::string("Orvane Test Issuer ") + name;
  Certificate intermediate =
      Issue(intermediateKey.get(), commonName.c_str(), root, rootKey, serial, caExtensions);
  Extensions serverExtensions = kServerExtensions;
  serverExtensions.push_back({NID_info_access, "caIssuers;URI:" + urlFolder + name + ".cer"});
  Certificate server =
      Issue(serverKey, "127.0.0.1", intermediate.get(), intermediateKey.get(), serial + 1, serverExtensions);
  // Only the server certificate is written, with no chain, so a client has to fetch the
  // intermediate. The intermediate leaves here as DER alone.
  FetchedIssuerChain chain{name, Der(intermediate.get()), Der(server.get()),
                           folder + "\\server-" + name + ".pem"};
  WritePem(chain.serverPath, server.get(), nullptr);
  return chain;
}

}  // namespace

TestCertificates MakeTestCertificates(const std::string& folder) {
  Key caKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Key serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  // The CA is self-signed. Serials 1 to 3 keep the three certificates distinct under the one
  // issuer.
  Certificate ca = Issue(caKey.get(), "Orvane Test CA", nullptr, caKey.get(), 1, kCaExtensions);
  Certificate server = Issue(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 2, kServerExtensions);
  // Same key and subject as the server certificate; only the validity window differs.
  Certificate expired =
      Issue(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), 3, kServerExtensions, -2 * 86400);
  TestCertificates files{folder + "\\ca.pem", folder + "\\server.pem",
                         folder + "\\expired-server.pem", folder + "\\server-key.pem"};
  WritePem(files.caPath, ca.get(), nullptr);
  WritePem(files.certificatePath, server.get(), nullptr);
  WritePem(files.expiredCertificatePath, expired.get(), nullptr);
  // The key file holds only the server key, which both server files share.
  WritePem(files.keyPath, nullptr, serverKey.get());
  return files;
}

FetchedIssuerCertificates MakeFetchedIssuerCertificates(const std::string& folder, int fetchPort) {
  Key rootKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  Key serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  // The root leaves only as DER (rootDer); no file is written for it.
  Certificate root = Issue(rootKey.get(), "Orvane Test Fetch Root", nullptr, rootKey.get(), 1, kCaExtensions);
  FetchedIssuerCertificates files;
  files.rootDer = Der(root.get());
  files.keyPath = folder + "\\fetched-server-key.pem";
  WritePem(files.keyPath, nullptr, serverKey.get());
  // This run's own folder of URLs (see the header).
  unsigned char run[8];
  // 8 random bytes give 16 hex digits. Each snprintf of size 3 writes two digits and a zero, and
  // the last zero lands at hex[16], ending the text.
  RAND_bytes(run, sizeof run);
  char hex[2 * sizeof run + 1];
  for (size_t i = 0; i < sizeof run; ++i) std::snprintf(hex + 2 * i, 3, "%02x", run[i]);
  const std::string urlFolder = "http://127.0.0.1:" + std::to_string(fetchPort) + "/" + hex + "/";
  const auto issue = [&](const char* name, long serial, const Extensions& restrictions) {
    return IssueFetched(folder, urlFolder, name, root.get(), rootKey.get(), serverKey.get(), serial,
                        restrictions);
  };
  // Serials step by ten, so each intermediate and server pair (n, n+1) stays unique under the one
  // root.
  files.plain = issue("plain", 10, {});
  files.clientAuthOnly = issue("client-auth", 20, {{NID_ext_key_usage, "clientAuth"}});
  files.excludingHost = issue(
      "excluding", 30, {{NID_name_constraints, "critical,excluded;IP:127.0.0.0/255.0.0.0,excluded;DNS:127.0.0.1"}});
  // Issued exactly like plain; only its name, and so its URL, differs.
  files.stalled = issue("stalled", 40, {});
  return files;
}
