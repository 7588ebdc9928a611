// A throw-away CA and server certificates for 127.0.0.1 it signed, one of them expired, as
// PEM files.
#pragma once

#include <string>

struct TestCertificates {
  std::string caPath;
  std::string certificatePath;
  std::string expiredCertificatePath;  // the same key
  std::string keyPath;
};

// Writes ca.pem, server.pem, expired-server.pem and server-key.pem into the folder.
TestCertificates MakeTestCertificates(const std::string& folder);
