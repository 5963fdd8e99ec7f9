// Windows colour values as the button keeps them, and their screen colours.
//
// A TColor is 0x00BBGGRR, or a system colour: 0x80000000 plus the index of
// the system colour (clBtnFace is 0x8000000F). ColorToRGB gives the screen
// colour of either, taking the Windows 10 defaults for the system colours so
// that the buttons look the same on every desktop.
#pragma once

#include <QRgb>
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clOlive = 0x008080;  // red 128, green 128, blue 0
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor cl3DDkShadow = 0x80000015;
constexpr TColor cl3DLight = 0x80000016;

// The opaque screen colour of a plain or system colour.
QRgb ColorToRGB(TColor color);

// A screen colour as a plain TColor (alpha dropped).
TColor RGBToColor(QRgb rgb);
