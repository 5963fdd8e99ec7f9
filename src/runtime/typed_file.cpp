/*
 * Moves whole records through the file system in force at opening and leaves each step's failure
 * in one code shared by all typed files. A safe replace runs RewriteAside, BlockWrite, Close,
 * Commit: until Commit renames it, the data lives under a temporary name, which Discard removes
 * when the object is reopened or destroyed.
 */
#include "runtime/typed_file.h"

#include <utility>

namespace rtl {

namespace {
int pending_result = 0;
}  // namespace

int IOResult() {
  return std::exchange(pending_result, 0);
}

TypedFile::~TypedFile() {
  Discard();
  if (open_) fs_->Close(handle_);
}

bool TypedFile::Step(int code) {
  if (code != 0) pending_result = code;
  return code == 0;
}

void TypedFile::Assign(std::string name) {
  name_ = std::move(name);
}

void TypedFile::Reset(std::size_t record_size) {
  Discard();
  if (open_) Close();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  open_ = Step(fs_->OpenExisting(name_, handle_));
}

void TypedFile::Rewrite(std::size_t record_size) {
  Discard();
  if (open_) Close();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  open_ = Step(fs_->Create(name_, handle_));
}

void TypedFile::BlockRead(void* buffer, int count, int& done) {
  done = 0;
  if (!Step(open_ ? 0 : kFileNotOpen) || count <= 0) return;
  std::size_t bytes = 0;
  Step(fs_->Read(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  // Division drops a partial record: 120 bytes of 80-byte records give 1, though the other 40
  // bytes are in the buffer too.
  done = static_cast<int>(bytes / record_size_);
}

void TypedFile::BlockWrite(const void* buffer, int count, int& done) {
  done = 0;
  if (!Step(open_ ? 0 : kFileNotOpen) || count <= 0) return;
  std::size_t bytes = 0;
  Step(fs_->Write(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  done = static_cast<int>(bytes / record_size_);
}

void TypedFile::Flush() {
  if (Step(open_ ? 0 : kFileNotOpen)) Step(fs_->Flush(handle_));
}

void TypedFile::Close() {
  if (!Step(open_ ? 0 : kFileNotOpen)) return;
  // Cleared before the call, so that a failing close is not tried again on a handle that may
  // already be released.
  open_ = false;
  Step(fs_->Close(handle_));
}

void TypedFile::RewriteAside(std::size_t record_size) {
  if (open_) Close();
  Discard();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  std::string target;
  if (!Step(fs_->ResolveLinks(name_, target)) || !Step(fs_->CheckWritable(target))) return;
  std::string aside;
  open_ = Step(fs_->CreateUnique(target, handle_, aside));
  if (!open_) return;
  aside_ = std::move(aside);
  replace_target_ = std::move(target);
}

void TypedFile::Commit() {
  if (!Step(aside_.empty() ? kFileNotOpen : 0) || !Step(open_ ? kFileStillOpen : 0)) return;
  if (!Step(fs_->Replace(aside_, replace_target_))) return;
  // Forgotten as soon as the rename succeeds, even if the folder sync then fails; after a failed
  // rename it stays, for another Commit or for Discard.
  aside_.clear();
  Step(fs_->SyncFolder(replace_target_));
}

// Results here bypass Step, so cleaning up does not replace the code of the failure that led to
// it.
void TypedFile::Discard() {
  if (aside_.empty()) return;
  if (open_) {
    open_ = false;
    fs_->Close(handle_);
  }
  fs_->Remove(aside_);
  aside_.clear();
}

}  // namespace rtl
