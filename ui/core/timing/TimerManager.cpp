/*
 * Runs all the timers that share one manager on one thread through a hidden message-only window.
 * AddTimer converts the interval to performance-counter ticks, pushes the task onto a min-heap
 * ordered by due time and starts the periodic timer at the fast period. Each tick posts
 * kTimerMessage, whose window procedure calls Poll. Poll runs the due tasks, drops those whose
 * owner has expired and requeues the repeating ones, then re-arms the periodic timer for the next
 * due task or stops it once the heap is empty. GetInstance returns a test's replacement whenever
 * one is set.
 */
#include "timing/TimerManager.h"

#include <mmsystem.h>

#include <algorithm>

namespace ui {
namespace {

constexpr wchar_t kWindowClass[] = L"UI_ANIMATION_TIMERMANAGER_H_";
// Period cap when the timer device cannot be asked; a far timer is then reached in steps.
constexpr UINT kFallbackMax = 1000;
// A test's manager in place of the process's own (ReplaceInstance).
TimerManager* replacement = nullptr;

// This runs on the multimedia timer's own thread; posting the message, rather than calling Poll,
// keeps the tasks on the thread that owns the message window.
void CALLBACK OnMultimediaTimer(UINT, UINT, DWORD_PTR window, DWORD_PTR, DWORD_PTR) {
  PostMessageW(reinterpret_cast<HWND>(window), TimerManager::kTimerMessage, 0, 0);
}

class SystemTimerPlatform : public TimerPlatform {
 public:
  int64_t Frequency() override {
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
  }
  int64_t Now() override {
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  // When the device caps cannot be read, the cap is 1000 ms; the constructor still raises whatever
  // comes back to at least kFastPeriod.
  UINT MaxPeriod() override {
    TIMECAPS caps = {};
    return timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR ? caps.wPeriodMax : kFallbackMax;
  }
  // Uses a resolution of 1 ms; a result of 0 is the failure that Restart checks for.
  UINT StartPeriodic(UINT period_ms, HWND window) override {
    return timeSetEvent(period_ms, 1, OnMultimediaTimer, reinterpret_cast<DWORD_PTR>(window),
                        TIME_PERIODIC);
  }
  void Stop(UINT id) override { timeKillEvent(id); }
};

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == TimerManager::kTimerMessage) {
    // GWLP_USERDATA holds the manager that CreateMessageWindow stored; a tick that finds none is
    // swallowed without a poll.
    if (auto* manager = reinterpret_cast<TimerManager*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
      manager->Poll();
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateMessageWindow(TimerManager* manager) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = TimerWindowProc;
  window_class.hInstance = module;
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // fails harmlessly when already registered
  // HWND_MESSAGE makes a window that is never shown and only receives messages, on the thread that
  // created it.
  HWND window = CreateWindowExW(0, kWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                module, nullptr);
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(manager));
  return window;
}

}  // namespace

// The replacement is checked on every call, so ReplaceInstance takes effect at once; the process's
// own manager is built the first time a call finds no replacement.
TimerManager* TimerManager::GetInstance() {
  if (replacement) return replacement;
  static TimerManager instance(SystemPlatform());
  return &instance;
}

void TimerManager::ReplaceInstance(TimerManager* manager) { replacement = manager; }

std::unique_ptr<TimerPlatform> TimerManager::SystemPlatform() {
  return std::make_unique<SystemTimerPlatform>();
}

// platform_ is declared before frequency_ and max_period_, so it is already set when their
// initialisers call it.
TimerManager::TimerManager(std::unique_ptr<TimerPlatform> platform)
    : platform_(std::move(platform)),
      frequency_(platform_->Frequency()),
      max_period_(std::max(platform_->MaxPeriod(), kFastPeriod)) {
  window_ = CreateMessageWindow(this);
}

TimerManager::~TimerManager() {
  StopPeriodic();
  if (window_) DestroyWindow(window_);
}

bool TimerManager::AddTimer(const std::weak_ptr<base::WeakFlag>& owner,
                            const std::function<void()>& callback, int interval_ms, int repeat) {
  // Converts milliseconds to counter ticks; multiplying before dividing keeps precision. With a
  // 10,000,000 Hz counter, 50 ms gives 50 * 10,000,000 / 1000 = 500,000 ticks.
  const int64_t interval = interval_ms * frequency_ / 1000;
  timers_.push(TimerTask{callback, interval, repeat, platform_->Now() + interval, owner});
  // A new task may fall due before the current slow period ends, so the timer returns to the fast
  // period unless it is already running fast; the result is always true.
  if (timer_id_ == 0 || !fast_mode_) Restart(kFastPeriod);
  return true;
}

void TimerManager::Poll() {
  const int64_t now = platform_->Now();
  while (!timers_.empty()) {
    const int64_t remaining = timers_.top().due - now;
    if (remaining > 0) {
      Rearm(remaining);
      return;
    }
    // The task is copied before pop, which destroys the top element.
    TimerTask task = timers_.top();
    timers_.pop();
    if (task.owner.expired()) continue;
    task.callback();
    // repeat 0 or 1 (or any negative value other than -1) ends the task here. With repeat 3, the
    // task runs and drops to 2, runs and drops to 1, then runs a third time and is dropped.
    if (task.repeat != -1 && task.repeat < 2) continue;
    if (task.repeat >= 2) --task.repeat;
    // Never due again within this pass, so a zero interval cannot hold the loop.
    task.due = now + std::max<int64_t>(task.interval, 1);
    timers_.push(std::move(task));
  }
  StopPeriodic();
}

void TimerManager::Rearm(int64_t remaining) {
  // With less than a second left, the timer stays on the fast tick. Otherwise one period covers
  // the whole wait plus 2 ms: 2.5 s left gives 2502 ms. A longer wait is capped at max_period_ and
  // covered by several ticks, each Poll re-arming.
  if (remaining < frequency_) {
    if (!fast_mode_ || timer_id_ == 0) Restart(kFastPeriod);
    return;
  }
  const double period_ms = remaining * 1000.0 / frequency_ + 2;
  Restart(period_ms < max_period_ ? static_cast<UINT>(period_ms) : max_period_);
}

void TimerManager::Restart(UINT period_ms) {
  // The old timer is stopped first, so at most one periodic timer posts ticks.
  if (timer_id_) platform_->Stop(timer_id_);
  timer_id_ = platform_->StartPeriodic(period_ms, window_);
  if (timer_id_ == 0 && period_ms != kFastPeriod) {
    period_ms = kFastPeriod;
    timer_id_ = platform_->StartPeriodic(period_ms, window_);
  }
  // If even the fast period fails, timer_id_ stays 0, and the next AddTimer or short Rearm tries
  // again.
  fast_mode_ = period_ms == kFastPeriod;
}

void TimerManager::StopPeriodic() {
  if (timer_id_) platform_->Stop(timer_id_);
  timer_id_ = 0;
}

}  // namespace ui
