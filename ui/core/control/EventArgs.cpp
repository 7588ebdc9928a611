/*
 * Maps the skin's event names to event numbers and runs the handler lists kept for each number.
 * AttachHandler appends shared callables to an EventMap. RunHandlerLists runs the event's own list
 * and then the "all" list, and after each handler it checks whether the owner still exists.
 * EventListBudget keeps one process-wide stack of open budgets keyed by the EventArgs address, so
 * the same event bubbling through nested entries shares the outermost budget, and
 * RunSkinHandlerLists charges its run to that budget. Budgets must be destroyed in the reverse
 * order of their creation.
 */
#include "control/EventArgs.h"

#include <algorithm>
#include <utility>

namespace ui {

EventType EventNameToType(const std::wstring& name) {
  // Built once; lookup is exact and case-sensitive, so "KeyDown" gives kEventNone.
  static const std::map<std::wstring, EventType> kNames = {
      {L"all", kEventAll},
      {L"keydown", kEventKeyDown},
      {L"keyup", kEventKeyUp},
      {L"char", kEventChar},
      {L"syskey", kEventSystemKey},
      {L"mousemove", kEventMouseMove},
      {L"mouseenter", kEventMouseEnter},
      {L"mouseleave", kEventMouseLeave},
      {L"mousehover", kEventMouseHover},
      {L"buttondown", kEventMouseButtonDown},
      {L"buttonup", kEventMouseButtonUp},
      {L"rbuttondown", kEventMouseRightButtonDown},
      {L"doubleclick", kEventMouseDoubleClick},
      {L"menu", kEventMouseMenu},
      {L"scrollwheel", kEventMouseScrollWheel},
      {L"setfocus", kEventSetFocus},
      {L"killfocus", kEventKillFocus},
      {L"windowclose", kEventWindowClose},
      {L"setcursor", kEventSetCursor},
      {L"select", kEventSelect},
      {L"unselect", kEventUnSelect},
      {L"return", kEventReturn},
      {L"tab", kEventTab},
      {L"scrollchange", kEventScrollChange},
      {L"valuechange", kEventValueChange},
  };
  auto found = kNames.find(name);
  return found == kNames.end() ? kEventNone : found->second;
}

void AttachHandler(EventMap& map, int type, const EventCallback& handler) {
  // operator[] creates the type's list on first use, and a callable attached twice runs twice.
  if (handler) map[type].push_back(std::make_shared<const EventCallback>(handler));
}

namespace {

// One list; the first false ends it. Handlers attached meanwhile wait for the next event. The
// one running is held: it may destroy the list's owner.
bool RunList(const EventHandlerList& list, EventArgs* args, const std::function<bool()>& alive) {
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<const EventCallback> handler = list[i];
    if (!(*handler)(args)) return false;
    // A handler that destroys the owner ends the list with false, even though it answered true.
    if (!alive()) return false;
  }
  return true;
}

}  // namespace

bool RunHandlerLists(const EventMap& map, EventArgs* args, bool& result,
                     const std::function<bool()>& alive) {
  bool ran = false;
  bool outcome = true;
  for (int type : {args->Type, static_cast<int>(kEventAll)}) {
    auto found = map.find(type);
    if (found == map.end()) continue;
    ran = true;
    // A false from the exact type's list stays false: the "all" list cannot undo it.
    outcome = RunList(found->second, args, alive) && outcome;
    // Once the owner is gone, `result` is left untouched.
    if (!alive()) return false;
  }
  // If neither list exists, `result` keeps the caller's value.
  if (ran) result = outcome;
  return true;
}

namespace {

// The events whose budgets are open, innermost last.
std::vector<std::pair<const EventArgs*, SharedListBudget*>>& OpenEventBudgets() {
  static std::vector<std::pair<const EventArgs*, SharedListBudget*>> open;
  return open;
}

}  // namespace

EventListBudget::EventListBudget(const EventArgs& args) {
  auto& open = OpenEventBudgets();
  // The search starts at the innermost entry; on a match this object joins that budget and pushes
  // nothing, so the destructor pops only what this object pushed.
  auto found = std::find_if(open.rbegin(), open.rend(),
                            [&args](const auto& entry) { return entry.first == &args; });
  if (found != open.rend()) {
    budget_ = found->second;
    return;
  }
  open.emplace_back(&args, &own_);
}

EventListBudget::~EventListBudget() {
  if (budget_ == &own_) OpenEventBudgets().pop_back();
}

bool RunSkinHandlerLists(const EventMap& map, EventArgs* args, bool& result,
                         const std::function<bool()>& alive, const EventListBudget& budget) {
  const AttributeListBatch batch(budget.Get());
  return RunHandlerLists(map, args, result, alive);
}

}  // namespace ui
