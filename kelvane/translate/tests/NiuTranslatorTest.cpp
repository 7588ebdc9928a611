/*
 * Tests CNiuTranslator against a local TranslationServer over TLS, checking the signed request it
 * builds, how it reads answers, and that each failure leaves the result untouched and traces
 * exactly one error line. The suite makes certificates in a temporary folder, starts an
 * IssuerServer that hands out intermediates by URL, and adds a fetch root to the machine's trusted
 * roots before any test asks the system about a chain; teardown undoes these in reverse. The
 * Digest and Authorization headers are recomputed with OpenSSL, apart from the code under test.
 * Later tests bound every wait by the total deadline, cap answer size, and check that a chain
 * OpenSSL cannot finish is handed to a system trust, and what WindowsTrustsServer itself accepts.
 */
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <windows.h>
#include <wincrypt.h>

#include "HostileJson.h"
#include "NiuTranslator.h"
#include "TempFolder.h"
#include "TestCertificates.h"
#include "TestEvent.h"
#include "TraceCapture.h"
#include "TranslationServer.h"
#include "WindowsServerTrust.h"

namespace {

using namespace std::chrono_literals;

// Base64 through OpenSSL's BIO filter, apart from the code under test.
std::string Base64(const unsigned char* bytes, size_t length) {
  // The base64 filter sits in front of a memory BIO: bytes written pass through the filter and the
  // text collects in the memory BIO, reached with BIO_next. NO_NL keeps it on one line, as a
  // header value needs, and the flush emits the last partial group with its padding; a 32-byte
  // hash gives 44 characters ending in one '='.
  BIO* chain = BIO_push(BIO_new(BIO_f_base64()), BIO_new(BIO_s_mem()));
  BIO_set_flags(chain, BIO_FLAGS_BASE64_NO_NL);
  BIO_write(chain, bytes, static_cast<int>(length));
  BIO_flush(chain);
  char* data = nullptr;
  // The memory BIO's data has no terminating NUL, so the returned length sets the string's size.
  const long size = BIO_get_mem_data(BIO_next(chain), &data);
  std::string text(data, size);
  BIO_free_all(chain);
  return text;
}

// The hash covers the exact body bytes the server received, so any difference in the JSON the
// translator sends changes the expected header.
std::string ExpectedDigest(const std::string& body) {
  unsigned char hash[32];
  size_t length = 0;
  EVP_Q_digest(nullptr, "SHA256", nullptr, body.data(), body.size(), hash, &length);
  return "SHA-256=" + Base64(hash, length);
}

std::string ExpectedAuthorization(const ReceivedRequest& request) {
  // The signed text joins host, date, request line and digest with '\n' in this order; the headers
  // field of the expected Authorization lists the same names in the same order, so both must
  // change together.
  const std::string origin = "host: " + request.Header("Host") + "\ndate: " +
                             request.Header("Date") + "\n" + request.method + " " + request.path +
                             " " + request.version + "\ndigest: " + request.Header("Digest");
  const std::string secret = "e9a34239942e2aff40933a1a3d5b32aa";
  unsigned char mac[32];
  size_t length = 0;
  EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, secret.data(), secret.size(),
            reinterpret_cast<const unsigned char*>(origin.data()), origin.size(), mac, sizeof mac,
            &length);
  // The signature is the 32-byte HMAC-SHA256 of the text above in Base64, 44 characters.
  return "api_key=\"4fb30b3da8fd7563e78267cb25132fd8\",algorithm=\"hmac-sha256\",headers=\"host "
         "date request-line digest\",signature=\"" +
         Base64(mac, length) + "\"";
}

// Seconds between the Date header and now; a large value when it does not parse.
long long SecondsFromNow(const std::string& date) {
  // A Date that fails to parse leaves the zeroed tm, whose tm_year of 0 no real header produces,
  // so 2^40 seconds is returned, far over any bound a test sets.
  std::tm parsed{};
  std::istringstream(date) >> std::get_time(&parsed, "%a, %d %b %Y %H:%M:%S GMT");
  if (parsed.tm_year == 0) return 1LL << 40;
  // _mkgmtime reads the fields as UTC, as the GMT header is; llabs makes a clock ahead or behind
  // count alike.
  return std::llabs(static_cast<long long>(_mkgmtime(&parsed) - std::time(nullptr)));
}

