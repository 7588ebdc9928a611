/*
 * Tests the status panel's drawing parts one at a time: the two-colour bar whose meeting point
 * moves with a step counter, the pulsing circles, the layered status icon window and the rendered
 * status icon bitmap. Each control is subclassed onto a window from ControlHost, and what it
 * painted is read back through Snapshot, so the checks are colours at coordinates. Timer-driven
 * controls are stepped by sending WM_TIMER with their own id, which makes a single step exact. The
 * icon tests render into a DIB or a GDI+ bitmap and inspect its premultiplied ARGB pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AIAnimate.h"
#include "ColorBar.h"
#include "GdiplusSession.h"
#include "LayeredWnd.h"
#include "PanelTestSupport.h"
#include "StatusIconImage.h"

namespace {

// The two colours the bar blends; Host passes them to SetColors in this order, so the paint tests
// can look for A or B at the ends and at the split.
constexpr COLORREF kColorA = RGB(42, 204, 112);
constexpr COLORREF kColorB = RGB(51, 152, 219);

TEST(ColorBarSplit, MovesWithTheStepInRealSteps) {
  // Each row maps a step and a width to the x where the gradients meet; at step 0 that is 164 for
  // 330 and 99 for 200, just left of the middle, and a zero width gives 0.
  struct Case {
    unsigned step;
    int width;
    int split;
  } cases[] = {
      {0, 330, 164},    // every session starts at half the width
      {40, 330, 281},   // a step below 80 already moves the meeting point
      {84, 330, 329},   // near the right end
      {209, 100, 0},    // at the left end
      {0, 0, 0},
  };
  // Step and width are streamed so a failure names its row.
  for (const Case& c : cases) {
    EXPECT_EQ(ColorBarSplit(c.step, c.width), c.split) << c.step << " " << c.width;
  }
}

// Hosts a CColorBar on a black background, so any pixel left unpainted by both gradients would
// read as black.
class ColorBarTest : public testing::Test {
 protected:
  void Host(int width, int height) {
    host_ = std::make_unique<ControlHost>(width, height);
    ASSERT_TRUE(bar_.SubclassWindow(host_->control()));
    bar_.SetBkColor(RGB(0, 0, 0));
    bar_.SetColors(kColorA, kColorB);
  }

  // Declared before bar_, so bar_ is destroyed first and unhooks itself while its window still
  // exists.
  std::unique_ptr<ControlHost> host_;
  CColorBar bar_;
};

TEST_F(ColorBarTest, PaintsTwoGradientsMeetingAtTheSplit) {
  Host(200, 3);
  // Pixels 98 and 100 lie on either side of the split; both gradients reach A there and B at the
  // outer ends.
  const Snapshot start(bar_.m_hWnd);  // split 99
  EXPECT_TRUE(CloseColor(start.At(0, 1), kColorB));
  EXPECT_TRUE(CloseColor(start.At(98, 1), kColorA));
  EXPECT_TRUE(CloseColor(start.At(100, 1), kColorA));
  EXPECT_TRUE(CloseColor(start.At(199, 1), kColorB));
}

TEST_F(ColorBarTest, AMeetingPointAtTheEdgeLeavesOneGradient) {
  Host(100, 3);
  // Split 0 leaves one gradient from A to B across the whole width; at x 50 it is near the average
  // of the two, (42+51)/2≈46, (204+152)/2=178, (112+219)/2≈165, within 16.
  bar_.SetStep(209);  // split 0: the left rectangle is empty
  const Snapshot shot(bar_.m_hWnd);
  EXPECT_TRUE(CloseColor(shot.At(0, 1), kColorA));
  EXPECT_TRUE(CloseColor(shot.At(50, 1), RGB(46, 178, 165), 16));
  EXPECT_TRUE(CloseColor(shot.At(99, 1), kColorB));
}

TEST_F(ColorBarTest, TheTimerStepsAndWrapsTheCounter) {
  Host(100, 3);
  // Steps run up to 313 and the next tick wraps to 0; a WM_TIMER with another id leaves the step
  // alone.
  bar_.SetStep(312);
  bar_.SendMessage(WM_TIMER, CColorBar::kTimerId);
  EXPECT_EQ(bar_.GetStep(), 313u);
  bar_.SendMessage(WM_TIMER, CColorBar::kTimerId);
  EXPECT_EQ(bar_.GetStep(), 0u);
  bar_.SendMessage(WM_TIMER, 99);  // not its timer
  EXPECT_EQ(bar_.GetStep(), 0u);

  // The real timer is checked only loosely: 400 ms of pumping must bring at least two ticks.
  bar_.StartTimer();
  PumpMessages(400);
  bar_.StopTimer();
  EXPECT_GE(bar_.GetStep(), 2u);
}

TEST(AIAnimate, CirclesSwingInOppositePhase) {
  constexpr COLORREF inner = RGB(0, 174, 29);
  constexpr COLORREF outer = RGB(9, 109, 24);
  ControlHost host(80, 80);
  CAIAnimate animation;
  ASSERT_TRUE(animation.SubclassWindow(host.control()));
  animation.SetBkColor(RGB(0, 0, 0));
  animation.SetInnerColor(inner);
  animation.SetOuterColor(outer);

  // Phase 0: outer radius 39.6, inner 16 around (40, 40).
  const Snapshot first(animation.m_hWnd);
  // Distances from (40, 40): x 60 is 20 away, between 16 and 39.6, so outer; (40, 75) is 35 away,
  // still outer; (2, 2) is about 54 away, so background.
  EXPECT_EQ(first.At(40, 40), inner);
  EXPECT_EQ(first.At(60, 40), outer);
  EXPECT_EQ(first.At(40, 75), outer);
  EXPECT_EQ(first.At(2, 2), RGB(0, 0, 0));

  // A quarter turn: outer radius 30, inner 24.
  animation.SetPhaseStep(1.5707963f);
  animation.SendMessage(WM_TIMER, CAIAnimate::kTimerId);
  const Snapshot turned(animation.m_hWnd);
  // Now x 60 at 20 is within the inner 24, x 67 at 27 falls between 24 and 30, and (40, 75) at 35
  // is past 30: the inner circle grew while the outer shrank.
  EXPECT_EQ(turned.At(60, 40), inner);
  EXPECT_EQ(turned.At(67, 40), outer);
  EXPECT_EQ(turned.At(40, 75), RGB(0, 0, 0));
}

// The status icon window, owned by a stand-in for the panel.
class LayeredWndTest : public testing::Test {
 protected:
  // The owner is a 330 by 110 popup, subclassed into a CWnd so it can be passed to Create; the
  // destructor destroys the icon before the owner.
  LayeredWndTest()
      : owner_window_(CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 100, 100, 330, 110,
                                      nullptr, nullptr, nullptr, nullptr)) {
    owner_.SubclassWindow(owner_window_);
  }
  ~LayeredWndTest() override {
    icon_.DestroyWindow();
    owner_.UnsubclassWindow();
    DestroyWindow(owner_window_);
  }
  SIZE WindowSize() const {
    CRect rect;
    icon_.GetWindowRect(rect);
    return {rect.Width(), rect.Height()};
  }

  HWND owner_window_;
  CWnd owner_;
  CLayeredWnd icon_;
};

TEST_F(LayeredWndTest, IsCreatedOnceAsALayeredWindowOfItsOwner) {
  // Create refuses both a null owner and a CWnd with no window, and leaves m_hWnd null.
  EXPECT_FALSE(icon_.Create(nullptr));
  CWnd unbound;
  EXPECT_FALSE(icon_.Create(&unbound));
  EXPECT_EQ(icon_.m_hWnd, nullptr);

  ASSERT_TRUE(icon_.Create(&owner_));
  const HWND window = icon_.m_hWnd;
  EXPECT_TRUE(icon_.GetExStyle() & WS_EX_LAYERED);
  EXPECT_EQ(GetWindow(window, GW_OWNER), owner_window_);
  // A second Create succeeds without making a new window.
  EXPECT_TRUE(icon_.Create(&owner_));
  EXPECT_EQ(icon_.m_hWnd, window);
}

TEST_F(LayeredWndTest, RedrawTakesTheImageSizeAndAMissingImageChangesNothing) {
  ASSERT_TRUE(icon_.Create(&owner_));
  const SIZE created = WindowSize();
  // A resource that does not load makes Redraw fail and keeps the size the window had; a loaded
  // image sets the window to its own size, 40 by 40.
  icon_.SetImage(GetModuleHandleW(nullptr), L"icon_widget_missing");
  EXPECT_FALSE(icon_.Redraw());
  EXPECT_EQ(WindowSize().cx, created.cx);
  EXPECT_EQ(WindowSize().cy, created.cy);

  icon_.SetImage(GetModuleHandleW(nullptr), L"icon_imewidget_grey");
  ASSERT_TRUE(icon_.Redraw());
  EXPECT_EQ(WindowSize().cx, 40);
  EXPECT_EQ(WindowSize().cy, 40);

  icon_.SetImage(GetModuleHandleW(nullptr), L"icon_network_missing");
  EXPECT_FALSE(icon_.Redraw());
  EXPECT_EQ(WindowSize().cx, 40);
}

TEST_F(LayeredWndTest, ClosingAndFocusGoToTheOwner) {
  ASSERT_TRUE(icon_.Create(&owner_));
  // WM_CLOSE does not destroy the icon; it is passed on, and the owner's queue then holds a
  // WM_CLOSE.
  icon_.SendMessage(WM_CLOSE);
  EXPECT_TRUE(IsWindow(icon_.m_hWnd));
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, owner_window_, WM_CLOSE, WM_CLOSE, PM_REMOVE));

  // Shown without activation so it can take the focus the icon hands on.
  ShowWindow(owner_window_, SW_SHOWNA);
  icon_.SendMessage(WM_SETFOCUS);
  EXPECT_EQ(GetFocus(), owner_window_);
}

// Premultiplied 0xAARRGGBB pixels of a 32-bit top-down picture.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  // Row-major index; x and y must lie inside width and height.
  uint32_t At(int x, int y) const { return pixels[y * width + x]; }
};

// Gives an empty picture when rendering fails, so callers can assert on pixels.empty(); the pixels
// are copied out before the bitmap is deleted.
Picture StatusIcon(const wchar_t* image, const std::wstring& text) {
  Picture picture;
  SIZE size{};
  HBITMAP dib = RenderStatusIcon(GetModuleHandleW(nullptr), image, text, &size);
  if (dib == nullptr) return picture;
  DIBSECTION section{};
  GetObjectW(dib, sizeof section, &section);
  const auto* bits = static_cast<const uint32_t*>(section.dsBm.bmBits);
  picture = {size.cx, size.cy, std::vector<uint32_t>(bits, bits + size.cx * size.cy)};
  DeleteObject(dib);
  return picture;
}

// The text alone on a transparent ground far larger than any icon: nothing of it is cut.
Picture TextAlone(const std::wstring& text) {
  // GDI+ draws straight into the vector (stride width × 4), cleared to fully transparent so any
  // alpha afterwards comes from the text.
  Picture picture{100, 100, std::vector<uint32_t>(100 * 100)};
  Gdiplus::Bitmap canvas(picture.width, picture.height, picture.width * 4,
                         PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(picture.pixels.data()));
  Gdiplus::Graphics graphics(&canvas);
  graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
  DrawStatusText(graphics, text);
  return picture;
}

// Weights red, green and blue 3:6:1, out of 10; white gives (765+1530+255)/10 = 255, pure blue 25.
int Luminance(uint32_t pixel) {
  return (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
}

TEST(StatusIconImage, DrawsTheTextOnlyWhenItHasTwoCharacters) {
  GdiplusSession gdiplus;
  const Picture plain = StatusIcon(L"ICON_TRANSLATION", L"");
  ASSERT_FALSE(plain.pixels.empty());
  // The image keeps its alpha: corners are transparent, the middle opaque.
  EXPECT_EQ(plain.At(0, plain.height - 1) >> 24, 0u);
  EXPECT_EQ(plain.At(plain.width / 2, plain.height / 2) >> 24, 255u);

  // Empty, one and three characters all leave the same pixels as no text; only two characters
  // draw.
  EXPECT_EQ(StatusIcon(L"ICON_TRANSLATION", L"中").pixels, plain.pixels);
  EXPECT_EQ(StatusIcon(L"ICON_TRANSLATION", L"中英日").pixels, plain.pixels);
  EXPECT_NE(StatusIcon(L"ICON_TRANSLATION", L"中英").pixels, plain.pixels);
}

// Each character, drawn alone (the other one a space), lies wholly inside the translation
// images, on opaque artwork dark enough for the white letter to be read.
TEST(StatusIconImage, EveryLetterLiesOnDarkArtwork) {
  GdiplusSession gdiplus;
  for (const wchar_t* image : {L"icon_translation", L"icon_translation_grey"}) {
    const Picture icon = StatusIcon(image, L"");
    ASSERT_FALSE(icon.pixels.empty()) << image;
    for (const std::wstring text : {L"英中", L"中英", L"英日"}) {
      for (const std::wstring alone : {text.substr(0, 1) + L" ", L" " + text.substr(1)}) {
        const Picture letter = TextAlone(alone);
        int inked = 0, outside = 0, unreadable = 0;
        for (int y = 0; y < letter.height; ++y) {
          for (int x = 0; x < letter.width; ++x) {
            // Pixels under half alpha are not counted as ink; every inked pixel must fall inside
            // the icon, on a fully opaque pixel of luminance at most 110.
            if (letter.At(x, y) >> 24 < 128) continue;
            ++inked;
            if (x >= icon.width || y >= icon.height) {
              ++outside;
            } else if (icon.At(x, y) >> 24 != 255 || Luminance(icon.At(x, y)) > 110) {
              ++unreadable;
            }
          }
        }
        SCOPED_TRACE(testing::Message() << image << (alone[0] == L' ' ? ", second" : ", first")
                                        << " character of " << testing::PrintToString(text));
        // More than 20 inked pixels, so a missing font cannot pass with nothing drawn.
        EXPECT_GT(inked, 20) << "no font";
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(unreadable, 0);
      }
    }
  }
}

}  // namespace
