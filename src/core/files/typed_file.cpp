#include "core/files/typed_file.h"

#include <ctime>
#include <utility>
#include <vector>

namespace runtime {

namespace {
int pending_result = 0;
}  // namespace

int TakeFileError() {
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
  Open(record_size, &FileSystem::OpenExisting);
}

void TypedFile::Rewrite(std::size_t record_size) {
  Open(record_size, &FileSystem::Create);
}

void TypedFile::Open(std::size_t record_size, OpenStep open) {
  Discard();
  if (open_) Close();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  if (!Step(fs_->OpenFolderOf(name_, folder, leaf))) return;
  open_ = Step((fs_->*open)(folder, leaf, handle_));
  fs_->ReleaseFolder(folder);
}

void TypedFile::BlockRead(void* buffer, int count, int& done) {
  done = 0;
  if (!Step(open_ ? 0 : kFileNotOpen) || count <= 0) return;
  std::size_t bytes = 0;
  Step(fs_->Read(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  done = static_cast<int>(bytes / record_size_);
}

void TypedFile::BlockWrite(const void* buffer, int count, int& done) {
  done = 0;
  if (!Step(open_ ? 0 : kFileNotOpen) || count <= 0) return;
  std::size_t bytes = 0;
  Step(fs_->Write(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  written_ += bytes;
  done = static_cast<int>(bytes / record_size_);
}

void TypedFile::Flush() {
  if (!Step(open_ ? 0 : kFileNotOpen)) return;
  // A file written in place may have been longer than what replaces it.
  if (in_place_ && !Step(fs_->Truncate(handle_, written_))) return;
  Step(fs_->Flush(handle_));
}

void TypedFile::Close() {
  if (!Step(open_ ? 0 : kFileNotOpen)) return;
  open_ = false;
  Step(fs_->Close(handle_));
}

void TypedFile::RewriteAside(std::size_t record_size) {
  if (open_) Close();
  Discard();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  if (!Step(fs_->OpenFolderOf(name_, folder, leaf))) return;
  FileFacts old;
  bool made = Step(fs_->CheckWritable(folder, leaf)) && Step(fs_->Examine(folder, leaf, old));
  if (made) {
    signals_held_.emplace();
    // Only the owner's own file with a single name is replaced by a new one:
    // a new file would be this user's, and other names would keep the old.
    in_place_ = old.kind == FileFacts::Kind::Regular && (!old.mine || old.links > 1);
    std::string aside;
    made = in_place_ ? Step(fs_->OpenInPlace(folder, leaf, handle_))
                     : Step(fs_->CreateUnique(folder, leaf, handle_, aside));
    aside_ = std::move(aside);
  }
  if (!made) {
    in_place_ = false;
    signals_held_.reset();
    fs_->ReleaseFolder(folder);
    return;
  }
  open_ = true;
  replacing_ = true;
  folder_ = folder;
  target_ = std::move(leaf);
  written_ = 0;
}

void TypedFile::Commit() {
  if (!Step(replacing_ ? 0 : kFileNotOpen) || !Step(open_ ? kFileStillOpen : 0)) return;
  if (!in_place_) {
    if (!Step(fs_->Replace(folder_, aside_, target_))) return;
    aside_.clear();
    if (!Step(fs_->SyncFolder(folder_))) return;
  }
  EndReplace();
}

std::string TypedFile::Discard() {
  if (!replacing_) return {};
  if (open_) {
    open_ = false;
    fs_->Close(handle_);
  }
  std::string left;
  if (!aside_.empty() && fs_->Remove(folder_, aside_) != 0 && fs_->Remove(folder_, aside_) != 0) {
    left = aside_;
  }
  aside_.clear();
  EndReplace();
  return left;
}

void TypedFile::EndReplace() {
  if (!replacing_) return;
  fs_->ReleaseFolder(folder_);
  folder_ = -1;
  replacing_ = false;
  in_place_ = false;
  signals_held_.reset();
}

void TypedFile::RemoveStaleAsides(std::size_t record_size, std::int64_t age_seconds) {
  FileSystem& fs = CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  if (fs.OpenFolderOf(name_, folder, leaf) != 0) return;
  std::vector<std::string> names;
  const std::int64_t now = std::time(nullptr);
  if (fs.ListFolder(folder, names) == 0) {
    for (const std::string& name : names) {
      FileFacts facts;
      if (!IsUniqueNameBeside(name, leaf) || fs.Examine(folder, name, facts) != 0) continue;
      const bool own_leftover = facts.kind == FileFacts::Kind::Regular && facts.mine &&
                                facts.links == 1 && (facts.size == 0 || facts.size == record_size);
      if (own_leftover && now - facts.modified > age_seconds) fs.Remove(folder, name);
    }
  }
  fs.ReleaseFolder(folder);
}

}  // namespace runtime