// The DER bytes of the certificate in the PEM file.
std::string DerOf(const std::string& pemPath) {
  FILE* file = std::fopen(pemPath.c_str(), "rb");
  if (file == nullptr) return std::string();
  X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  unsigned char* der = nullptr;
  // A negative size from a failed encoding gives an empty string instead of a bad length.
  const int size = i2d_X509(certificate, &der);
  std::string bytes(reinterpret_cast<char*>(der), size > 0 ? size : 0);
  OPENSSL_free(der);
  X509_free(certificate);
  return bytes;
}

// A loopback port that nothing listens on.
int ClosedPort() {
  // Binding to port 0 lets the system pick a free port, getsockname reads it, and closing the
  // socket leaves the port with no listener.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(probe);
  return ntohs(address.sin_port);
}

// A server on 127.0.0.1 that accepts and then sends its side of the TLS handshake one byte
// every 400 ms: a record header that announces 16 KB, then zeros.
class TricklingHandshakeServer {
 public:
  // The listener is bound and its port read before the thread starts, since Serve uses listener_
  // at once.
  TricklingHandshakeServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    listen(listener_, 4);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // stop_ is set first so the send loop's wait returns and ends it; the join comes before any
  // member is destroyed.
  ~TricklingHandshakeServer() {
    stop_.Set();
    closesocket(listener_);  // ends an accept still waiting
    thread_.join();
  }
  int port() const { return port_; }
  int bytesSent() const { return bytesSent_; }

 private:
  void Serve() {
    const SOCKET client = accept(listener_, nullptr, nullptr);
    // The last two header bytes give the length 0x4000, 16384, so the client waits for a record
    // that at one byte per 400 ms would take about 6554 s, far past any deadline.
    const unsigned char header[] = {0x16, 0x03, 0x03, 0x40, 0x00};
    // Each pass waits up to 400 ms on stop_ before sending; a failed send, as when the client has
    // closed or accept failed, ends the loop. bytesSent_ is atomic because the test thread reads
    // it.
    for (size_t i = 0; !stop_.Wait(400); ++i) {
      const char byte = i < sizeof header ? static_cast<char>(header[i]) : 0;
      if (send(client, &byte, 1, 0) != 1) break;
      ++bytesSent_;
    }
    closesocket(client);
  }

  SOCKET listener_;
  int port_ = 0;
  std::atomic<int> bytesSent_{0};
  TestEvent stop_;
  std::thread thread_;
};

// Hands out certificates over HTTP on 127.0.0.1 as an issuer's URL does: /<run>/<name>.cer.
// The stalled chain's answers only once the stall is ended (or the server ends).
class IssuerServer {
 public:
  IssuerServer() {
    // The first group takes the run's hex folder, the second the certificate's name, as in
    // /<run>/stalled.cer.
    server_.Get(R"(/[0-9a-f]+/([a-z-]+)\.cer)", [this](const httplib::Request& request,
                                                       httplib::Response& response) {
      const std::string name = request.matches[1];
      // stalledAsked_ is set before blocking so the test can learn the fetch arrived while it is
      // still held, for up to 60 s or until release_.
      if (name == "stalled") {
        stalledAsked_.Set();
        release_.Wait(60000);
      }
      // The lock keeps this lookup apart from Serve replacing the list; a name not listed gets
      // 404.
      std::lock_guard<std::mutex> lock(mutex_);
      for (const FetchedIssuerChain* chain : chains_) {
        if (chain->name == name) return response.set_content(chain->intermediateDer, "application/pkix-cert");
      }
      response.status = 404;
    });
    port_ = ServeOnLoopback(server_, thread_);
  }
  // release_ is set before stopping so a handler held in the stall returns at once rather than
  // after its 60 s wait.
  ~IssuerServer() {
    release_.Set();
    StopServing(server_, thread_);
  }
  void Serve(const FetchedIssuerCertificates& files) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only pointers are kept, so the FetchedIssuerCertificates passed in must outlive this server;
    // the suite passes the static fetched_.
    chains_ = {&files.plain, &files.clientAuthOnly, &files.excludingHost, &files.stalled};
  }
  int port() const { return port_; }
  // Whether the stalled chain's issuer has been asked for (waits for it).
  bool StalledAsked() { return stalledAsked_.Wait(); }
  void EndStall() { release_.Set(); }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<const FetchedIssuerChain*> chains_;
  TestEvent release_;
  TestEvent stalledAsked_;
  int port_ = 0;
};

