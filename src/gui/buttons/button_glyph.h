// The glyph of a bitmap button: a strip of one to four images side by side
// (up, disabled, down, latched), cut into one image per state on first use
// and kept in the shared image lists; the layout of glyph and caption inside
// the button; and their painting.
//
// Every state image is built on the face colour the caller passes: the
// strip's transparent colour (its bottom-left pixel) becomes the face colour.
// A built image does not know that colour, so whoever changes it must call
// ReleaseImages (assigning the strip again does so).
//
//   ButtonGlyph glyph;
//   glyph.AssignSource(EmbeddedImage("glyphs/BBCOK.xpm"));   // 36 × 18: two images
//   QRect text;
//   glyph.PaintContent(painter, inside, text, face, GlyphUp, 4, -1, GlyphLeft, "&OK");
#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "gui/widgets/colors.h"

class GlyphImageList;

enum GlyphState : std::uint8_t { GlyphUp, GlyphDisabled, GlyphDown, GlyphLatched };
enum GlyphLayout : std::uint8_t { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// Where the glyph's top-left corner and the caption's bounds go.
struct GlyphPlacement {
  QPoint glyph;
  QRect text;
};

// The layout arithmetic: a glyph and a caption of the given sizes in `client`.
// Margin -1 centres; spacing -1 spaces automatically; spacing counts as 0
// when either the glyph or the caption has no width.
GlyphPlacement ArrangeGlyphAndText(QRect client, QSize glyph, QSize text, GlyphLayout layout,
                                   int margin, int spacing);

class ButtonGlyph {
 public:
  ButtonGlyph();
  ~ButtonGlyph();
  ButtonGlyph(const ButtonGlyph&) = delete;
  ButtonGlyph& operator=(const ButtonGlyph&) = delete;

  // The strip. A null image is an empty strip.
  const QImage& SourceBitmap() const { return source_; }
  // Images in the strip, 1 to 4.
  int ImageCount() const { return image_count_; }
  // The colour that counts as background in the strip; olive at first.
  ColorCode TransparentColor() const { return transparent_color_; }

  // Called after the strip changed; the button repaints there.
  std::function<void()> OnSourceChange;

  // Copies `bitmap` into the strip (null empties it) and takes its
  // transparent colour; when its width is an exact multiple of its height,
  // the image count becomes that multiple, or 1 when it is above 4.
  void AssignSource(QImage bitmap);
  // A new image count; 0 and the current count change nothing. Does not call
  // OnSourceChange.
  void SetImageCount(int count);
  // The strip's change notification: takes its transparent colour, releases
  // the images and calls OnSourceChange.
  void SourceChanged();
  // Frees this glyph's slots and hands its list back to the cache.
  void ReleaseImages();

  // The slot of the image for `state` on face colour `face`, built on first
  // use; -1 for an empty strip. Pressed shows the up image unless the strip
  // has three images or more.
  int StateImageIndex(GlyphState state, ColorCode face);

  // Measures the caption with the canvas's font and places glyph and caption.
  GlyphPlacement ComputeLayout(QPainter& canvas, QRect client, const QString& caption,
                               GlyphLayout layout, int margin, int spacing) const;
  void PaintGlyph(QPainter& canvas, int x, int y, GlyphState state, ColorCode face);
  // Disabled: white one pixel right and down under gray, left- and top-aligned
  // with line breaks; otherwise one centred line in the canvas's pen colour.
  // "&" underlines the next character in both.
  void PaintCaption(QPainter& canvas, const QString& caption, QRect bounds, GlyphState state) const;
  // Layout, glyph, caption; `text_bounds` receives where the caption went.
  void PaintContent(QPainter& canvas, QRect client, QRect& text_bounds, ColorCode face,
                    GlyphState state, int spacing, int margin, GlyphLayout layout,
                    const QString& caption);

  // What has been built: the list holding the images, each state's slot (-1
  // when not built), and how many images were built in all.
  GlyphImageList* GlyphImages() const { return glyph_images_; }
  int StateIndex(GlyphState state) const { return state_index_[state]; }
  int ImagesBuilt() const { return images_built_; }

 private:
  QSize GlyphSize() const;
  // The disabled image from the strip's own image 1, and the engraved one
  // made from the black pixels of a single image.
  QImage DisabledFromOwnImage(QRect part, QRgb face) const;
  QImage DisabledEngraved(int width, int height, QRgb face) const;

  QImage source_;
  GlyphImageList* glyph_images_ = nullptr;  // borrowed from SharedGlyphCache()
  std::array<int, 4> state_index_{-1, -1, -1, -1};
  ColorCode transparent_color_ = kOliveColor;
  int image_count_ = 1;
  int images_built_ = 0;
};
