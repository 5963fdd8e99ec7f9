// Image lists shared by all buttons: one list per image size, with single
// slots claimed and freed, so that the state images of many buttons live in
// a few lists.
//
//   GlyphImageList* list = SharedGlyphCache().AcquireList(18, 18);
//   int slot = list->StoreImage(image);   // lowest free slot
//   list->Draw(painter, slot, x, y);
//   list->FreeSlot(slot);
//   SharedGlyphCache().ReleaseList(list);  // freed once no slot is in use
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

// Images of one fixed size in numbered slots. A freed slot keeps its picture
// until it is claimed again; the list never shrinks.
class GlyphImageList {
 public:
  GlyphImageList(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Number of images the list holds, used or not.
  int Count() const { return static_cast<int>(images_.size()); }
  int UsedCount() const { return used_count_; }

  // Claims the lowest free slot, growing the list by one image when none is
  // free, and puts `image` there (unmasked: it is drawn opaque).
  int StoreImage(const QImage& image);
  // Gives slot `index` back; a slot not in use is left alone.
  void FreeSlot(int index);

  const QImage& Image(int index) const { return images_[index]; }
  // Draws image `index` at its own size with its top-left corner at (x, y).
  void Draw(QPainter& canvas, int index, int x, int y) const;

 private:
  // Marks the lowest free slot used; only StoreImage claims, so that
  // UsedCount always equals the slots in use.
  int ClaimSlot();

  int width_, height_;
  std::vector<QImage> images_;
  std::vector<bool> slot_used_;  // SlotUsed
  int used_count_ = 0;
};

// The shared lists, at most one per image size.
class GlyphCache {
 public:
  // The list for images of `width` × `height`, made when there is none.
  GlyphImageList* AcquireList(int width, int height);
  // Frees `list` when no slot of it is in use; null is allowed.
  void ReleaseList(GlyphImageList* list);
  bool IsEmpty() const { return lists_.empty(); }
  int Count() const { return static_cast<int>(lists_.size()); }

 private:
  std::vector<std::unique_ptr<GlyphImageList>> lists_;
};

// The lists every button's glyph shares, process-wide as the images are:
// made by the first glyph object or image build that finds none, freed when
// a glyph object is destroyed and no list is left.
GlyphCache& SharedGlyphCache();
// The shared cache, or null while none is made.
GlyphCache* SharedGlyphCacheIfMade();
// Frees the shared cache when it holds no list.
void FreeSharedGlyphCacheIfEmpty();
