/*
 * Tests the speech recognition processor against a scripted MscTestSession that records each SDK
 * call in its journal. Each test builds the session first, then starts the processor with a
 * RecordingListener. It posts begin, audio and end through the processor's queue and waits until
 * the listener reports that the session ended or failed to begin. It then compares the listener's
 * event strings, and the journal lines picked out by prefix, with what the script should cause.
 * Scripts written as JSON make chosen SDK calls fail, stall or end speech early. TearDown stops
 * the fixture's processor.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "ISRProcessor.h"
#include "MscTestSession.h"
#include "TestEvent.h"
#include "TraceCapture.h"

namespace {

using namespace std::chrono_literals;

// Records the listener calls as "begin 1", "result <json>", "end 0" ...
class RecordingListener : public ISpeechRecogniseInterface {
 public:
  // While held, this blocks the queue thread until ReleaseBegin. A failed begin (ok 0) sets done
  // itself, because the begin-failure case expects no end event to follow it.
  void OnSessionBegin(int ok) override {
    if (hold_begin_) begin_released_.Wait();
    Add("begin " + std::to_string(ok));
    if (ok == 0) done_.Set();
  }
  // Both successful and failed ends set done, so WaitDone returns either way.
  void OnSessionEnd(int ok) override {
    Add("end " + std::to_string(ok));
    done_.Set();
  }
  void OnSessionResult(const char* json) override { Add(std::string("result ") + json); }

  // Keeps the queue thread in the next OnSessionBegin until ReleaseBegin: what is posted
  // meanwhile is queued behind the begin, ahead of anything the session's writes post.
  void HoldBegin() { hold_begin_ = true; }
  void ReleaseBegin() { begin_released_.Set(); }

  // Waits until the session ended or failed to begin.
  bool WaitDone() {
    const bool done = done_.Wait();
    // Reset so that a second WaitDone waits for the next session; without it the stalled-result
    // test's second wait would return at once.
    done_.Reset();
    return done;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

 private:
  // Listener calls come from the queue thread while the test reads Events, hence the lock.
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
  }

  std::mutex mutex_;
  std::vector<std::string> events_;
  TestEvent done_;
  // Atomic because the test thread sets it and the queue thread reads it.
  std::atomic<bool> hold_begin_{false};
  TestEvent begin_released_;
};

ORVANE::Config::ConfigPb Settings(const std::string& language, bool ptt) {
  ORVANE::Config::ConfigPb settings;
  settings.mutable_sr_config()->set_language_key(language);
  settings.mutable_sr_config()->set_accent_key("mandarin");
  settings.mutable_sr_config()->set_b_ptt(ptt);
  return settings;
}

// compare(0, size, prefix) is safe on lines shorter than the prefix; they simply do not match.
std::vector<std::string> Filter(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
  }
  return found;
}

class ISRProcessorTest : public testing::Test {
 protected:
  void TearDown() override { processor_.Stop(); }

  // Takes the SDK environment to show it is set up before the login.
  void Start(const MscTestSession&) {
    processor_.SetListener(&listener_);
    ASSERT_EQ(processor_.Start(), 1);
  }

  // Only posts the three kinds of message; the caller waits with WaitDone.
  void Speak(const std::vector<std::string>& blocks) {
    processor_.BeginSession();
    for (const std::string& block : blocks) processor_.WriteAudio(block.data(), block.size());
    processor_.EndSession(0);
  }

  TraceCapture trace_;
  RecordingListener listener_;
  CISRProcessor processor_;
};

TEST_F(ISRProcessorTest, EchoSessionDeliversEveryBlockInOrder) {
  MscTestSession sdk;
  Start(sdk);
  std::vector<std::string> blocks;
  std::string all;
  for (int i = 0; i < 40; ++i) {
    blocks.push_back(std::string(640 + i, static_cast<char>('a' + i % 26)));
    all += blocks.back();
  }
  // A null pointer or a zero size posts nothing, which is why the journal below counts exactly one
  // write per block plus one.
  processor_.WriteAudio(nullptr, 10);  // posts nothing
  processor_.WriteAudio(all.data(), 0);
  Speak(blocks);
  ASSERT_TRUE(listener_.WaitDone());

  // The echo result carries the total byte count and the CRC-32 of every byte in order. Blocks of
  // 640 to 679 bytes give 40*640 + 780 = 26380 bytes, so a lost or reordered block changes the
  // digest.
  char digest[64];
  std::snprintf(digest, sizeof digest, MSC_ECHO_DIGEST_FORMAT,
                static_cast<unsigned long>(all.size()),
                crc32(0, reinterpret_cast<const Bytef*>(all.data()), all.size()));
  const std::vector<std::string> events = listener_.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "begin 1");
  EXPECT_NE(events[1].find(digest), std::string::npos) << events[1];
  EXPECT_EQ(events[2], "end 1");

  const std::vector<std::string> writes = Filter(sdk.Journal(), "QISRAudioWrite");
  // The first block is written with status 1 and later blocks with status 2. EndSession adds a
  // final empty write with status 4.
  ASSERT_EQ(writes.size(), blocks.size() + 1);
  EXPECT_EQ(writes.front(), "QISRAudioWrite 0 status=1 bytes=640");
  EXPECT_EQ(writes[1], "QISRAudioWrite 0 status=2 bytes=641");
  EXPECT_EQ(writes.back(), "QISRAudioWrite 0 status=4 bytes=0");
  EXPECT_EQ(Filter(sdk.Journal(), "QISRSessionEnd"),
            std::vector<std::string>{"QISRSessionEnd 0 Success"});
}

TEST_F(ISRProcessorTest, EndOfSpeechEndsTheSessionOnce) {
  MscTestSession sdk(R"({"sessions": [{"partials": [{"after_bytes": 4, "result": "{\"p\":1}"}],
      "end_of_speech_after_bytes": 8, "finals": ["{\"f\":1}"]}]})");
  Start(sdk);
  // Holding the begin lets all three writes be queued before the session's own end-of-speech
  // handling can post anything.
  listener_.HoldBegin();
  processor_.BeginSession();
  processor_.WriteAudio("abcd", 4);
  processor_.WriteAudio("efgh", 4);  // end of speech: the processor ends the session itself
  processor_.WriteAudio("ijkl", 4);  // queued before the end: still written
  listener_.ReleaseBegin();
  ASSERT_TRUE(listener_.WaitDone());
  // The session already ended itself, so this end is only logged as already finished, and the
  // write after it is logged as having no valid session.
  processor_.EndSession(0);  // the microphone closes later
  processor_.WriteAudio("mnop", 4);
  processor_.Stop();  // delivers what was queued

  EXPECT_EQ(listener_.Events(),
            (std::vector<std::string>{"begin 1", R"(result {"p":1})", R"(result {"f":1})", "end 1"}));
  // "mnop" comes after the end and is refused, so these four writes are the three queued blocks
  // and one more.
  EXPECT_EQ(Filter(sdk.Journal(), "QISRAudioWrite").size(), 4u);
  EXPECT_TRUE(trace_.Has(
      kTraceInfo, L"CISRProcessor::OnQueueMessage(QID_SessionEnd) Session has already finished"));
  EXPECT_TRUE(
      trace_.Has(kTraceInfo, L"CISRProcessor::OnQueueMessage(QID_SessionData):No valid session."));
}

// One scripted SDK failure: how many blocks to write, and the journal hint and error line it
// should produce.
struct FailureCase {
  const char* name;
  const char* error;
  int blocks;
  // The begin-failure case has no hint because no session opened, so only the second session's
  // Success end appears.
  const char* hint;    // the QISRSessionEnd hint; null when no session opened
  const wchar_t* log;  // the level-3 line
  std::vector<std::string> events;
};

TEST_F(ISRProcessorTest, SdkErrorsEndTheSessionAndTheNextOneWorks) {
  const FailureCase cases[] = {
      {"begin fails", R"({"call": "QISRSessionBegin", "at": 1, "code": 801})", 1, nullptr,
       L"CISRProcessor call QISRSessionBegin failed, Error code: 801", {"begin 0"}},
      {"audio write fails", R"({"call": "QISRAudioWrite", "at": 2, "code": 802})", 3,
       "QISRAudioWrite", L"CISRProcessor call QISRAudioWrite failed. Error code: 802",
       {"begin 1", "end 0"}},
      {"partial fetch fails", R"({"call": "QISRGetResult", "at": 1, "code": 803})", 1,
       "QISRGetResult Failed", L"CISRProcessor call QISRGetResult failed. Error code: 803",
       {"begin 1", "end 0"}},
      {"last block fails", R"({"call": "QISRAudioWrite", "at": 2, "code": 804})", 1,
       "QISRAudioWrite Fail", L"CISRProcessor call QISRAudioWrite failed. Error code: 804",
       {"begin 1", "end 0"}},
      {"final fetch fails", R"({"call": "QISRGetResult", "at": 1, "code": 805})", 0,
       "QISRGetResult Fail", L"CISRProcessor call QISRGetResult failed. Error code: 805",
       {"begin 1", "end 0"}},
  };
  // Each case gets a fresh SDK script and listener, and the processor is started and stopped
  // within the loop.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first session fails as scripted, the second one completes.
    MscTestSession sdk(std::string(R"({"sessions": [{"partials": [{"after_bytes": 1,
        "result": "{}"}], "finals": ["{}"], "errors": [)") + c.error + R"(]}, {}]})");
    RecordingListener listener;
    processor_.SetListener(&listener);
    ASSERT_EQ(processor_.Start(), 1);
    processor_.BeginSession();
    for (int i = 0; i < c.blocks; ++i) processor_.WriteAudio("xy", 2);
    processor_.EndSession(0);
    ASSERT_TRUE(listener.WaitDone());
    processor_.BeginSession();
    processor_.EndSession(0);
    processor_.Stop();

    std::vector<std::string> calls;
    for (const std::string& event : listener.Events()) {
      // Result payloads vary with the script, so only begin and end events are compared.
      if (event.rfind("result", 0) != 0) calls.push_back(event);
    }
    std::vector<std::string> expected = c.events;
    expected.insert(expected.end(), {"begin 1", "end 1"});
    EXPECT_EQ(calls, expected);
    std::vector<std::string> ends = {"QISRSessionEnd 0 Success"};
    // The failed session's end comes first in the journal, ahead of the second session's Success.
    if (c.hint != nullptr) ends.insert(ends.begin(), std::string("QISRSessionEnd 0 ") + c.hint);
    EXPECT_EQ(Filter(sdk.Journal(), "QISRSessionEnd"), ends);
    EXPECT_TRUE(trace_.Has(kTraceError, c.log));
  }
}

TEST_F(ISRProcessorTest, StalledFinalResultTimesOut) {
  MscTestSession sdk(R"({"sessions": [{"never_completes": true}, {}]})");
  // The timeout is set before Start. The first session never completes, so its final fetch gives
  // up after 300 ms and ends with 0.
  processor_.SetFinalResultTimeout(300ms);
  Start(sdk);
  Speak({"abcd"});
  ASSERT_TRUE(listener_.WaitDone());
  Speak({"efgh"});  // the next session is not blocked
  ASSERT_TRUE(listener_.WaitDone());

  EXPECT_EQ(listener_.Events(), (std::vector<std::string>{"begin 1", "end 0", "begin 1", "end 1"}));
  EXPECT_EQ(Filter(sdk.Journal(), "QISRSessionEnd"),
            (std::vector<std::string>{"QISRSessionEnd 0 QISRGetResult Timeout",
                                      "QISRSessionEnd 0 Success"}));
  EXPECT_TRUE(trace_.Has(kTraceError, L"CISRProcessor Final result not complete after 300 ms"));
}

TEST_F(ISRProcessorTest, SecondBeginWhileOpenIsRefused) {
  MscTestSession sdk;
  Start(sdk);
  processor_.BeginSession();
  // The queue thread refuses this begin because the first is still open; only one "begin 1"
  // reaches the listener.
  processor_.BeginSession();
  processor_.EndSession(0);
  ASSERT_TRUE(listener_.WaitDone());
  EXPECT_EQ(Filter(listener_.Events(), "begin"), std::vector<std::string>{"begin 1"});
  EXPECT_TRUE(trace_.Has(kTraceError,
                         L"OnQueueMessage::OnQueueMessage(QID_SessionBegin) Session unfinished"));
}

TEST_F(ISRProcessorTest, StopDropsAnOpenSessionAndARestartWorks) {
  MscTestSession sdk;
  Start(sdk);
  processor_.BeginSession();
  processor_.WriteAudio("ab", 2);
  processor_.Stop();  // runs what was queued, then logs out without ending the session
  EXPECT_EQ(listener_.Events(), std::vector<std::string>{"begin 1"});
  // The last journal line is the logout, with no QISRSessionEnd, because Stop drops the open
  // session rather than ending it.
  EXPECT_EQ(sdk.Journal().back(), "MSPLogout 0");

  // The same processor starts again after Stop and runs a whole session.
  ASSERT_EQ(processor_.Start(), 1);
  Speak({"cd"});
  ASSERT_TRUE(listener_.WaitDone());
  EXPECT_EQ(Filter(listener_.Events(), "end"), std::vector<std::string>{"end 1"});
}

TEST_F(ISRProcessorTest, ConfigureFormatsBoundedSessionParameters) {
  const std::string configured =
      "sub = iat, domain = iat, language = en_us, accent = mandarin, sample_rate = 16000, "
      "result_type = json, result_encoding = UTF-8, ptt = 0, vad_enable = true, "
      "vad_bos = 5000, vad_eos = 2000, dwa = wpgs";
  const std::string initial =
      "sub = iat, domain = iat, language = zh_cn, accent = mandarin, sample_rate = 16000, "
      "result_type = plain, result_encoding = UTF-8";
  struct Case {
    const char* name;
    std::vector<ORVANE::Config::ConfigPb> settings;
    int result;  // of the last Configure
    std::string parameters;
  };
  const Case cases[] = {
      {"settings", {Settings("en_us", false)}, 1, configured},
      {"no sr_config keeps the initial text", {ORVANE::Config::ConfigPb()}, 0, initial},
      {"too long for the buffer keeps the last text",
       {Settings("en_us", false), Settings(std::string(900, 'x'), true)}, 0, configured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MscTestSession sdk;
    // A local processor, not the fixture's, so every case starts from the initial parameter text.
    CISRProcessor processor;
    int result = -1;
    // Only the last Configure's result is checked. In the third case the first call succeeds and
    // the second, with a 900-character language, fails and leaves the first text in place.
    for (const auto& settings : c.settings) result = processor.Configure(settings);
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(processor.Start(), 1);
    processor.BeginSession();
    processor.Stop();
    // The text passed to QISRSessionBegin shows which parameters the processor holds when the
    // session begins.
    EXPECT_EQ(Filter(sdk.Journal(), "QISRSessionBegin"),
              std::vector<std::string>{"QISRSessionBegin 0 " + c.parameters});
  }
  EXPECT_TRUE(trace_.Has(kTraceError, L"CISRProcessor Configure fail"));
  EXPECT_TRUE(trace_.Has(kTraceInfo,
                         L"CISRProcessor Configure successfully:" +
                             std::wstring(configured.begin(), configured.end())));
}

TEST_F(ISRProcessorTest, StartLogsInOnceAndReportsLoginFailure) {
  {
    MscTestSession sdk;
    Start(sdk);
    // A second Start while running returns 0 and logs it, without logging in again.
    EXPECT_EQ(processor_.Start(), 0);
    EXPECT_TRUE(trace_.Has(kTraceError, L"CISRProcessor is already running"));
    EXPECT_TRUE(trace_.Has(kTraceInfo, L"MSPLogin OK.."));
    processor_.Stop();
  }
  // The first block's SDK session is gone by here; this one refuses the login.
  MscTestSession sdk(R"({"login_error": 10407})");
  EXPECT_EQ(processor_.Start(), 0);
  EXPECT_TRUE(trace_.Has(kTraceError, L"MSPLogin failed, Error code: 10407."));
  // A failed login still leaves the processor running, so this Start is refused as well.
  EXPECT_EQ(processor_.Start(), 0);  // running, though not logged in
  EXPECT_TRUE(trace_.Has(kTraceInfo, L"MSPLogout .."));
}

}  // namespace
