/*
 * Builds a tree of controls from skin XML. Load takes a literal XML string (one starting with
 * '<'), an entry of the resource zip, or a file. Create resets the IncludeBudget shared through
 * budget_ only at the outermost build, where depth is 0. Build applies the root's window or global
 * attributes and registers its resources, then WalkChildren creates controls, sets their
 * attributes, recurses and adds them to their parent box. Include runs nested builders that share
 * budget_ and raise its depth around each build, so characters, include count and depth are
 * limited across the whole tree.
 */
#include "builder/WindowBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "control/AttributeListScope.h"
#include "image/ImageAttribute.h"
#include "layout/Box.h"
#include "system/DpiManager.h"
#include "system/SkinLimits.h"
#include "system/SkinLog.h"
#include "text/TextUtils.h"
#include "text/Utf8.h"
#include "window/Window.h"

namespace ui {
namespace {

bool Is(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b) == 0; }

bool IsResourceTag(const wchar_t* tag) {
  // Resource elements are only read by RegisterResources on the root, and WalkChildren skips them
  // at every level.
  return Is(tag, L"Image") || Is(tag, L"Font") || Is(tag, L"Class") || Is(tag, L"TextColor");
}

// The attribute of `node` named `name`, or "".
std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  // The first attribute with the name wins; later duplicates are never seen.
  for (uint32_t i = 0; i < node.AttributeCount(); ++i)
    if (Is(node.AttributeName(i), name)) return node.AttributeValue(i);
  return std::wstring();
}

// The element's attributes, in order; the class lists they apply share one budget, and the
// build's.
void ApplyAttributes(const XmlNode& node, Control* control, SharedListBudget* build) {
  // The batch lives until every attribute of the element has been set, so all class lists they
  // pull in are charged together.
  const AttributeListBatch batch(build);
  for (uint32_t i = 0; i < node.AttributeCount(); ++i)
    control->SetAttribute(node.AttributeName(i), node.AttributeValue(i));
}

}  // namespace

WindowBuilder::WindowBuilder() : budget_(std::make_shared<IncludeBudget>()) {}

WindowBuilder::~WindowBuilder() = default;

bool WindowBuilder::Load(const std::wstring& source) {
  if (!source.empty() && source[0] == L'<') return xml_.LoadFromString(source.c_str());
  if (GlobalManager::IsUseZip()) {
    // The zip entry's name is the resource path followed by the source; when there is no such
    // entry, the source is read as a file below.
    if (HGLOBAL block = GlobalManager::GetZipData(GlobalManager::GetResourcePath() + source)) {
      // The entry's bytes hold no terminator: convert exactly its length.
      const auto* bytes = static_cast<const char*>(GlobalLock(block));
      // A block that does not lock yields empty text, which is still passed to LoadFromString.
      const std::wstring text = bytes ? Utf8BytesToWide(bytes, GlobalSize(block)) : std::wstring();
      GlobalUnlock(block);
      GlobalFree(block);
      return xml_.LoadFromString(text.c_str());
    }
  }
  return xml_.LoadFromFile(source);
}

Control* WindowBuilder::Create(const std::wstring& source, const CreateControlCallback& callback,
                               Window* window, Box* parent) {
  if (!Load(source)) return nullptr;
  // Nested builds (depth above 0) charge their text to the shared character budget here; the
  // outermost build's text is counted in Create instead.
  if (budget_->depth > 0 && !CountInclude(source)) return nullptr;
  return Create(callback, window, parent);
}

Control* WindowBuilder::Create(const CreateControlCallback& callback, Window* window, Box* parent) {
  // Depth 0 marks the outermost build: the budget starts fresh with this document's length, while
  // nested builders keep the counts their parents gathered.
  if (budget_->depth == 0) {
    *budget_ = IncludeBudget();
    budget_->characters = xml_.TextLength();
  }
  // Kept for NewControl and handed on to every nested build made by Include.
  callback_ = callback;
  // Options selected in the skin settle their groups once, when the outermost build ends.
  OptionGroupBatch groups(window ? window->GetOptionGroups() : nullptr);
  return Build(window, parent);
}

