#include "control/AttributeListScope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "system/SkinLog.h"

namespace ui {
namespace {

enum Refusal { kLoop, kDepth, kBudget, kShared };

// The lists being applied, innermost last, the batches open, and the budget in force: a
// build's or an event's, else one of the outermost application's own.
struct Applying {
  std::vector<std::pair<const Control*, std::wstring>> stack;
  size_t batches = 0;
  SharedListBudget own;
  SharedListBudget* budget = &own;
};

Applying& Current() {
  static Applying applying;
  return applying;
}

// The state, fresh when nothing is being applied: a new outermost application starts.
Applying& Begin() {
  Applying& applying = Current();
  if (applying.stack.empty() && applying.batches == 0) {
    applying.own = SharedListBudget();
    applying.budget = &applying.own;
  }
  return applying;
}

void Refuse(Refusal refusal, const std::wstring& what) {
  SharedListBudget& budget = *Current().budget;
  if (budget.logged & (1u << refusal)) return;
  budget.logged |= 1u << refusal;
  switch (refusal) {
    case kLoop:
      LogSkinProblem(what + L" leads back to itself while it is applied; ignored");
      break;
    case kDepth:
      LogSkinProblem(what + L" would nest more than " +
                     std::to_wstring(AttributeListScope::kMaxDepth) + L" lists deep; ignored");
      break;
    case kBudget:
      LogSkinProblem(what + L" and further lists ignored: one control would take more than " +
                     std::to_wstring(AttributeListScope::kMaxCharacters) +
                     L" characters of lists at once");
      break;
    default:
      LogSkinProblem(what + L" and further lists ignored: one build or event would take more than " +
                     std::to_wstring(SharedListBudget::kMaxCharacters) +
                     L" characters of lists, handlers and receivers searched for");
      break;
  }
}

// Takes `units` from the budget in force; once it would pass its maximum it is spent.
bool Charge(size_t units, const std::wstring& what) {
  SharedListBudget& budget = *Current().budget;
  if (budget.spent < SharedListBudget::kMaxCharacters &&
      units <= SharedListBudget::kMaxCharacters - budget.spent) {
    budget.spent += units;
    return true;
  }
  budget.spent = SharedListBudget::kMaxCharacters;  // its later steps are refused too
  Refuse(kShared, what);
  return false;
}

}  // namespace

bool ChargeSharedListBudget(size_t units, const std::wstring& what) {
  Begin();
  return Charge(units, what);
}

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
  size_t& spent = applying.budget->characters[target];
  if (characters > kMaxCharacters - spent) {
    spent = kMaxCharacters;  // spent: the control's later lists are refused too
    Refuse(kBudget, what);
    return;
  }
  if (!Charge(characters, what)) return;
  spent += characters;
  applying.stack.push_back(std::move(entry));
  entered_ = true;
}

AttributeListScope::~AttributeListScope() {
  if (entered_) Current().stack.pop_back();
}

AttributeListBatch::AttributeListBatch(SharedListBudget* shared) {
  Applying& applying = Begin();
  if (shared && applying.budget == &applying.own) {
    applying.budget = shared;
    holds_shared_ = true;
  }
  ++applying.batches;
}

AttributeListBatch::~AttributeListBatch() {
  Applying& applying = Current();
  if (holds_shared_) applying.budget = &applying.own;  // the budget goes with its owner
  --applying.batches;
}

}  // namespace ui
