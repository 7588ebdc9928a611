#include "control/AttributeListScope.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "system/SkinLog.h"

namespace ui {
namespace {

enum Refusal { kLoop, kDepth, kBudget, kRefusals };

// The lists being applied, innermost last, the batches open, and what the outermost
// application has cost each control so far.
struct Applying {
  std::vector<std::pair<const Control*, std::wstring>> stack;
  size_t batches = 0;
  SharedListBudget* shared = nullptr;  // a build's or an event's, while one applies
  std::unordered_map<const Control*, size_t> characters;
  bool logged[kRefusals] = {};
};

Applying& Current() {
  static Applying applying;
  return applying;
}

// The state, fresh when nothing is being applied: a new outermost application starts.
Applying& Begin() {
  Applying& applying = Current();
  if (applying.stack.empty() && applying.batches == 0) applying = Applying();
  return applying;
}

void Refuse(Refusal refusal, const std::wstring& what) {
  Applying& applying = Current();
  if (applying.logged[refusal]) return;
  applying.logged[refusal] = true;
  switch (refusal) {
    case kLoop:
      LogSkinProblem(what + L" leads back to itself while it is applied; ignored");
      break;
    case kDepth:
      LogSkinProblem(what + L" would nest more than " +
                     std::to_wstring(AttributeListScope::kMaxDepth) + L" lists deep; ignored");
      break;
    default:
      LogSkinProblem(what + L" and further lists ignored: one control would take more than " +
                     std::to_wstring(AttributeListScope::kMaxCharacters) +
                     L" characters of lists at once");
      break;
  }
}

}  // namespace

AttributeListScope::AttributeListScope(const Control* target, const std::wstring& what,
                                       size_t characters) {
  Applying& applying = Begin();
  auto entry = std::make_pair(target, what);
  if (std::find(applying.stack.begin(), applying.stack.end(), entry) != applying.stack.end()) {
    Refuse(kLoop, what);
    return;
  }
  if (applying.stack.size() >= kMaxDepth) {
    Refuse(kDepth, what);
    return;
  }
  size_t& spent = applying.characters[target];
  if (characters > kMaxCharacters - spent) {
    spent = kMaxCharacters;  // spent: the control's later lists are refused too
    Refuse(kBudget, what);
    return;
  }
  SharedListBudget* shared = applying.shared;
  if (shared && characters > SharedListBudget::kMaxCharacters - shared->spent) {
    shared->spent = SharedListBudget::kMaxCharacters;  // its later lists are refused too
    if (!shared->logged) {
      shared->logged = true;
      LogSkinProblem(what + L" and further lists ignored: one build or event would take more than " +
                     std::to_wstring(SharedListBudget::kMaxCharacters) + L" characters of lists");
    }
    return;
  }
  if (shared) shared->spent += characters;
  spent += characters;
  applying.stack.push_back(std::move(entry));
  entered_ = true;
}

AttributeListScope::~AttributeListScope() {
  if (entered_) Current().stack.pop_back();
}

AttributeListBatch::AttributeListBatch(SharedListBudget* shared) {
  Applying& applying = Begin();
  if (shared && !applying.shared) {
    applying.shared = shared;
    holds_shared_ = true;
  }
  ++applying.batches;
}

AttributeListBatch::~AttributeListBatch() {
  Applying& applying = Current();
  if (holds_shared_) applying.shared = nullptr;  // the budget goes with its owner
  --applying.batches;
}

}  // namespace ui
