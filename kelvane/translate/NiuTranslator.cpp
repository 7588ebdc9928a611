/*
 * Translates text through one signed HTTPS POST to the cloud translation service and reads the
 * translation out of the JSON answer. Translate fixes one deadline, builds a fresh SSL client with
 * the configured trust, and hands SignedRequest's request to SendBeforeDeadline. SignedRequest
 * takes its body from RequestBody and signs the date, request line and body digest with the API
 * secret. The answer is checked for size, then arrival, then status before ReadTranslation parses
 * it. The setters only store fields, so a change takes effect on the next Translate.
 */
#include "NiuTranslator.h"

#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>
#include <json/json.h>

#include <ctime>
#include <memory>
#include <utility>

#include "Base64.h"
#include "DeadlineExchange.h"
#include "JsonText.h"
#include "RequestSigning.h"
#include "TraceMessage.h"
#include "UnknownRootDeferral.h"
#include "tessik/TessikService.h"

namespace {

// Formats the current UTC time in the HTTP Date header form; the same string has to appear in the
// header and in the signature.
std::string HttpDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_s(&utc, &now);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

std::wstring Wide(const std::string& text) { return CTessikService::StringToWString(text); }

// The member at the end of the path of object keys; null when a step is missing or no object.
const Json::Value& Find(const Json::Value& root, std::initializer_list<const char*> path) {
  // One static null value is returned by reference for every miss, so callers test the type
  // instead of handling an error. A found member is a reference into root and is valid only while
  // root lives.
  static const Json::Value missing;
  const Json::Value* value = &root;
  for (const char* key : path) {
    // Checking isObject first also stops the walk at arrays and scalars: in {"data":{"result":5}}
    // the path data/result/trans_result stops at 5 and returns null.
    if (!value->isObject() || !value->isMember(key)) return missing;
    value = &(*value)[key];
  }
  return *value;
}

}  // namespace

// Languages start as cn to en until SetLanguages replaces them; host, port, trust and time-out
// take their defaults from the header.
CNiuTranslator::CNiuTranslator()
    : appId_("7c2e91ab"),
      apiKey_("4fb30b3da8fd7563e78267cb25132fd8"),
      apiSecret_("e9a34239942e2aff40933a1a3d5b32aa"),
      from_("cn"),
      to_("en") {}

void CNiuTranslator::SetLanguages(const std::string& from, const std::string& to) {
  from_ = from;
  to_ = to;
}

void CNiuTranslator::SetEndpoint(const std::string& host, int port) {
  host_ = host;
  port_ = port;
}

void CNiuTranslator::SetCaCertPath(const std::string& path) { caCertPath_ = path; }

void CNiuTranslator::SetSystemTrust(ServerTrust trust) { systemTrust_ = std::move(trust); }

void CNiuTranslator::SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

bool CNiuTranslator::Translate(const std::string& text, std::string& result) {
  // The deadline is taken once, before connecting, and bounds the name lookup, the handshake, the
  // deferred trust check and the transfer together; the per-phase timeouts below each get the
  // whole timeout_.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  // A new client is made for each call and is moved into SendBeforeDeadline, so it is not touched
  // after that.
  auto client = std::make_unique<httplib::SSLClient>(host_, port_);
  client->enable_server_certificate_verification(true);
  // With no CA path set, the client's default certificate store is used; verification stays on
  // either way.
  if (!caCertPath_.empty()) client->set_ca_cert_path(caCertPath_.c_str());
  // Installs, on this client's SSL context, a verifier that asks systemTrust_ about chains lacking
  // only an issuer, bounded by the same deadline.
  DeferUnknownRoots(client->ssl_context(), host_, systemTrust_, deadline);
  client->set_connection_timeout(timeout_);
  client->set_read_timeout(timeout_);
  client->set_write_timeout(timeout_);

  const ExchangeResult answer = SendBeforeDeadline(
      std::move(client), SignedRequest(text), kMaxAnswerBytes, deadline);
  // Size is checked before arrival, so a refused oversized answer is traced as that and not as a
  // failed post.
  if (answer.tooLarge) {
    TraceMessage(kTraceError, L"CNiuTranslator Answer refused: longer than %d bytes",
                 static_cast<int>(kMaxAnswerBytes));
    return false;
  }
  if (!answer.answered) {
    TraceMessage(kTraceError, L"CNiuTranslator Fail to post tranlate request");
    return false;
  }
  if (answer.status != 200) {
    TraceMessage(kTraceError, L"CNiuTranslator Request fail, status=%d message=%s",
                 answer.status, Wide(answer.body).c_str());
    return false;
  }
  TraceMessage(kTraceDebug, L"CNiuTranslator Request successfully, message=%s",
               Wide(answer.body).c_str());
  // result is written only when ReadTranslation succeeds; every earlier failure leaves it
  // untouched.
  return ReadTranslation(answer.body, result);
}