bool WindowBuilder::CountInclude(const std::wstring& source) {
  // The total is cumulative: for a root of 600 characters and two includes of 300 each, the second
  // include is checked against 1200. Once it is over, exhausted stops every later include as well.
  budget_->characters += xml_.TextLength();
  if (budget_->characters <= kMaxSkinFileBytes) return true;
  budget_->exhausted = true;
  LogSkinProblem(L"Include " + source + L": the skin with its includes would hold more than " +
                 std::to_wstring(kMaxSkinFileBytes) +
                 L" characters; it and the includes after it are left out");
  return false;
}

Control* WindowBuilder::Build(Window* window, Box* parent) {
  XmlNode root = xml_.Root();
  if (!root.IsValid()) return nullptr;
  const bool is_window = Is(root.Name(), L"Window");
  const bool is_global = Is(root.Name(), L"Global");
  if (window) {
    // Window attributes need a created window; Global attributes apply whatever the window's
    // state.
    if (is_window && window->GetHWND()) ApplyWindowAttributes(root, window);
    if (is_global) ApplyGlobalAttributes(root);
    if (is_window || is_global) RegisterResources(root, window, is_global);
  }
  bool has_control = false;
  // Include and Event elements also count as controls here; a root that holds only resources
  // builds nothing and returns null.
  for (XmlNode child = root.FirstChild(); child.IsValid(); child = child.NextSibling())
    has_control = has_control || !IsResourceTag(child.Name());
  if (!has_control) return nullptr;
  return WalkChildren(root, parent, window);
}

void WindowBuilder::ApplyWindowAttributes(XmlNode root, Window* window) {
  DpiManager* dpi = DpiManager::GetInstance();
  for (uint32_t i = 0; i < root.AttributeCount(); ++i) {
    const std::wstring name = root.AttributeName(i);
    const std::wstring value = root.AttributeValue(i);
    const RECT numbers = ParseRect(value);
    if (name == L"size") {
      // For "size", the first two numbers are width and height.
      window->SetInitSize(numbers.left, numbers.top, true);
    } else if (name == L"heightpercent") {
      // The height is the work area's height times the fraction, clamped to the min and max infos
      // less the shadow's vertical padding. For example, a work area of 1000 and 0.5 give 500; a
      // min height of 600 with padding 10 on top and bottom raises it to 580. The min and max
      // infos are read as they stand now, so only mininfo, maxinfo and size given before this
      // attribute take part.
      const double percent = _wtof(value.c_str());
      // A fraction that is no finite positive number sizes nothing.
      if (!std::isfinite(percent) || percent <= 0) continue;
      window->SetHeightPercent(percent);
      MONITORINFO monitor = {};
      monitor.cbSize = sizeof(monitor);
      GetMonitorInfoW(MonitorFromWindow(window->GetHWND(), MONITOR_DEFAULTTOPRIMARY), &monitor);
      const RECT padding = window->GetShadow().IsAttached() ? window->GetShadow().GetPadding()
                                                             : RECT{0, 0, 0, 0};
      const int vertical = padding.top + padding.bottom;
      const int horizontal = padding.left + padding.right;
      int height = static_cast<int>((monitor.rcWork.bottom - monitor.rcWork.top) * percent);
      const SIZE min = window->GetMinInfo(), max = window->GetMaxInfo();
      // A zero min or max height means no limit.
      if (min.cy != 0) height = std::max<int>(height, min.cy - vertical);
      if (max.cy != 0) height = std::min<int>(height, max.cy - vertical);
      int width = window->GetInitSize().cx;
      // A width of 0 stays 0 rather than going negative by the padding.
      if (width != 0) width -= horizontal;
      window->SetInitSize(width, height, false);
    } else if (name == L"sizebox") {
      window->SetSizeBox(numbers);
    } else if (name == L"caption") {
      RECT caption = numbers;
      // Caption and alpha-fix corners are scaled for DPI here; sizebox, size, mininfo, maxinfo and
      // shadowcorner go to their setters unscaled.
      dpi->ScaleRect(caption);
      window->SetCaptionRect(caption);
    } else if (name == L"textid") {
      window->SetText(value);
    } else if (name == L"roundcorner") {
      window->SetRoundCorner(dpi->ScaleInt(numbers.left), dpi->ScaleInt(numbers.top));
    } else if (name == L"mininfo") {
      window->SetMinInfo(numbers.left, numbers.top);
    } else if (name == L"maxinfo") {
      window->SetMaxInfo(numbers.left, numbers.top);
    } else if (name == L"shadowattached") {
      // Only the exact text "true" attaches the shadow; anything else detaches it.
      window->GetShadow().SetAttached(value == L"true");
    } else if (name == L"shadowimage") {
      window->GetShadow().SetShadowImage(value);
    } else if (name == L"shadowcorner") {
      window->GetShadow().SetShadowCorner(numbers);
    } else if (name == L"alphafixcorner" || name == L"custom_shadow") {
      RECT corner = numbers;
      dpi->ScaleRect(corner);
      window->SetAlphaFixCorner(corner);
    }
  }
}

