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
  BuildListBudget* build = nullptr;  // the window build's, while one applies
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
  BuildListBudget* build = applying.build;
  if (build && characters > BuildListBudget::kMaxCharacters - build->spent) {
    build->spent = BuildListBudget::kMaxCharacters;  // the build's later lists are refused too
    if (!build->logged) {
      build->logged = true;
      LogSkinProblem(what + L" and further lists ignored: the window's build would take more than " +
                     std::to_wstring(BuildListBudget::kMaxCharacters) + L" characters of lists");
    }
    return;
  }
  if (build) build->spent += characters;
  spent += characters;
  applying.stack.push_back(std::move(entry));
  entered_ = true;
}

AttributeListScope::~AttributeListScope() {
  if (entered_) Current().stack.pop_back();
}

AttributeListBatch::AttributeListBatch(BuildListBudget* build) {
  Applying& applying = Begin();
  if (build && !applying.build) applying.build = build;
  ++applying.batches;
}

AttributeListBatch::~AttributeListBatch() { --Current().batches; }

}  // namespace ui
