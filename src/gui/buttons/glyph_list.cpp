/*
 * Keeps button images in lists shared by size. The cache finds or makes the list for a size, the
 * list claims a slot for each stored picture, and releasing a list destroys it once no slot is in
 * use. The cache itself is made on first use and can be dropped only when it holds no list.
 */
#include "gui/buttons/glyph_list.h"

#include <algorithm>

namespace {
std::unique_ptr<GlyphCache> shared_cache;
}  // namespace

GlyphCache& SharedGlyphCache() {
  if (!shared_cache) shared_cache = std::make_unique<GlyphCache>();
  return *shared_cache;
}

GlyphCache* SharedGlyphCacheIfMade() {
  return shared_cache.get();
}

void FreeSharedGlyphCacheIfEmpty() {
  if (shared_cache && shared_cache->IsEmpty()) shared_cache.reset();
}

GlyphImageList::GlyphImageList(int width, int height) : width_(width), height_(height) {}

// With slots 0 and 2 of three in use this gives 1; with all three in use it appends a black image
// and gives 3. images_ and slot_used_ grow together, so one index serves both.
int GlyphImageList::ClaimSlot() {
  const auto free_slot = std::find(slot_used_.begin(), slot_used_.end(), false);
  auto index = static_cast<int>(free_slot - slot_used_.begin());
  if (free_slot == slot_used_.end()) {
    QImage blank(width_, height_, QImage::Format_RGB32);
    blank.fill(Qt::black);
    images_.push_back(blank);
    index = Count() - 1;
    slot_used_.resize(index + 1, false);
  }
  slot_used_[index] = true;
  return index;
}

int GlyphImageList::StoreImage(const QImage& image) {
  const int index = ClaimSlot();
  // The copy has the list's size whatever comes in: a larger image is cropped, a smaller one
  // padded.
  images_[index] = image.copy(0, 0, width_, height_).convertToFormat(QImage::Format_RGB32);
  ++used_count_;
  return index;
}

void GlyphImageList::FreeSlot(int index) {
  // Testing the flag keeps a slot freed twice from lowering used_count_ twice.
  if (index < 0 || index >= static_cast<int>(slot_used_.size()) || !slot_used_[index]) return;
  --used_count_;
  slot_used_[index] = false;
}

void GlyphImageList::Draw(QPainter& canvas, int index, int x, int y) const {
  if (index < 0 || index >= Count()) return;
  canvas.drawImage(x, y, images_[index]);
}

GlyphImageList* GlyphCache::AcquireList(int width, int height) {
  for (auto list = lists_.rbegin(); list != lists_.rend(); ++list) {
    if ((*list)->Width() == width && (*list)->Height() == height) return list->get();
  }
  lists_.push_back(std::make_unique<GlyphImageList>(width, height));
  return lists_.back().get();
}

void GlyphCache::ReleaseList(GlyphImageList* list) {
  if (list == nullptr || list->UsedCount() != 0) return;
  // Destroys the list, so pointers to it end here.
  std::erase_if(lists_, [list](const auto& held) { return held.get() == list; });
}
