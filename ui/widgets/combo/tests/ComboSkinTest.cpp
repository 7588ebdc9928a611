// Doravel's combo boxes as its skin archive draws them, with the real pointer (xdotool): the
// arrow in every state, the hovered list item, the face once the pop-up has closed, and a long
// item's text beside the arrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "RenderTestSupport.h"
#include "WindowTestSupport.h"
#include "archive/ZipApi.h"
#include "widgets/combo/Combo.h"
#include "widgets/list/ListContainerElement.h"
#include "window/WindowImplBase.h"

namespace ui {
namespace {

// Doravel's settings window skin, without its form.
class SettingsSkinWindow : public WindowImplBase {
 public:
  std::wstring GetWindowClassName() const override { return L"OrvaneComboSkinWindow"; }
  std::wstring GetSkinFolder() const override { return L"controls"; }
  std::wstring GetSkinFile() const override { return L"controls.xml"; }
};

std::wstring ThemeZipPath() {
  std::wstring path = L"Z:" ORVANE_THEME_ZIP;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// Lit in full, past the hot fade.
bool FullyHot(Control* control) {
  return PumpUntil([control] {
    return control->GetState() == kControlStateHot && control->GetHotAlpha() == 255;
  });
}

POINT Centre(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Pixels of the combo's right 20 columns light enough to be the arrow (the faces are dark).
int ArrowPixels(IRenderContext* surface, const RECT& combo) {
  int light = 0;
  for (int y = combo.top + 1; y < combo.bottom - 1; ++y)
    for (int x = combo.right - 20; x < combo.right - 1; ++x)
      if ((PixelAt(surface, x, y) & 0xFF) > 0xA0) ++light;
  return light;
}

class SkinnedCombo : public testing::Test {
 protected:
  void SetUp() override {
    // Opened and started as Doravel does, from the archive it carries.
    zip_ = ReadBytes(ThemeZipPath());
    ASSERT_FALSE(zip_.empty()) << "no skin archive";
    ResourceZip() = OpenZip(zip_.data(), static_cast<uint32_t>(zip_.size()), "");
    ASSERT_NE(ResourceZip(), nullptr);
    GlobalManager::Startup(L"resources\\", CreateControlCallback(), L"themes\\default",
                           L"lang\\zh_CN");
    window_ = new SettingsSkinWindow();
    hwnd_ = window_->Create(nullptr, L"combo skin", WS_POPUP, 0, true, RECT{100, 100, 200, 200});
    ASSERT_NE(hwnd_, nullptr);
    window_->ShowWindow(true, true);
    ASSERT_TRUE(PumpUntil([this] { return !window_->IsArrangeNeeded(); }));
    // Far from every combo: the left end of the window's first row.
    ASSERT_TRUE(XMove(hwnd_, POINT{30, 60}));
  }
  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    PumpFor(50);
    GlobalManager::Shutdown();
  }

  Combo* ComboNamed(const wchar_t* name) {
    auto* combo = dynamic_cast<Combo*>(window_->FindControlByName(name));
    EXPECT_NE(combo, nullptr) << "no combo in the skin";
    return combo;
  }
  // Items as Doravel makes them.
  void AddItems(Combo* combo, int count) {
    for (int i = 0; i < count; ++i) {
      auto* item = new ListContainerElement();
      item->SetClass(L"default_class_list");
      item->SetFixedHeight(22);
      item->SetText(L"item " + std::to_wstring(i));
      combo->Add(item);
    }
  }
  bool Open(Combo* combo) {
    EXPECT_TRUE(XClick(hwnd_, Centre(combo->GetPos())));
    const bool opened = PumpUntil([combo] { return combo->GetPopup() != nullptr; });
    PumpFor(200);  // painted
    return opened;
  }
  IRenderContext* Surface() { return window_->GetRenderContext(); }

  std::string zip_;  // the archive reads from these bytes
  SettingsSkinWindow* window_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(SkinnedCombo, EveryComboShowsItsArrowUnderThePointer) {
  for (const wchar_t* name : {L"ComboMicDev", L"ComboRecoEngine", L"ComboInputLanguage",
                              L"ComboAccent", L"ComboTranslateSrc", L"ComboTranslateDst"}) {
    Combo* combo = ComboNamed(name);
    ASSERT_NE(combo, nullptr);
    const RECT pos = combo->GetPos();
    EXPECT_GT(ArrowPixels(Surface(), pos), 5) << "at rest";
    ASSERT_TRUE(XMove(hwnd_, Centre(pos)));
    ASSERT_TRUE(FullyHot(combo));
    EXPECT_TRUE(PumpUntil([&] { return ArrowPixels(Surface(), pos) > 5; })) << "under the pointer";
  }
}

TEST_F(SkinnedCombo, TheListItemUnderThePointerStandsOut) {
  Combo* combo = ComboNamed(L"ComboInputLanguage");
  ASSERT_NE(combo, nullptr);
  AddItems(combo, 3);
  ASSERT_TRUE(Open(combo));
  Window* popup = combo->GetPopup();
  ListBox* list = combo->GetDropDownList();
  Control* hovered = list->GetItemAt(1);
  ASSERT_TRUE(XMove(popup->GetHWND(), Centre(hovered->GetPos())));
  ASSERT_TRUE(FullyHot(hovered));
  // Left of the text, in the middle of each row.
  auto face = [popup](Control* item) {
    const RECT pos = item->GetPos();
    return Rgb(PixelAt(popup->GetRenderContext(), pos.left + 2, Centre(pos).y));
  };
  EXPECT_TRUE(PumpUntil([&] { return face(hovered) != face(list->GetItemAt(2)); }));
  EXPECT_EQ(face(list->GetItemAt(2)), Rgb(GlobalManager::GetTextColor(L"default_combo_color")));
}

TEST_F(SkinnedCombo, AClosedPopupLeavesTheNormalFaceWhenThePointerIsElsewhere) {
  Combo* combo = ComboNamed(L"ComboInputLanguage");
  ASSERT_NE(combo, nullptr);
  AddItems(combo, 3);
  // Closed by a click elsewhere in the window, or by choosing the second item.
  for (const bool choose : {false, true}) {
    ASSERT_TRUE(Open(combo));
    if (choose) {
      Window* popup = combo->GetPopup();
      ASSERT_TRUE(
          XClick(popup->GetHWND(), Centre(combo->GetDropDownList()->GetItemAt(1)->GetPos())));
    } else {
      // The pointer's leave dims the combo first.
      ASSERT_TRUE(XMove(hwnd_, POINT{30, 60}));
      PumpFor(500);
      ASSERT_TRUE(XClick(hwnd_, POINT{32, 62}));
    }
    ASSERT_TRUE(PumpUntil([combo] { return combo->GetPopup() == nullptr; })) << choose;
    const RECT pos = combo->GetPos();
    EXPECT_TRUE(PumpUntil([&] {
      return combo->GetState() == kControlStateNormal &&
             Rgb(PixelAt(Surface(), pos.left + 3, Centre(pos).y)) ==
                 Rgb(GlobalManager::GetTextColor(L"default_combo_color"));
    })) << choose << ": state " << static_cast<int>(combo->GetState());
  }
}

// The combo's face holds the current item's text and, on its right, the arrow: a long item,
// cut with an ellipsis, leaves the arrow's columns as they are without any item.
TEST_F(SkinnedCombo, ALongItemEndsBeforeTheArrow) {
  Combo* combo = ComboNamed(L"ComboInputLanguage");  // 90 wide, as the other short ones
  ASSERT_NE(combo, nullptr);
  const RECT pos = combo->GetPos();
  const int arrow_left = pos.right - 21;  // its 20 columns inside the border
  auto columns = [this, &pos](int left, int right) {
    std::vector<DWORD> pixels;
    for (int y = pos.top + 1; y < pos.bottom - 1; ++y)
      for (int x = left; x < right; ++x) pixels.push_back(Rgb(PixelAt(Surface(), x, y)));
    return pixels;
  };
  const std::vector<DWORD> bare_arrow = columns(arrow_left, pos.right - 1);
  const std::vector<DWORD> bare_face = columns(pos.left + 1, arrow_left);
  for (const wchar_t* text : {L"繁體中文（香港）", L"Microphone (High Definition Audio Device)"}) {
    auto* item = new ListContainerElement();
    item->SetClass(L"default_class_list");
    item->SetFixedHeight(22);
    item->SetText(text);
    combo->Add(item);
    ASSERT_TRUE(combo->SelectItem(0));
    combo->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return columns(pos.left + 1, arrow_left) != bare_face; }))
        << "no text drawn";
    EXPECT_EQ(columns(arrow_left, pos.right - 1), bare_arrow) << "text under the arrow";
    combo->RemoveAll();
    combo->Invalidate();
    PumpFor(200);
  }
}

}  // namespace
}  // namespace ui