void WindowBuilder::ApplyGlobalAttributes(XmlNode root) {
  for (uint32_t i = 0; i < root.AttributeCount(); ++i) {
    const std::wstring name = root.AttributeName(i);
    if (name == L"disabledfontcolor") GlobalManager::SetDefaultDisabledTextColor(root.AttributeValue(i));
    if (name == L"defaultfontcolor") GlobalManager::SetDefaultTextColor(root.AttributeValue(i));
  }
}

void WindowBuilder::RegisterResources(XmlNode root, Window* window, bool global) {
  for (XmlNode node = root.FirstChild(); node.IsValid(); node = node.NextSibling()) {
    const wchar_t* tag = node.Name();
    if (Is(tag, L"Class")) {
      // The class list is rebuilt as attribute text: "value" is appended raw, "_value" becomes
      // value="…", and any other key becomes key="…". For name="btn" value="a=&quot;1&quot;"
      // width="3" the list is a="1" width="3".
      std::wstring name, list;
      for (uint32_t i = 0; i < node.AttributeCount(); ++i) {
        const std::wstring key = node.AttributeName(i);
        const std::wstring value = node.AttributeValue(i);
        if (key == L"name")
          name = value;
        else if (key == L"value")
          list += value;
        else if (key == L"_value")
          list += L" value=\"" + value + L"\"";
        else
          list += L" " + key + L"=\"" + value + L"\"";
      }
      if (name.empty()) continue;
      size_t skip = 0;
      while (skip < list.size() && (list[skip] == L' ' || list[skip] < 30)) ++skip;
      list.erase(0, skip);
      // Classes of a Global root are registered globally; those of a Window root only for that
      // window.
      if (global)
        GlobalManager::AddClass(name, list);
      else
        window->AddClass(name, list);
    } else if (global && Is(tag, L"Font")) {
      const std::wstring face = Attribute(node, L"name");
      if (face.empty()) continue;
      const std::wstring size = Attribute(node, L"size");
      // A missing size gives 12; text that is not a number gives 0 through _wtoi.
      GlobalManager::AddFont(Attribute(node, L"id"), face, size.empty() ? 12 : _wtoi(size.c_str()),
                             Attribute(node, L"bold") == L"true",
                             Attribute(node, L"underline") == L"true",
                             Attribute(node, L"italic") == L"true",
                             Attribute(node, L"default") == L"true");
    } else if (global && Is(tag, L"TextColor")) {
      const std::wstring name = Attribute(node, L"name");
      if (!name.empty()) GlobalManager::AddTextColor(name, Attribute(node, L"value"));
    }
  }
}

Control* WindowBuilder::NewControl(const std::wstring& tag) {
  // The built-in classes come first, then the global callback, then this build's callback; the
  // first one that returns a control wins.
  if (Control* control = CreateControlByClass(tag)) return control;
  if (const CreateControlCallback global = GlobalManager::GetCreateControlCallback())
    if (Control* control = global(tag)) return control;
  if (callback_) return callback_(tag);
  return nullptr;
}

