// Where the windows go: the dialogs centred over the main window, the main
// window on the screen. Plain arithmetic, worked out by hand.
#include "gui/windows/centred_position.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(FormCenterTest, CentresClientAreasFromTheReferencesOuterCorner) {
  using Centring::CenteredPosition;
  using Centring::Position;
  EXPECT_EQ(CenteredPosition({0, 0, 516, 362}, 276, 96), (Position{120, 133}));
  EXPECT_EQ(CenteredPosition({0, 0, 516, 362}, 444, 304), (Position{36, 29}));
  EXPECT_EQ(CenteredPosition({254, 203, 516, 362}, 276, 96), (Position{374, 336}));
  // Odd sizes drop the remainder of each half: 101 / 2 = 50, 21 / 2 = 10,
  // 51 / 2 = 25, 11 / 2 = 5; left 10 + 50 - 10 = 50, top 10 + 25 - 5 = 30.
  EXPECT_EQ(CenteredPosition({10, 10, 101, 51}, 21, 11), (Position{50, 30}));
  // A dialog larger than its reference lands above and left of it.
  EXPECT_EQ(CenteredPosition({100, 100, 200, 100}, 400, 300), (Position{0, 0}));
  // Each size is halved on its own, so an even reference and an odd dialog
  // land one further right and down than half their difference would put
  // them: 516 / 2 - 275 / 2 = 258 - 137 = 121, not 241 / 2 = 120;
  // 362 / 2 - 95 / 2 = 181 - 47 = 134, not 267 / 2 = 133.
  EXPECT_EQ(CenteredPosition({0, 0, 516, 362}, 275, 95), (Position{121, 134}));
  // 10 + 100 - 20 = 90, not 10 + 159 / 2 = 89; 20 + 50 - 10 = 60, not 20 + 79 / 2 = 59.
  EXPECT_EQ(CenteredPosition({10, 20, 200, 100}, 41, 21), (Position{90, 60}));
  // An odd reference and a larger even dialog: 100 + 100 - 200 = 0, not
  // 100 + -199 / 2 = 1; 100 + 50 - 150 = 0 likewise.
  EXPECT_EQ(CenteredPosition({100, 100, 201, 101}, 400, 300), (Position{0, 0}));
}

TEST(FormCenterTest, CentresTheMainWindowOnTheScreenByTheRoomLeftOver) {
  using Centring::Position;
  struct Case {
    Centring::ScreenArea screen;
    Position expected;
  };
  // Worked by hand for the 516 x 362 main window.
  const Case cases[] = {
      {{0, 0, 1024, 768}, {254, 203}},       // 508 / 2, 406 / 2
      {{0, 0, 1025, 769}, {254, 203}},       // 509 / 2 = 254, 407 / 2 = 203
      {{0, 0, 1023, 767}, {253, 202}},       // 507 / 2 = 253, 405 / 2 = 202
      {{0, 0, 800, 600}, {142, 119}},        // 284 / 2, 238 / 2
      {{1920, 0, 1280, 1024}, {2302, 331}},  // 1920 + 764 / 2, 662 / 2
      {{0, 0, 500, 300}, {-8, -31}},         // larger than the screen
      {{0, 0, 515, 361}, {0, 0}},            // -1 / 2 drops the remainder towards 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
    const Position place = Centring::ScreenCenteredPosition(c.screen, 516, 362);
    EXPECT_EQ(std::pair(place.left, place.top), std::pair(c.expected.left, c.expected.top));
  }
}

}  // namespace
