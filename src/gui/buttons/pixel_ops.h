// The few bitmap transfers the glyph images are built with, on QImage.
//
// Colour pictures are Format_RGB32; a monochrome picture is Format_Mono whose
// index 1 is white and index 0 black. Colours are compared without alpha.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

// A part of a picture as an opaque colour picture (a one-bit picture comes out
// black and white).
QImage CopyAsColor(const QImage& source, QRect part);

// Paints `brush` over every pixel of `image` that has colour `color`.
void PaintOverColor(QImage& image, QRgb color, QRgb brush);

// One bit per pixel by comparison with a background colour: white where the
// pixel equals `background`, black elsewhere (a colour-to-monochrome copy).
QImage MonochromeByBackground(const QImage& source, QRgb background);

// The transfer with raster operation 00E20746: each destination pixel D under
// the monochrome source S (expanded with text colour black and background
// white) becomes ((D xor brush) and S) xor D. So `brush` lands where S is white
// and D stays where S is black. S's top-left corner goes to `at`; what falls
// outside `dest` is clipped.
void TransferThroughMask(QImage& dest, QPoint at, const QImage& mono, QRgb brush);
