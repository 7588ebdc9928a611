#include "WindowsServerTrust.h"

#define CERT_CHAIN_PARA_HAS_EXTRA_FIELDS
#include <windows.h>
#include <wincrypt.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A root or an issuer fetched on demand comes within this long, or not at all.
constexpr DWORD kFetchTimeoutMs = 5000;

// Every fault the chain engine reports refuses the chain, as not every engine's SSL policy
// does (Wine's passes a chain that ends short of a root, or that a name constraint excludes);
// only revocation, which is not checked, may be unknown.
constexpr DWORD kUncheckedStatus = CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;

struct StoreClose {
  void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};
struct CertificateFree {
  void operator()(PCCERT_CONTEXT certificate) const { CertFreeCertificateContext(certificate); }
};
struct ChainFree {
  void operator()(PCCERT_CHAIN_CONTEXT chain) const { CertFreeCertificateChain(chain); }
};
using Store = std::unique_ptr<void, StoreClose>;
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateFree>;
using Chain = std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFree>;

const BYTE* Bytes(const std::string& der) { return reinterpret_cast<const BYTE*>(der.data()); }

std::wstring Utf16(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The chain from the server's certificate, with the others it sent as candidate issuers.
Chain BuildChain(const CertificateChain& sent) {
  Store issuers(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  if (!issuers) return nullptr;
  for (size_t i = 1; i < sent.size(); ++i) {
    CertAddEncodedCertificateToStore(issuers.get(), X509_ASN_ENCODING, Bytes(sent[i]),
                                     static_cast<DWORD>(sent[i].size()), CERT_STORE_ADD_ALWAYS, nullptr);
  }
  Certificate server(CertCreateCertificateContext(X509_ASN_ENCODING, Bytes(sent[0]),
                                                  static_cast<DWORD>(sent[0].size())));
  if (!server) return nullptr;
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {serverAuth};
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof(parameters);
  parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
  parameters.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  parameters.dwUrlRetrievalTimeout = kFetchTimeoutMs;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  if (!CertGetCertificateChain(nullptr, server.get(), nullptr, issuers.get(), &parameters, 0, nullptr,
                               &chain)) {
    return nullptr;
  }
  return Chain(chain);
}

// Whether every certificate of the chain may serve TLS servers. Windows' engine reports an
// issuer restricted to other usages as a fault; Wine's does not.
bool ValidForServers(const CERT_CHAIN_CONTEXT& chain) {
  std::vector<PCCERT_CONTEXT> certificates;
  for (DWORD i = 0; i < chain.cChain; ++i) {
    const CERT_SIMPLE_CHAIN& simple = *chain.rgpChain[i];
    for (DWORD j = 0; j < simple.cElement; ++j) certificates.push_back(simple.rgpElement[j]->pCertContext);
  }
  int count = 0;
  DWORD size = 0;
  if (!CertGetValidUsages(static_cast<DWORD>(certificates.size()), certificates.data(), &count, nullptr, &size)) {
    return false;
  }
  if (count == -1) return true;  // no certificate restricts its usage
  std::vector<LPSTR> usages(size / sizeof(LPSTR) + 1);
  if (!CertGetValidUsages(static_cast<DWORD>(certificates.size()), certificates.data(), &count, usages.data(),
                          &size)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(usages[i], szOID_PKIX_KP_SERVER_AUTH) == 0) return true;
  }
  return false;
}

}  // namespace

bool WindowsTrustsServer(const CertificateChain& chain, const std::string& host) {
  if (chain.empty() || host.empty()) return false;
  const Chain built = BuildChain(chain);
  if (!built || (built->TrustStatus.dwErrorStatus & ~kUncheckedStatus) != 0 || !ValidForServers(*built)) {
    return false;
  }
  std::wstring serverName = Utf16(host);
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof(ssl);
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = serverName.data();
  CERT_CHAIN_POLICY_PARA policy{};
  policy.cbSize = sizeof(policy);
  policy.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof(status);
  return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, built.get(), &policy, &status) &&
         status.dwError == 0;
}