httplib::Request CNiuTranslator::SignedRequest(const std::string& text) const {
  // Taken once because the Date header and the signed text must carry the same string.
  const std::string date = HttpDate();
  httplib::Request request;
  request.method = "POST";
  request.path = kPath;
  request.body = RequestBody(text);
  // The digest covers the body exactly as set above; any change to request.body after this point
  // would no longer match the Digest header.
  const std::string digest = BodyDigest(request.body);
  // Rebuilt from kPath and the POST method, so it must stay in step with request.method and
  // request.path.
  const std::string requestLine = std::string("POST ") + kPath + " HTTP/1.1";
  // Signs host, date, request line and digest with apiSecret_; AuthorizationHeader then pairs
  // apiKey_ with the signature.
  const std::string signature =
      HmacSha256Base64(apiSecret_, SignatureOrigin(host_, date, requestLine, digest));
  request.headers = {
      {"Accept", "application/json,version=1.0"},
      {"Host", host_},
      {"Date", date},
      {"Digest", digest},
      {"Authorization", AuthorizationHeader(apiKey_, signature)},
      {"Content-Type", "application/json;charset=utf-8"},
  };
  return request;
}

std::string CNiuTranslator::RequestBody(const std::string& text) const {
  Json::Value request;
  request["common"]["app_id"] = appId_;
  request["business"]["from"] = from_;
  request["business"]["to"] = to_;
  // The service receives the text's bytes Base64-encoded, not as a raw JSON string.
  request["data"]["text"] = Base64Encode(text);
  Json::StreamWriterBuilder writer;
  // Empty indentation gives one-line JSON, and these exact bytes are what BodyDigest hashes.
  writer["indentation"] = "";
  return Json::writeString(writer, request);
}

bool CNiuTranslator::ReadTranslation(const std::string& body, std::string& result) {
  Json::Value answer;
  if (!ParseJson(body, answer)) {
    TraceMessage(kTraceError, L"CNiuTranslator Parse json fail: %s", Wide(body).c_str());
    return false;
  }
  // code must be a JSON integer: a missing code or the string "0" is refused.
  const Json::Value& code = Find(answer, {"code"});
  if (!code.isInt()) {
    TraceMessage(kTraceError, L"CNiuTranslator Field [code] not found: %s", Wide(body).c_str());
    return false;
  }
  // Any nonzero code is a service error, even though the HTTP status was 200.
  if (code.asInt() != 0) {
    TraceMessage(kTraceError, L"CNiuTranslator Translate fail. Error code=%d", code.asInt());
    return false;
  }
  // For {"code":0,"data":{"result":{"trans_result":{"dst":"Hello"}}}} this finds "Hello"; a
  // missing step or a non-string dst fails.
  const Json::Value& dst = Find(answer, {"data", "result", "trans_result", "dst"});
  if (!dst.isString()) {
    TraceMessage(kTraceError, L"CNiuTranslator Fail to get data/result/translate_result/dst from %s",
                 Wide(body).c_str());
    return false;
  }
  result = dst.asString();
  return true;
}
