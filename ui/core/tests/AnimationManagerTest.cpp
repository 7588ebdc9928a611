// A control's fade players, run by the process's timer manager; here one on a clock the test
// moves, whose ticks the test delivers: a due frame runs on the first tick after it is due.
#include <gtest/gtest.h>

#include "FakeTimerPlatform.h"
#include "control/Control.h"

namespace ui {
namespace {

TEST(AnimationManager, DisappearWithoutPlayersHidesAtOnce) {
  Control control;
  control.SetFadeVisible(false);
  EXPECT_FALSE(control.IsVisible());
  EXPECT_EQ(control.GetAlpha(), 255);
}

TEST(AnimationManager, AlphaFadeRunsInAndSwitchingItOffLeavesOpaque) {
  FakeProcessTimers timers;
  Control control;
  control.SetAttribute(L"fadealpha", L"true");
  EXPECT_EQ(control.GetAlpha(), 0);
  control.SetFadeVisible(true);  // 250 ms
  timers.fake->Tick(16);
  EXPECT_GT(control.GetAlpha(), 0);
  timers.fake->Tick(233);
  EXPECT_LT(control.GetAlpha(), 255);
  timers.fake->Tick(1);
  EXPECT_EQ(control.GetAlpha(), 255);
  control.SetFadeVisible(false);
  timers.fake->Tick(16);
  EXPECT_LT(control.GetAlpha(), 255);
  timers.fake->Tick(233);
  EXPECT_TRUE(control.IsVisible());
  EXPECT_GT(control.GetAlpha(), 0);
  timers.fake->Tick(1);
  EXPECT_FALSE(control.IsVisible());
  EXPECT_EQ(control.GetAlpha(), 0);
  control.SetAttribute(L"fadealpha", L"false");
  EXPECT_EQ(control.GetAlpha(), 255);
}

TEST(AnimationManager, WidthFadeHidesOnlyAtZeroAndAppearCancelsTheHide) {
  FakeProcessTimers timers;
  // Ticks 16 ms apart, as the manager's fast period: each has a frame due.
  const auto ticks = [&](int count) {
    for (int i = 0; i < count; ++i) timers.fake->Tick(16);
  };
  Control control;
  control.SetFixedWidth(200, false, false);
  control.SetFixedHeight(10, false);
  control.SetAttribute(L"fadewidth", L"true");
  AnimationPlayer* player = control.GetAnimationManager().GetAnimationPlayer(kAnimationWidth);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetEndValue(), 200);
  control.SetFadeVisible(true);
  // The play's length comes from its acceleration; the end shows on the first tick past it.
  const int to_end = (player->GetTotalMillSeconds() + 15) / 16;
  ASSERT_GT(to_end, 10);
  ticks(to_end - 1);
  EXPECT_LT(control.GetFixedWidth(), 200);
  ticks(1);
  EXPECT_EQ(control.GetFixedWidth(), 200);

  control.SetFadeVisible(false);
  ticks(6);
  EXPECT_LT(control.GetFixedWidth(), 200);
  control.SetFadeVisible(true);  // before the width ran back: the hide is dropped
  ticks(5);
  EXPECT_LT(control.GetFixedWidth(), 200);
  ticks(1);
  EXPECT_EQ(control.GetFixedWidth(), 200);
  ticks(to_end);
  EXPECT_TRUE(control.IsVisible());

  control.SetFadeVisible(false);
  ticks(to_end - 1);
  EXPECT_TRUE(control.IsVisible());
  EXPECT_GT(control.GetFixedWidth(), 0);
  ticks(1);
  EXPECT_FALSE(control.IsVisible());
  EXPECT_EQ(control.GetFixedWidth(), 0);
}

TEST(AnimationManager, SlideInOfAnEmptyControlStartsAHundredAway) {
  Control control;
  control.SetFixedWidth(0, false, false);
  control.SetFixedHeight(0, false);
  EXPECT_EQ(control.GetAnimationManager().SetFadeInOutX(true, false)->GetStartValue(), 100);
  EXPECT_EQ(control.GetAnimationManager().SetFadeInOutY(true, true)->GetStartValue(), -100);
}

TEST(AnimationManager, HoverWithoutHotFadeChangesNoAlpha) {
  FakeProcessTimers timers;
  Control control;
  control.SetPos(RECT{0, 0, 10, 10});
  control.SendEvent(kEventMouseEnter);
  EXPECT_EQ(control.GetState(), kControlStateHot);
  EXPECT_EQ(control.GetHotAlpha(), 0);
  control.SetAttribute(L"hotcolor", L"red");  // a hot fade of 250 ms
  control.SendEvent(kEventMouseLeave);
  timers.fake->Tick(250);
  EXPECT_EQ(control.GetHotAlpha(), 0);
  control.SendEvent(kEventMouseEnter);
  timers.fake->Tick(16);
  EXPECT_GT(control.GetHotAlpha(), 0);
  timers.fake->Tick(233);
  EXPECT_LT(control.GetHotAlpha(), 255);
  timers.fake->Tick(1);
  EXPECT_EQ(control.GetHotAlpha(), 255);
}

}  // namespace
}  // namespace ui
