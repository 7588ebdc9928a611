// The translation service on 127.0.0.1 for tests: an HTTPS server with a test certificate
// that records each request and gives the set answer, at once, late, or one byte a second.
#pragma once

#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NiuTranslator.h"
#include "TestCertificates.h"
#include "TestEvent.h"

// Serves on a free port of 127.0.0.1 from the thread, once it listens; returns the port.
inline int ServeOnLoopback(httplib::Server& server, std::thread& thread) {
  const int port = server.bind_to_any_port("127.0.0.1");
  thread = std::thread([&server] { server.listen_after_bind(); });
  // Until it listens, stopping it does nothing and the thread would never end.
  for (int waited = 0; waited < 10000 && !server.is_running(); waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return port;
}

inline void StopServing(httplib::Server& server, std::thread& thread) {
  server.stop();
  thread.join();
}

struct ReceivedRequest {
  std::string method, path, version, body;
  httplib::Headers headers;
  std::string Header(const char* name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
};

class TranslationServer {
 public:
  explicit TranslationServer(const TestCertificates& files)
      : TranslationServer(files.certificatePath, files.keyPath) {}
  TranslationServer(const std::string& certificatePath, const std::string& keyPath)
      : server_(certificatePath.c_str(), keyPath.c_str()) {
    server_.Post(CNiuTranslator::kPath, [this](const httplib::Request& request,
                                               httplib::Response& response) {
      std::unique_lock<std::mutex> lock(mutex_);
      requests_.push_back({request.method, request.path, request.version, request.body,
                           request.headers});
      response.status = status_;
      if (trickle_) {
        response.set_content_provider(
            answer_.size(), "application/json",
            [this, answer = answer_](size_t offset, size_t, httplib::DataSink& sink) {
              return !release_.Wait(1000) && sink.write(answer.data() + offset, 1);
            });
      } else {
        response.set_content(answer_, "application/json");
      }
      lock.unlock();
      if (hold_) release_.Wait(10000);
    });
    port_ = ServeOnLoopback(server_, thread_);
  }
  ~TranslationServer() {
    release_.Set();
    StopServing(server_, thread_);
  }

  void Answer(int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    answer_ = body;
  }
  // Answers only when the server ends, or after ten seconds.
  void HoldAnswers() { hold_ = true; }
  // Sends each answer's body one byte a second.
  void TrickleAnswers() { trickle_ = true; }
  std::vector<ReceivedRequest> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  int port() const { return port_; }

 private:
  httplib::SSLServer server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
  int status_ = 200;
  std::string answer_;
  std::atomic<bool> hold_{false};
  std::atomic<bool> trickle_{false};
  TestEvent release_;
  int port_ = 0;
};