// The root among the machine's trusted roots while this lives. The system's chain engine reads
// its roots once, when a process first asks it about a chain: that must come later.
class TrustedRoot {
 public:
  // REPLACE_EXISTING overwrites a copy already in the store instead of adding a second; trusted_
  // records whether the add succeeded, as writing to the machine's store can fail.
  explicit TrustedRoot(const std::string& der) : der_(der) {
    HCERTSTORE store = OpenRoots();
    if (store == nullptr) return;
    trusted_ = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, Bytes(), Size(),
                                                CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);  // saves it
  }
  // The root is found by its encoded bytes; CertDeleteCertificateFromStore frees the found context
  // itself, so only root is freed here.
  ~TrustedRoot() {
    HCERTSTORE store = OpenRoots();
    if (store == nullptr) return;
    PCCERT_CONTEXT root = CertCreateCertificateContext(X509_ASN_ENCODING, Bytes(), Size());
    PCCERT_CONTEXT found = root == nullptr ? nullptr
                                           : CertFindCertificateInStore(store, X509_ASN_ENCODING, 0,
                                                                        CERT_FIND_EXISTING, root, nullptr);
    if (found != nullptr) CertDeleteCertificateFromStore(found);
    if (root != nullptr) CertFreeCertificateContext(root);
    CertCloseStore(store, 0);
  }
  // A copy would delete the same root a second time when destroyed.
  TrustedRoot(const TrustedRoot&) = delete;
  TrustedRoot& operator=(const TrustedRoot&) = delete;
  bool trusted() const { return trusted_; }

 private:
  static HCERTSTORE OpenRoots() {
    return CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  }
  const BYTE* Bytes() const { return reinterpret_cast<const BYTE*>(der_.data()); }
  DWORD Size() const { return static_cast<DWORD>(der_.size()); }

  std::string der_;
  bool trusted_ = false;
};

class NiuTranslatorTest : public testing::Test {
 protected:
  // The issuer server starts before the fetched certificates are made because their issuer URLs
  // carry its port; the root is added last, before any test asks the system about a chain.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const std::wstring& path = folder_->path();
    files_ = MakeTestCertificates(std::string(path.begin(), path.end()));
    issuers_ = new IssuerServer;
    fetched_ = MakeFetchedIssuerCertificates(std::string(path.begin(), path.end()), issuers_->port());
    issuers_->Serve(fetched_);
    fetchRoot_ = new TrustedRoot(fetched_.rootDer);
  }
  // Reverse order: the root leaves the store, the issuer server stops (ending any stall), and the
  // folder holding the files goes last.
  static void TearDownTestSuite() {
    delete fetchRoot_;
    delete issuers_;
    delete folder_;
  }

  // trace_ is declared before server_ and translator_, so it is built first and captures their
  // lines, and is destroyed last.
  NiuTranslatorTest() : server_(files_) {
    translator_.SetEndpoint("127.0.0.1", server_.port());
    translator_.SetCaCertPath(files_.caPath);
    translator_.SetTimeout(kUnhurried);
  }

  // The deadline of requests that are not about the deadline: a loaded machine makes them
  // slower, it does not fail them.
  static constexpr std::chrono::seconds kUnhurried{30};

  // The level-3 lines traced since the count given.
  int ErrorsSince(size_t before) {
    // Callers take the line count just before the call under test, so only that call's error lines
    // are counted.
    const auto& lines = trace_.Lines();
    int errors = 0;
    for (size_t i = before; i < lines.size(); ++i) errors += lines[i].first == kTraceError;
    return errors;
  }

  static TempFolder* folder_;
  static TestCertificates files_;
  static IssuerServer* issuers_;
  static FetchedIssuerCertificates fetched_;
  static TrustedRoot* fetchRoot_;
  TraceCapture trace_;
  TranslationServer server_;
  CNiuTranslator translator_;
};

