// A timer platform whose clock the test moves (microsecond ticks) and whose periodic timer
// ticks when the test says: each tick posts the manager's message to the window the manager
// gave it and runs it. Periods above `accepted_max` are refused, as Wine refuses periods above
// the device's maximum.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "timing/TimerManager.h"

namespace ui {

class FakeTimerPlatform : public TimerPlatform {
 public:
  int64_t Frequency() override { return 1000000; }
  int64_t Now() override { return now; }
  UINT MaxPeriod() override { return max_period; }
  UINT StartPeriodic(UINT period_ms, HWND target) override {
    if (period_ms > accepted_max) return 0;
    periods.push_back(period_ms);
    running = true;
    window = target;
    return ++last_id;
  }
  void Stop(UINT) override { running = false; }

  void AdvanceMs(double ms) { now += static_cast<int64_t>(ms * 1000); }
  // One tick of the periodic timer, delivered as the system delivers it; none while stopped.
  void Fire() {
    if (!running) return;
    PostMessageW(window, TimerManager::kTimerMessage, 0, 0);
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // Moves the clock by `ms` and ticks once.
  void Tick(double ms) {
    AdvanceMs(ms);
    Fire();
  }

  int64_t now = 5000000;
  UINT max_period = 65535;
  UINT accepted_max = 65535;
  std::vector<UINT> periods;
  bool running = false;
  HWND window = nullptr;
  UINT last_id = 0;
};

// A manager on a fake platform in place of the process's own while it lives, for controls
// that reach their timers through TimerManager::GetInstance().
class FakeProcessTimers {
 public:
  FakeProcessTimers() {
    auto platform = std::make_unique<FakeTimerPlatform>();
    fake = platform.get();
    manager = std::make_unique<TimerManager>(std::move(platform));
    TimerManager::ReplaceInstance(manager.get());
  }
  ~FakeProcessTimers() { TimerManager::ReplaceInstance(nullptr); }
  FakeProcessTimers(const FakeProcessTimers&) = delete;
  FakeProcessTimers& operator=(const FakeProcessTimers&) = delete;

  FakeTimerPlatform* fake;
  std::unique_ptr<TimerManager> manager;
};

}  // namespace ui
