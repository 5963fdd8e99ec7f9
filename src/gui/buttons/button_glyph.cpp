/*
 * Cuts a strip of state images into slots of a shared image list and paints them beside a caption.
 * PaintContent runs the whole path: ComputeLayout measures and places, PaintGlyph gets its slot
 * from StateImageIndex, which builds the image on first use, and PaintCaption draws the text.
 * Slots are kept by state alone, so a new strip, image count or face colour needs them released
 * first.
 */
#include "gui/buttons/button_glyph.h"

#include "gui/buttons/glyph_list.h"
#include "gui/buttons/pixel_ops.h"

namespace {

// The transparent colour of a picture: white for a one-bit picture, else its
// bottom-left pixel.
ColorCode TransparentColorOf(const QImage& bitmap) {
  if (bitmap.depth() == 1) return kWhiteColor;
  return RGBToColor(bitmap.pixel(0, bitmap.height() - 1));
}

}  // namespace

GlyphPlacement ArrangeGlyphAndText(QRect client, QSize glyph, QSize text, GlyphLayout layout,
                                   int margin, int spacing) {
  const bool across = layout == GlyphLeft || layout == GlyphRight;
  QPoint glyph_pos, text_pos;
  if (across) {
    // The added 1 puts an odd pixel before the item: an 18 px glyph in 25 px gets 4 above and 3
    // below.
    glyph_pos.setY((client.height() - glyph.height() + 1) / 2);
    text_pos.setY((client.height() - text.height() + 1) / 2);
  } else {
    glyph_pos.setX((client.width() - glyph.width() + 1) / 2);
    text_pos.setX((client.width() - text.width() + 1) / 2);
  }
  // Done before -1 is looked at, so an item alone is never spaced automatically: with margin -1 it
  // is centred by the second case.
  if (text.width() == 0 || glyph.width() == 0) spacing = 0;

  const int room = across ? client.width() : client.height();
  const int glyph_length = across ? glyph.width() : glyph.height();
  const int text_length = across ? text.width() : text.height();
  if (margin == -1 && spacing == -1) {
    // The free room goes in thirds before, between and after: 75 px with items of 18 and 27 px
    // leaves 30, so 10 each.
    margin = (room - (glyph_length + text_length)) / 3;
    spacing = margin;
  } else if (margin == -1) {
    margin = (room - (glyph_length + spacing + text_length) + 1) / 2;
  } else if (spacing == -1) {
    spacing = (room - margin - glyph_length - text_length) / 2;
  }

  int glyph_at = margin, text_at = margin + glyph_length + spacing;
  if (layout == GlyphRight || layout == GlyphBottom) {
    // The margin now counts from the far edge: room 75, margin 17, glyph 18, spacing 4 and text 20
    // put the glyph at 40 and the text at 16.
    glyph_at = room - margin - glyph_length;
    text_at = glyph_at - spacing - text_length;
  }
  if (across) {
    glyph_pos.setX(glyph_at);
    text_pos.setX(text_at);
  } else {
    glyph_pos.setY(glyph_at);
    text_pos.setY(text_at);
  }
  return {glyph_pos + client.topLeft(), QRect(text_pos + client.topLeft(), text)};
}

ButtonGlyph::ButtonGlyph() {
  SharedGlyphCache();
}

ButtonGlyph::~ButtonGlyph() {
  // The list goes back before the cache is asked whether it is empty.
  ReleaseImages();
  FreeSharedGlyphCacheIfEmpty();
}

void ButtonGlyph::AssignSource(QImage bitmap) {
  ReleaseImages();
  source_ = std::move(bitmap);
  // OnSourceChange runs in here, before the image count is fitted to the new strip. A handler that
  // painted at once would cut the strip by the old count; ColorButton's only calls update(), which
  // paints later.
  SourceChanged();
  if (!source_.isNull() && source_.height() > 0) {
    // 36 × 18 gives 2 images; 90 × 18 would give 5 and counts as one; 40 × 18 keeps the count from
    // before.
    if (source_.width() % source_.height() == 0) {
      int count = source_.width() / source_.height();
      if (count > 4) count = 1;
      SetImageCount(count);
    }
  }
}

void ButtonGlyph::SetImageCount(int count) {
  // GlyphSize divides by the count, so zero must not get in.
  if (count == image_count_ || count <= 0) return;
  ReleaseImages();
  image_count_ = count;
}

void ButtonGlyph::SourceChanged() {
  if (!source_.isNull()) transparent_color_ = TransparentColorOf(source_);
  ReleaseImages();
  if (OnSourceChange) OnSourceChange();
}

void ButtonGlyph::ReleaseImages() {
  if (glyph_images_ == nullptr) return;
  // Slots are given up while the list is still held, and each is marked unbuilt so that none is
  // freed twice.
  for (int& slot : state_index_) {
    if (slot != -1) glyph_images_->FreeSlot(slot);
    slot = -1;
  }
  if (GlyphCache* cache = SharedGlyphCacheIfMade()) cache->ReleaseList(glyph_images_);
  glyph_images_ = nullptr;
}

