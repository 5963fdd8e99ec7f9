// The program's one colour type: Windows colour values as the windows and
// buttons keep them, and their screen colours.
//
// A ColorCode is 0x00BBGGRR, or a system colour: 0x80000000 plus the index of
// the system colour (kButtonFaceColor is 0x8000000F). ColorToRGB gives the screen
// colour of either, taking the Windows 10 defaults for the system colours so
// that the buttons look the same on every desktop.
#pragma once

#include <QRgb>
#include <cstdint>

using ColorCode = std::uint32_t;

constexpr ColorCode kBlackColor = 0x000000;
constexpr ColorCode kWhiteColor = 0xFFFFFF;
constexpr ColorCode kGrayColor = 0x808080;
constexpr ColorCode kOliveColor = 0x008080;  // red 128, green 128, blue 0
constexpr ColorCode kNoColor = 0x1FFFFFFF;

constexpr ColorCode kWindowFrameColor = 0x80000006;
constexpr ColorCode kButtonFaceColor = 0x8000000F;
constexpr ColorCode kButtonShadowColor = 0x80000010;
constexpr ColorCode kButtonHighlightColor = 0x80000014;
constexpr ColorCode kDarkShadowColor = 0x80000015;
constexpr ColorCode kLightColor = 0x80000016;

// The opaque screen colour of a plain or system colour.
QRgb ColorToRGB(ColorCode color);

// A screen colour as a plain ColorCode (alpha dropped).
ColorCode RGBToColor(QRgb rgb);

// A background colour the program fixes and the colour of the text on it.
// A widget takes both from here or both from the desktop's palette, never
// one of each: a dark palette would put its light text on our light panels.
//
//   constexpr ColorPair kPanelColors{16773352, kBlackColor};  // black on light blue
struct ColorPair {
  ColorCode background;
  ColorCode text;
};