// The pointers are owned by the suite and freed in TearDownTestSuite.
TempFolder* NiuTranslatorTest::folder_ = nullptr;
TestCertificates NiuTranslatorTest::files_;
IssuerServer* NiuTranslatorTest::issuers_ = nullptr;
FetchedIssuerCertificates NiuTranslatorTest::fetched_;
TrustedRoot* NiuTranslatorTest::fetchRoot_ = nullptr;

TEST_F(NiuTranslatorTest, SendsASignedRequestAndReadsTheTranslation) {
  server_.Answer(200, R"({"code":0,"message":"success","sid":"x",
      "data":{"result":{"from":"cn","to":"ja","trans_result":{"dst":"こんにちは","src":"你好"}}}})");
  translator_.SetLanguages("cn", "ja");
  std::string result = "unchanged";
  ASSERT_TRUE(translator_.Translate("你好", result));
  EXPECT_EQ(result, "こんにちは");

  const std::vector<ReceivedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const ReceivedRequest& request = requests[0];
  EXPECT_EQ(request.method + " " + request.path + " " + request.version, "POST /v2/ots HTTP/1.1");
  // The six UTF-8 bytes of the input become eight Base64 characters with no padding.
  EXPECT_EQ(request.body,
            R"({"business":{"from":"cn","to":"ja"},"common":{"app_id":"7c2e91ab"},)"
            R"("data":{"text":"5L2g5aW9"}})");
  EXPECT_EQ(request.Header("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(request.Header("Accept"), "application/json,version=1.0");
  EXPECT_EQ(request.Header("Host"), "127.0.0.1");
  // Any parsed Date within five minutes of now passes, allowing for clock skew.
  EXPECT_LT(SecondsFromNow(request.Header("Date")), 300) << request.Header("Date");
  EXPECT_EQ(request.Header("Digest"), ExpectedDigest(request.body));
  EXPECT_EQ(request.Header("Authorization"), ExpectedAuthorization(request));
  const std::wstring success = L"CNiuTranslator Request successfully, message=";
  // The success line is traced at debug level and is matched by its prefix only, as the message
  // after it varies.
  EXPECT_TRUE(std::any_of(trace_.Lines().begin(), trace_.Lines().end(), [&](const auto& line) {
    return line.first == kTraceDebug && line.second.compare(0, success.size(), success) == 0;
  }));
}

// An empty input still makes a request, and an empty dst counts as a translation.
TEST_F(NiuTranslatorTest, EmptyTextSendsAnEmptyText) {
  server_.Answer(200, R"({"code":0,"data":{"result":{"trans_result":{"dst":""}}}})");
  std::string result = "unchanged";
  ASSERT_TRUE(translator_.Translate("", result));
  EXPECT_EQ(result, "");
  EXPECT_NE(server_.Requests().at(0).body.find(R"("data":{"text":""})"), std::string::npos);
}

// A code given as a string, a top-level array, a trans_result array and a numeric dst all count as
// malformed.
TEST_F(NiuTranslatorTest, BadAnswersFailWithOneLine) {
  struct Case {
    int status;
    const char* body;
    const wchar_t* line;
  };
  const Case cases[] = {
      {500, "oops", L"CNiuTranslator Request fail, status=500 message=oops"},
      {401, R"({"code":0})", L"CNiuTranslator Request fail, status=401 message={\"code\":0}"},
      {200, "not json", L"CNiuTranslator Parse json fail: not json"},
      {200, R"({"message":"x"})", L"CNiuTranslator Field [code] not found: {\"message\":\"x\"}"},
      {200, R"({"code":"0"})", L"CNiuTranslator Field [code] not found: {\"code\":\"0\"}"},
      {200, R"([0])", L"CNiuTranslator Field [code] not found: [0]"},
      {200, R"({"code":10105})", L"CNiuTranslator Translate fail. Error code=10105"},
      {200, R"({"code":0})",
       L"CNiuTranslator Fail to get data/result/translate_result/dst from {\"code\":0}"},
      {200, R"({"code":0,"data":"x"})",
       L"CNiuTranslator Fail to get data/result/translate_result/dst from {\"code\":0,\"data\":\"x\"}"},
      {200, R"({"code":0,"data":{"result":{"trans_result":[{"dst":"x"}]}}})",
       L"CNiuTranslator Fail to get data/result/translate_result/dst from "
       L"{\"code\":0,\"data\":{\"result\":{\"trans_result\":[{\"dst\":\"x\"}]}}}"},
      {200, R"({"code":0,"data":{"result":{"trans_result":{"dst":5}}}})",
       L"CNiuTranslator Fail to get data/result/translate_result/dst from "
       L"{\"code\":0,\"data\":{\"result\":{\"trans_result\":{\"dst\":5}}}}"},
  };
  // Each case replaces the server's answer and counts only the errors traced by its own call.
  for (const Case& c : cases) {
    server_.Answer(c.status, c.body);
    std::string result = "unchanged";
    const size_t before = trace_.Lines().size();
    EXPECT_FALSE(translator_.Translate("text", result)) << c.body;
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(ErrorsSince(before), 1) << c.body;
    EXPECT_TRUE(trace_.Has(kTraceError, c.line)) << c.body;
  }
}

TEST_F(NiuTranslatorTest, HostileAnswersFailWithOneLine) {
  std::vector<HostileJson> answers = HostileJsonTable();
  // 1e19 lies past the largest int64, about 9.22e18; these rows and the nesting of 2000 arrays are
  // added to the shared hostile table.
  answers.push_back({"code past int64", R"({"code":1e19})"});
  answers.push_back({"code at uint64 max", R"({"code":18446744073709551615})"});
  answers.push_back({"dst nested past the limit",
                     R"({"code":0,"data":{"result":{"trans_result":{"dst":)" + NestedArrays(2000) +
                         "}}}}"});
  for (const HostileJson& answer : answers) {
    SCOPED_TRACE(answer.what);
    server_.Answer(200, answer.text);
    std::string result = "unchanged";
    const size_t before = trace_.Lines().size();
    EXPECT_FALSE(translator_.Translate("text", result));
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(ErrorsSince(before), 1);
  }
}

// Three ways a request can hang, each of which must end at the translator's default total
// deadline.
TEST_F(NiuTranslatorTest, ATricklingHandshakeOrAnswerOrAStalledIssuerFetchEndsAtTheTotalDeadline) {
  server_.Answer(200, R"({"code":0,"data":{"result":{"trans_result":{"dst":"late"}}}})");
  server_.TrickleAnswers();
  TricklingHandshakeServer trickling;
  // Its issuer is fetched from a URL that answers only at the end of the test; OpenSSL lacks it.
  TranslationServer stalledIssuer(fetched_.stalled.serverPath, fetched_.keyPath);
  // The destructor ends the stall on every exit from the test, an ASSERT failure included, so the
  // issuer handler is not left blocked.
  const struct EndStall {
    IssuerServer* issuers;
    ~EndStall() { issuers->EndStall(); }
  } endStall{issuers_};
  CNiuTranslator translator;  // the default deadline
  translator.SetCaCertPath(files_.caPath);
  // A connection shut down at the deadline ends within the stop margin, which a loaded machine
  // may stretch by its scheduling; the issuer fetch is given up at the deadline itself, so its
  // call ends within the margin even there.
  const struct {
    const char* name;
    int port;
    std::chrono::milliseconds past_deadline;
  } cases[] = {{"answer", server_.port(), 1000ms},
               {"handshake", trickling.port(), 1000ms},
               {"issuer fetch", stalledIssuer.port(), 500ms}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = trace_.Lines().size();
    translator.SetEndpoint("127.0.0.1", c.port);
    std::string result = "unchanged";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(translator.Translate("text", result));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows each call failed at the deadline, not early.
    EXPECT_GE(elapsed, CNiuTranslator::kDefaultTimeout - 100ms);
    EXPECT_LT(elapsed, CNiuTranslator::kDefaultTimeout + c.past_deadline);
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(ErrorsSince(before), 1);
    EXPECT_EQ(trace_.Lines().back().second, L"CNiuTranslator Fail to post tranlate request");
  }
  // Five bytes are the whole record header, so the client had entered the handshake.
  EXPECT_GE(trickling.bytesSent(), 5);  // the handshake was under way

  // The next translation, whose issuer comes from the same server, goes through while the
  // stalled fetch still waits (a verdict waiting for the stalled one would fail it).
  ASSERT_TRUE(issuers_->StalledAsked());
  TranslationServer fetchedIssuer(fetched_.plain.serverPath, fetched_.keyPath);
  fetchedIssuer.Answer(200, R"({"code":0,"data":{"result":{"trans_result":{"dst":"after"}}}})");
  // translator_ knows only the test CA, which does not issue this chain, so it passes only through
  // the system's trust.
  translator_.SetEndpoint("127.0.0.1", fetchedIssuer.port());
  std::string result = "unchanged";
  EXPECT_TRUE(translator_.Translate("text", result));
  EXPECT_EQ(result, "after");
}

TEST_F(NiuTranslatorTest, AnswersLongerThanTheCapAreRefused) {
  const std::string head = R"({"code":0,"data":{"result":{"trans_result":{"dst":")";
  const std::string tail = R"("}}}})";
  // The body is exactly the given size: head, filler and tail, 51 + filler + 5 bytes.
  const auto answerOf = [&](size_t bytes) {
    return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
  };
  std::string result = "unchanged";
  // One byte over the cap of 1048576 named in the trace is refused.
  server_.Answer(200, answerOf(CNiuTranslator::kMaxAnswerBytes + 1));
  EXPECT_FALSE(translator_.Translate("text", result));
  EXPECT_EQ(result, "unchanged");
  EXPECT_TRUE(trace_.Has(kTraceError, L"CNiuTranslator Answer refused: longer than 1048576 bytes"));
  EXPECT_EQ(ErrorsSince(0), 1);

  // Exactly at the cap passes, the filler being 1048576 - 56 = 1048520 bytes.
  server_.Answer(200, answerOf(CNiuTranslator::kMaxAnswerBytes));
  EXPECT_TRUE(translator_.Translate("text", result));
  EXPECT_EQ(result.size(), CNiuTranslator::kMaxAnswerBytes - head.size() - tail.size());
}

