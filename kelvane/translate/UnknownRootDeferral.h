// Windows keeps only part of its trusted roots on disk and fetches the others when its own
// chain engine needs one; OpenSSL, given the roots on disk, never asks for them. This lets a
// TLS client's verification hand a chain whose issuer OpenSSL cannot find to the system.
#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <string>

#include "WindowsServerTrust.h"

// From now on the context's verification asks trust (with the host name) about a chain that
// fails only for want of its issuer or root, and passes it when the answer is yes by the
// deadline. Any other fault of the chain fails it as before, and the caller still checks the
// host name. Trust runs on a thread of its own (the system may fetch a root or an issuer, and
// not every system holds a fetch to its time-out); one that has not answered by the deadline
// fails the chain and is left to end by itself.
void DeferUnknownRoots(SSL_CTX* context, const std::string& host, ServerTrust trust,
                       std::chrono::steady_clock::time_point deadline);
