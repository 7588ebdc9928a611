// A throw-away CA and server certificates for 127.0.0.1 it signed, one of them expired, as
// PEM files; and chains whose intermediate is fetched on demand from a server on 127.0.0.1.
#pragma once

#include <string>

// A server certificate for 127.0.0.1 whose issuer is not sent but named by its URL,
// http://127.0.0.1:<port>/<run>/<name>.cer, signed by the fetch root.
struct FetchedIssuerChain {
  std::string name;
  std::string intermediateDer;
  std::string serverDer;
  std::string serverPath;  // PEM
};

struct TestCertificates {
  std::string caPath;
  std::string certificatePath;
  std::string expiredCertificatePath;  // the same key
  std::string keyPath;
};

// Writes ca.pem, server.pem, expired-server.pem and server-key.pem into the folder.
TestCertificates MakeTestCertificates(const std::string& folder);

struct FetchedIssuerCertificates {
  std::string rootDer;  // a root no system trusts until a test makes it
  std::string keyPath;  // of every server certificate
  FetchedIssuerChain plain;
  FetchedIssuerChain clientAuthOnly;  // the intermediate is for client authentication only
  FetchedIssuerChain excludingHost;   // the intermediate's name constraints exclude 127.0.0.1
  FetchedIssuerChain stalled;         // named at a URL that never answers
};

// Writes the server certificates and their key into the folder; the URLs are on fetchPort,
// under a folder <run> of random hex digits. Wine keeps each answer to such a URL, a failed one
// too, for ten minutes in the prefix's URL cache, where every later process of the session finds
// it; a URL of an earlier process, whose port came round again, would give its old issuer.
FetchedIssuerCertificates MakeFetchedIssuerCertificates(const std::string& folder, int fetchPort);