QSize ButtonGlyph::GlyphSize() const {
  if (source_.isNull()) return {0, 0};
  return {source_.width() / image_count_, source_.height()};
}

int ButtonGlyph::StateImageIndex(GlyphState state, ColorCode face) {
  // Done before the lookup, so pressed and up share one slot and one built image.
  if (state == GlyphDown && image_count_ < 3) state = GlyphUp;
  if (state_index_[state] != -1) return state_index_[state];
  if (source_.width() == 0 && source_.height() == 0) return -1;

  const QSize size = GlyphSize();
  if (glyph_images_ == nullptr) {
    glyph_images_ = SharedGlyphCache().AcquireList(size.width(), size.height());
  }
  // A state beyond the strip's images is cut from the first one: latched with two images takes
  // part 0.
  const int k = state < image_count_ ? state : 0;
  const QRect part(k * size.width(), 0, size.width(), size.height());
  const QRgb face_rgb = ColorToRGB(face);
  QImage work;
  if (state == GlyphDisabled) {
    work = image_count_ >= 2 ? DisabledFromOwnImage(part, face_rgb)
                             : DisabledEngraved(size.width(), size.height(), face_rgb);
  } else {
    work = CopyAsColor(source_, part);
    PaintOverColor(work, ColorToRGB(transparent_color_), face_rgb);
  }
  state_index_[state] = glyph_images_->StoreImage(work);
  ++images_built_;
  return state_index_[state];
}

QImage ButtonGlyph::DisabledFromOwnImage(QRect part, QRgb face) const {
  // White turns highlight, gray turns shadow, the transparent colour turns
  // face; each mask is taken from the strip, so one pass never feeds the next.
  QImage work = CopyAsColor(source_, part);
  const QImage image = source_.copy(part);
  const struct {
    QRgb find, paint;
  } passes[] = {
      {ColorToRGB(kWhiteColor), ColorToRGB(kButtonHighlightColor)},
      {ColorToRGB(kGrayColor), ColorToRGB(kButtonShadowColor)},
      {ColorToRGB(transparent_color_), face},
  };
  // The transparent colour comes last: if it is white or gray itself, its pixels end as face, not
  // as highlight or shadow.
  for (const auto& pass : passes) {
    TransferThroughMask(work, {0, 0}, MonochromeByBackground(image, pass.find), pass.paint);
  }
  return work;
}

QImage ButtonGlyph::DisabledEngraved(int width, int height, QRgb face) const {
  // Only the black pixels of the glyph stay, as a shadow-coloured engraving
  // with a highlight one pixel right and below.
  const QImage black = MonochromeByBackground(source_.copy(0, 0, width, height), qRgb(0, 0, 0));
  QImage work(width, height, QImage::Format_RGB32);
  work.fill(face);
  // The highlight goes down first, so that where the two overlap the shadow stays on top.
  TransferThroughMask(work, {1, 1}, black, ColorToRGB(kButtonHighlightColor));
  TransferThroughMask(work, {0, 0}, black, ColorToRGB(kButtonShadowColor));
  return work;
}

GlyphPlacement ButtonGlyph::ComputeLayout(QPainter& canvas, QRect client, const QString& caption,
                                          GlyphLayout layout, int margin, int spacing) const {
  QSize text(0, 0);
  if (!caption.isEmpty()) text = canvas.fontMetrics().size(Qt::TextShowMnemonic, caption);
  return ArrangeGlyphAndText(client, GlyphSize(), text, layout, margin, spacing);
}

void ButtonGlyph::PaintGlyph(QPainter& canvas, int x, int y, GlyphState state, ColorCode face) {
  if (source_.width() == 0 || source_.height() == 0) return;
  const int slot = StateImageIndex(state, face);
  if (slot != -1) glyph_images_->Draw(canvas, slot, x, y);
}

void ButtonGlyph::PaintCaption(QPainter& canvas, const QString& caption, QRect bounds,
                               GlyphState state) const {
  canvas.setBackgroundMode(Qt::TransparentMode);
  canvas.setBrush(Qt::NoBrush);
  if (state == GlyphDisabled) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    canvas.setPen(QColor::fromRgb(ColorToRGB(kWhiteColor)));
    canvas.drawText(bounds.translated(1, 1), flags, caption);
    canvas.setPen(QColor::fromRgb(ColorToRGB(kGrayColor)));
    canvas.drawText(bounds, flags, caption);
  } else {
    canvas.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
  }
}

void ButtonGlyph::PaintContent(QPainter& canvas, QRect client, QRect& text_bounds, ColorCode face,
                               GlyphState state, int spacing, int margin, GlyphLayout layout,
                               const QString& caption) {
  // Margin and spacing change places between the two parameter lists; both are int, so a mix-up
  // would compile.
  const GlyphPlacement placement = ComputeLayout(canvas, client, caption, layout, margin, spacing);
  PaintGlyph(canvas, placement.glyph.x(), placement.glyph.y(), state, face);
  PaintCaption(canvas, caption, placement.text, state);
  text_bounds = placement.text;
}