Control* WindowBuilder::WalkChildren(XmlNode node, Control* parent, Window* window) {
  Control* first = nullptr;
  for (XmlNode child = node.FirstChild(); child.IsValid(); child = child.NextSibling()) {
    const wchar_t* tag = child.Name();
    if (IsResourceTag(tag)) continue;
    if (Is(tag, L"Include")) {
      Include(child, parent, window);
      continue;
    }
    if (Is(tag, L"Event") || Is(tag, L"BubbledEvent")) {
      // An event element at the top level has no control to attach to and is dropped.
      if (parent) AttachEvents(child, parent, Is(tag, L"BubbledEvent"));
      continue;
    }
    Control* control = NewControl(tag);
    // An unknown tag is skipped together with all its children.
    if (!control) continue;
    // The window is set before the attributes, and the children are built before this control is
    // added to its parent.
    control->SetWindow(window);
    ApplyAttributes(child, control, &budget_->lists);
    if (child.FirstChild().IsValid()) WalkChildren(child, control, window);
    if (parent) {
      auto* box = dynamic_cast<Box*>(parent);
      if (!box) {
        // A control element inside a plain control ends this level; nothing owns it.
        delete control;
        // Siblings already added stay owned by the box, and the rest of this level is not built.
        return nullptr;
      }
      if (!box->Add(control)) {
        delete control;
        continue;
      }
    } else if (first) {
      // Only the first top-level control goes to the caller; the others have no owner.
      delete control;
      continue;
    }
    // With a parent, first is the first child the box accepted; without one, it is the only
    // control kept.
    if (!first) first = control;
  }
  return first;
}

void WindowBuilder::Include(XmlNode node, Control* parent, Window* window) {
  const std::wstring count_text = Attribute(node, L"count");
  // A count that is not a number reads as 0 and includes nothing; with no count the source is
  // included once.
  const int count = count_text.empty() ? 1 : static_cast<int>(wcstol(count_text.c_str(), nullptr, 10));
  std::wstring source = Attribute(node, L"source");
  if (source.size() > 499) source.resize(499);
  if (source.empty() || count <= 0) return;
  if (budget_->depth >= kMaxIncludeDepth) return;
  auto* box = dynamic_cast<Box*>(parent);
  // Each repetition counts against kMaxIncludes, and the loop also stops as soon as any include
  // exhausts the character budget.
  for (int i = 0; i < count && budget_->count < kMaxIncludes && !budget_->exhausted; ++i) {
    ++budget_->count;
    WindowBuilder nested;
    // Sharing budget_ and raising depth before Create makes the nested build skip the reset and
    // charge its text through CountInclude.
    nested.budget_ = budget_;
    ++budget_->depth;
    Control* top = nested.Create(source, callback_, window, box);
    --budget_->depth;
    // Without a parent box the included tree has no owner.
    if (top && !box) delete top;
  }
}

void WindowBuilder::AttachEvents(XmlNode node, Control* parent, bool bubbled) {
  auto* box = dynamic_cast<Box*>(parent);
  // A bubbled event needs a Box to attach to; a plain event attaches to any control.
  if (bubbled && !box) return;
  // A word given twice would only run the same handler twice.
  std::vector<EventType> types;
  for (const std::wstring& name : SplitString(Attribute(node, L"type"), L" ")) {
    const EventType type = EventNameToType(name);
    // Duplicate types are dropped while order is kept: "click click hover" attaches click and
    // hover once each.
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  std::vector<std::wstring> receivers;
  std::unordered_set<std::wstring> seen;
  for (std::wstring& receiver : SplitString(Attribute(node, L"receiver"), L" "))
    if (seen.insert(receiver).second) receivers.push_back(std::move(receiver));
  // One copy of the list for all the element's handlers.
  const auto list = std::make_shared<const std::wstring>(Attribute(node, L"applyattribute"));
  // Each handler is a lookup at every event it runs for: the build pays for it once.
  const AttributeListBatch batch(&budget_->lists);
  for (const EventType type : types) {
    for (const std::wstring& receiver : receivers) {
      // Every type and receiver pair is charged: 2 types and 3 receivers cost 6 lookups. A refused
      // charge stops here, and handlers attached before it stay.
      if (!ChargeSharedListBudget(SharedListBudget::kLookupUnits, L"receiver \"" + receiver + L"\""))
        return;
      // The receiver is captured by value and the list through a shared pointer, so the handler
      // does not depend on this builder or this element.
      const EventCallback handler = parent->MakeWeakCallback(
          [parent, receiver, list](EventArgs*) { return parent->ApplyAttributeListTo(receiver, *list); });
      if (bubbled)
        box->AttachXmlBubbledEvent(type, handler);
      else
        parent->AttachXmlEvent(type, handler);
    }
  }
}

}  // namespace ui
