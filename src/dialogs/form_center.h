// Where a dialog goes when centred over another window.
//
// Integer halves drop the remainder; the reference's left and top are those
// of its outer frame, the sizes are client sizes on both sides; nothing keeps
// the result on the screen.
//
//   Over a main window at (0, 0) with client 516 x 362:
//   CenteredPosition({0, 0, 516, 362}, 276, 96)  == {120, 133}   // message dialog
//   CenteredPosition({0, 0, 516, 362}, 444, 304) == {36, 29}     // settings dialog
#pragma once

namespace FormCenter {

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

}  // namespace FormCenter
