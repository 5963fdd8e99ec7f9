// Where a dialog goes when centred over another window.
//
// Integer halves drop the remainder; the reference's left and top are those
// of its outer frame, the sizes are client sizes on both sides; nothing keeps
// the result on the screen.
//
//   Over a main window at (0, 0) with client 516 x 362:
//   CenteredPosition({0, 0, 516, 362}, 276, 96)  == {120, 133}   // message dialog
//   CenteredPosition({0, 0, 516, 362}, 444, 304) == {36, 29}     // settings dialog
//
// Where a window goes when centred on the screen: half the room the client
// area leaves on each axis, the remainder dropped, from the screen's corner.
//
//   ScreenCenteredPosition({0, 0, 1024, 768}, 516, 362) == {254, 203}  // main window
//   ScreenCenteredPosition({0, 0, 1025, 769}, 516, 362) == {254, 203}
#pragma once

namespace Centring {

struct FramePlacement {
  int left = 0;
  int top = 0;
  int client_width = 0;
  int client_height = 0;
};

struct Position {
  int left = 0;
  int top = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

constexpr Position CenteredPosition(const FramePlacement& reference, int owner_client_width,
                                    int owner_client_height) {
  return {reference.client_width / 2 + reference.left - owner_client_width / 2,
          reference.client_height / 2 + reference.top - owner_client_height / 2};
}

struct ScreenArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Halves of the room left over, not the screen's middle pixel less half the
// window: on an even screen the two differ by one. A window larger than the
// screen gets a negative place, its halves rounded towards zero.
constexpr Position ScreenCenteredPosition(const ScreenArea& screen, int client_width,
                                          int client_height) {
  return {screen.left + (screen.width - client_width) / 2,
          screen.top + (screen.height - client_height) / 2};
}

}  // namespace Centring
