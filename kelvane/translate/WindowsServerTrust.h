// Windows' own judgement of a TLS server's certificate chain.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A server's certificates as it sent them, DER-encoded, its own first.
using CertificateChain = std::vector<std::string>;
// Whether the chain is trusted for a TLS server of the host name.
using ServerTrust = std::function<bool(const CertificateChain& chain, const std::string& host)>;

// Windows' chain engine, which fetches a trusted root it does not hold yet, and its SSL policy
// for the host name.
bool WindowsTrustsServer(const CertificateChain& chain, const std::string& host);
