// One class or event attribute list being applied to a control, on the UI thread. A list is
// refused when it is met again inside itself (a class naming itself, directly or through
// others), when lists nest deeper than kMaxDepth (a long chain of classes would overflow the
// stack), or when it would take its control past kMaxCharacters of lists within one outermost
// application, build or event (classes that each name the next twice double at every level;
// one long class can be named many times); from then on that control's lists are all refused.
// An application is outermost when no list is being applied and no AttributeListBatch is open;
// a window build or an event keeps one SharedListBudget over all its batches. The first refusal
// of each kind within one writes one log line.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace ui {

class Control;

class AttributeListScope {
 public:
  static constexpr size_t kMaxDepth = 32;
  // The longest class of an ordinary skin is about 500 characters and a control names one or
  // two: this is over sixty times that, and a control's worst case still takes milliseconds.
  static constexpr size_t kMaxCharacters = size_t{1} << 16;

  // `what` names the list in the log: `class "name"` or `attributes "list"`; `characters` is
  // the list's length.
  AttributeListScope(const Control* target, const std::wstring& what, size_t characters);
  ~AttributeListScope();
  AttributeListScope(const AttributeListScope&) = delete;
  AttributeListScope& operator=(const AttributeListScope&) = delete;

  bool Entered() const { return entered_; }

 private:
  bool entered_ = false;
};

// What the lists applied in one window build, or by the skin's handlers of one event at every
// level it bubbles through, may cost over all their controls: many controls, or many receivers,
// each within its own budget, would otherwise take minutes. Each control's part and the log
// lines written are kept here too, so one build or event logs each kind of refusal once.
struct SharedListBudget {
  // The default skin's window applies some 6,000 characters of lists; this is a thousand
  // times that.
  static constexpr size_t kMaxCharacters = size_t{1} << 23;
  // What a skin handler's lookup of its receiver costs, in characters of a list (a long value
  // takes about 1 ns a character, a lookup 250-700 ns): a build pays it for each handler it
  // makes, an event for each handler it runs.
  static constexpr size_t kLookupUnits = 1024;
  // What each control visited by a search for a relative receiver costs (15-30 ns).
  static constexpr size_t kVisitUnits = 32;
  size_t spent = 0;  // characters of lists, and lookups and searches for receivers
  std::unordered_map<const Control*, size_t> characters;  // each control's part
  unsigned logged = 0;  // one bit per kind of refusal whose line is written
};

// Charges a step that is no list, such as a search for a receiver, to the shared budget in
// force; false once that budget is spent (the first time with the log line, naming `what`).
// Without a shared budget every step is taken.
bool ChargeSharedListBudget(size_t units, const std::wstring& what);

// While one is open, the lists applied join one outermost application and share its budget:
// every class a control's class attribute names, or everything a skin element's attributes
// apply. Opened with a shared budget, its lists also count against it, unless an open batch
// has one already.
class AttributeListBatch {
 public:
  explicit AttributeListBatch(SharedListBudget* shared = nullptr);
  ~AttributeListBatch();
  AttributeListBatch(const AttributeListBatch&) = delete;
  AttributeListBatch& operator=(const AttributeListBatch&) = delete;

 private:
  bool holds_shared_ = false;  // the shared budget in force is this batch's
};

}  // namespace ui
