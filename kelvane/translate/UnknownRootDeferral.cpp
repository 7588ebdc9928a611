#include "UnknownRootDeferral.h"

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

// Owned by the context: a handshake may still run after its client's caller has left.
struct Deferral {
  std::string host;
  ServerTrust trust;
  std::chrono::steady_clock::time_point deadline;
};

void FreeDeferral(void*, void* deferral, CRYPTO_EX_DATA*, int, long, void*) {
  delete static_cast<Deferral*>(deferral);
}

int DeferralIndex() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, &FreeDeferral);
  return index;
}

// The faults of a chain whose issuer, or whose root, is not among OpenSSL's certificates.
bool IsMissingIssuer(int error) {
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return true;
    default:
      return false;
  }
}

// Goes on past a missing issuer, noting the first; stops at any other fault.
int NoteMissingIssuer(int ok, X509_STORE_CTX* store) {
  if (ok) return 1;
  const int error = X509_STORE_CTX_get_error(store);
  if (!IsMissingIssuer(error)) return 0;
  int& missing = *static_cast<int*>(X509_STORE_CTX_get_app_data(store));
  if (missing == X509_V_OK) missing = error;
  return 1;
}

std::string Der(X509* certificate) {
  const int size = i2d_X509(certificate, nullptr);
  if (size <= 0) return std::string();
  std::string der(static_cast<size_t>(size), '\0');
  auto* out = reinterpret_cast<unsigned char*>(der.data());
  i2d_X509(certificate, &out);
  return der;
}

CertificateChain SentChain(X509_STORE_CTX* store) {
  X509* server = X509_STORE_CTX_get0_cert(store);
  CertificateChain chain{Der(server)};
  STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(store);
  for (int i = 0; i < sk_X509_num(sent); ++i) {
    X509* certificate = sk_X509_value(sent, i);
    if (X509_cmp(certificate, server) != 0) chain.push_back(Der(certificate));
  }
  return chain;
}

// The answer is awaited until the deadline; the thread owns what it uses, as it may outlive
// the handshake.
bool Trusted(const Deferral& deferral, X509_STORE_CTX* store) noexcept {
  try {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> verdict = answer->get_future();
    std::thread([answer, trust = deferral.trust, chain = SentChain(store), host = deferral.host] {
      bool trusted = false;
      try {
        trusted = trust(chain, host);
      } catch (...) {
      }
      answer->set_value(trusted);
    }).detach();
    return verdict.wait_until(deferral.deadline) == std::future_status::ready && verdict.get();
  } catch (...) {
    return false;
  }
}

// The context's whole verification: OpenSSL's, then the system's word on a missing issuer.
int VerifyDeferringUnknownRoots(X509_STORE_CTX* store, void* deferral) {
  int missingIssuer = X509_V_OK;
  X509_STORE_CTX_set_app_data(store, &missingIssuer);
  X509_STORE_CTX_set_verify_cb(store, &NoteMissingIssuer);
  const bool verified = X509_verify_cert(store) > 0;
  X509_STORE_CTX_set_app_data(store, nullptr);
  if (!verified) return 0;
  if (missingIssuer == X509_V_OK) return 1;
  const bool trusted = Trusted(*static_cast<const Deferral*>(deferral), store);
  X509_STORE_CTX_set_error(store, trusted ? X509_V_OK : missingIssuer);
  return trusted ? 1 : 0;
}

}  // namespace

void DeferUnknownRoots(SSL_CTX* context, const std::string& host, ServerTrust trust,
                       std::chrono::steady_clock::time_point deadline) {
  const int index = DeferralIndex();
  delete static_cast<Deferral*>(SSL_CTX_get_ex_data(context, index));
  auto deferral = std::make_unique<Deferral>(Deferral{host, std::move(trust), deadline});
  SSL_CTX_set_cert_verify_callback(context, &VerifyDeferringUnknownRoots, deferral.get());
  SSL_CTX_set_ex_data(context, index, deferral.release());
}
