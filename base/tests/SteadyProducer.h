#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "base/MessageLoopProxy.h"

// Keeps a loop busy from another thread until destroyed: about every millisecond it tops the
// loop's queue up to 200 of its tasks, each busy for the given time. The backlog stays
// bounded, so a loop that runs 200 tasks within a top-up's interval goes idle between top-ups
// and one that does not always has work queued. With kOnceRun it tops up only once all of its
// earlier tasks have run, and after a pause as long as the loop took for 20 of them (1 ms at
// least): the loop outpaces it whatever the loop's or the machine's speed, its queue running
// dry for several of its turns between top-ups.
class SteadyProducer {
 public:
  enum class Refill { kEveryMillisecond, kOnceRun };

  explicit SteadyProducer(std::shared_ptr<base::MessageLoopProxy> proxy,
                          std::chrono::microseconds task_time = std::chrono::microseconds(0),
                          Refill refill = Refill::kEveryMillisecond)
      : thread_([this, proxy = std::move(proxy), task_time, refill] {
          const auto post = [&] {
            ++*queued_;
            proxy->PostTask([queued = queued_, task_time] {
              const auto until = std::chrono::steady_clock::now() + task_time;
              while (std::chrono::steady_clock::now() < until) {
              }
              --*queued;
            });
          };
          auto batch_posted = std::chrono::steady_clock::now();
          while (!stop_) {
            if (refill == Refill::kEveryMillisecond) {
              if (*queued_ < kBacklog) ++top_ups_;
              while (*queued_ < kBacklog) post();
            } else if (*queued_ == 0) {
              const auto pause = (std::chrono::steady_clock::now() - batch_posted) * kTurnsOfPause / kBacklog;
              for (const auto until = std::chrono::steady_clock::now() + pause;
                   !stop_ && std::chrono::steady_clock::now() < until;) {
                Sleep(1);
              }
              ++top_ups_;
              batch_posted = std::chrono::steady_clock::now();
              for (int i = 0; i < kBacklog; ++i) post();
            }
            Sleep(1);
          }
        }) {}
  ~SteadyProducer() {
    stop_ = true;
    thread_.join();
  }
  SteadyProducer(const SteadyProducer&) = delete;
  SteadyProducer& operator=(const SteadyProducer&) = delete;

  // Tasks posted and not yet run. Read on the loop's thread between tasks, it bounds the
  // number of this producer's tasks queued ahead of a task posted there.
  int queued() const { return *queued_; }
  // Times the queue was topped up: the loop's progress, whatever its speed.
  int top_ups() const { return top_ups_; }

 private:
  static constexpr int kBacklog = 200;
  static constexpr int kTurnsOfPause = 20;

  std::atomic<bool> stop_{false};
  std::atomic<int> top_ups_{0};
  std::shared_ptr<std::atomic<int>> queued_ = std::make_shared<std::atomic<int>>(0);
  std::thread thread_;
};