// A held answer, an untrusted certificate and a closed port must each fail the same way.
TEST_F(NiuTranslatorTest, UnreachableSlowOrUntrustedServersFail) {
  server_.HoldAnswers();
  translator_.SetTimeout(500ms);
  std::string result = "unchanged";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(translator_.Translate("slow", result));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, 400ms);  // it failed at the deadline, not before
  EXPECT_LT(elapsed, 4s);

  CNiuTranslator untrusted;  // the system's certificates do not know the test CA
  TranslationServer untrustedServer(files_);
  untrusted.SetEndpoint("127.0.0.1", untrustedServer.port());
  EXPECT_FALSE(untrusted.Translate("text", result));
  // The handshake fails before any request is sent, so the server records none.
  EXPECT_TRUE(untrustedServer.Requests().empty());

  CNiuTranslator closed;
  closed.SetEndpoint("127.0.0.1", ClosedPort());
  closed.SetCaCertPath(files_.caPath);
  EXPECT_FALSE(closed.Translate("text", result));

  EXPECT_EQ(result, "unchanged");
  // Each of the three failures traces the post failure line once.
  EXPECT_EQ(trace_.Count(L"CNiuTranslator Fail to post tranlate request"), 3);
}

}  // namespace

namespace {

// Only a chain whose sole fault is a missing issuer reaches the trust, which receives the
// certificates as sent (here the server's alone) and the host name; the host name is still checked
// afterwards.
TEST_F(NiuTranslatorTest, AnIssuerOpenSslLacksIsLeftToTheSystemsTrustAndNothingElseIs) {
  const std::string answer = R"({"code":0,"data":{"result":{"trans_result":{"dst":"ok"}}}})";
  server_.Answer(200, answer);
  TranslationServer expired(files_.expiredCertificatePath, files_.keyPath);
  expired.Answer(200, answer);
  const CertificateChain sent{DerOf(files_.certificatePath)};
  struct Case {
    const char* what;
    const char* host;
    int port;
    bool caFile;  // OpenSSL has the issuer
    bool systemTrusts;
    bool translated;
    size_t asked;
  };
  // asked counts trust calls: an expired chain fails without one, and a CA file that holds the
  // issuer makes none, so "another host name" is asked and answers yes yet the translation fails.
  const Case cases[] = {
      {"the system trusts it", "127.0.0.1", server_.port(), false, true, true, 1},
      {"the system does not", "127.0.0.1", server_.port(), false, false, false, 1},
      {"another host name", "localhost", server_.port(), false, true, false, 1},
      {"expired as well", "127.0.0.1", expired.port(), false, true, false, 0},
      {"OpenSSL has the issuer", "127.0.0.1", server_.port(), true, false, true, 0},
  };
  // Shared with the trust, whose thread may outlive the row when its verdict comes late.
  struct Asked {
    std::mutex mutex;
    std::vector<std::pair<CertificateChain, std::string>> chains;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNiuTranslator translator;
    translator.SetEndpoint(c.host, c.port);
    translator.SetTimeout(kUnhurried);
    if (c.caFile) translator.SetCaCertPath(files_.caPath);
    // Shared ownership keeps the record alive for a trust thread that answers after its row has
    // ended.
    const auto asked = std::make_shared<Asked>();
    translator.SetSystemTrust(
        [asked, trusts = c.systemTrusts](const CertificateChain& chain, const std::string& host) {
          std::lock_guard<std::mutex> lock(asked->mutex);
          asked->chains.emplace_back(chain, host);
          return trusts;
        });
    std::string result = "unchanged";
    EXPECT_EQ(translator.Translate("text", result), c.translated);
    EXPECT_EQ(result, c.translated ? "ok" : "unchanged");
    // The lock is held while reading because a late trust thread may still append.
    std::lock_guard<std::mutex> lock(asked->mutex);
    ASSERT_EQ(asked->chains.size(), c.asked);
    if (c.asked == 0) continue;
    EXPECT_EQ(asked->chains[0].first, sent);
    EXPECT_EQ(asked->chains[0].second, c.host);
  }
}

// Windows' own chain engine and SSL policy. The test CA is none of its roots; the fetch root is
// one, and each chain's intermediate comes from its URL. (Wine's SSL policy alone passes the
// chain that ends short of a root and the last two.)
TEST_F(NiuTranslatorTest, WindowsTrustsOnlyAWholeChainForTheServer) {
  // Without the fetch root in the machine's store the trusted case could not pass, so the test
  // stops here.
  ASSERT_TRUE(fetchRoot_->trusted());
  const std::string server = DerOf(files_.certificatePath);
  const std::string ca = DerOf(files_.caPath);
  const struct {
    const char* what;
    CertificateChain chain;
    const char* host;
    bool trusted;
  } cases[] = {
      {"ends short of a root", {server}, "127.0.0.1", false},
      {"ends at an untrusted root", {server, ca}, "127.0.0.1", false},
      {"an issuer fetched on demand", {fetched_.plain.serverDer}, "127.0.0.1", true},
      {"another host name", {fetched_.plain.serverDer}, "localhost", false},
      {"an issuer for client authentication only", {fetched_.clientAuthOnly.serverDer}, "127.0.0.1", false},
      {"an issuer whose name constraints exclude the host", {fetched_.excludingHost.serverDer}, "127.0.0.1",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowsTrustsServer(c.chain, c.host), c.trusted);
  }
}

}  // namespace
