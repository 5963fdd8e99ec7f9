#include "core/files/typed_file.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace Runtime {

TypedFile::~TypedFile() {
  Discard();
  if (open_) fs_->Close(handle_);
}

void TypedFile::Assign(std::string name) {
  name_ = std::move(name);
}

FileResult TypedFile::Reset(std::size_t record_size) {
  return Open(record_size, &FileSystem::OpenExisting);
}

FileResult TypedFile::Rewrite(std::size_t record_size) {
  return Open(record_size, &FileSystem::Create);
}

FileResult TypedFile::Open(std::size_t record_size, OpenStep open) {
  Discard();
  const FileResult closed = open_ ? Close() : FileResult();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  const FileResult found(fs_->OpenFolderOf(name_, folder, leaf));
  if (found.Failed()) return found;
  const FileResult opened((fs_->*open)(folder, leaf, handle_));
  open_ = opened.Succeeded();
  fs_->ReleaseFolder(folder);
  return opened.Failed() ? opened : closed;
}

FileResult TypedFile::BlockRead(void* buffer, int count, int& done) {
  done = 0;
  if (!open_) return FileResult(kFileNotOpen);
  if (count <= 0) return {};
  std::size_t bytes = 0;
  const FileResult read(
      fs_->Read(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  done = static_cast<int>(bytes / record_size_);
  return read;
}

FileResult TypedFile::BlockWrite(const void* buffer, int count, int& done) {
  done = 0;
  if (!open_) return FileResult(kFileNotOpen);
  if (count <= 0) return {};
  std::size_t bytes = 0;
  if (in_place_) overwritten_ = true;
  if (replacing_ && !in_place_) unfinished_ = true;
  const FileResult written(
      fs_->Write(handle_, buffer, record_size_ * static_cast<std::size_t>(count), bytes));
  written_ += bytes;
  done = static_cast<int>(bytes / record_size_);
  return written;
}

FileResult TypedFile::Flush() {
  if (!open_) return FileResult(kFileNotOpen);
  // A file written in place may have been longer than what replaces it.
  if (in_place_) {
    overwritten_ = true;
    const FileResult cut(fs_->Truncate(handle_, written_));
    if (cut.Failed()) return cut;
  } else if (unfinished_) {
    // A new file that is to have set-ID bits gets them once written, as a
    // write takes them away, and before it is synced.
    const FileResult finished = FinishAside();
    if (finished.Failed()) return finished;
  }
  return FileResult(fs_->Flush(handle_));
}

FileResult TypedFile::Close() {
  if (!open_) return FileResult(kFileNotOpen);
  // Written since the last Flush, or never flushed: the new file gets now
  // what its creation held back.
  const FileResult finished = unfinished_ ? FinishAside() : FileResult();
  open_ = false;
  const FileResult closed(fs_->Close(handle_));
  return finished.Failed() ? finished : closed;
}

FileResult TypedFile::FinishAside() {
  const FileResult finished(fs_->FinishUnique(old_, handle_));
  if (finished.Succeeded()) unfinished_ = false;
  return finished;
}

FileResult TypedFile::RewriteAside(std::size_t record_size) {
  const FileResult closed = open_ ? Close() : FileResult();
  Discard();
  record_size_ = record_size == 0 ? 1 : record_size;
  fs_ = &CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  FileResult result(fs_->OpenFolderOf(name_, folder, leaf));
  if (result.Failed()) return result;
  // The old file is looked up by its name once, here; from now on it is
  // only ever reached through old_ (see the header).
  FileSystem::Handle old = -1;
  result = FileResult(fs_->OpenInPlace(folder, leaf, old));
  if (result.Code() == ENOENT) result = {};
  FileFacts facts;
  if (result.Succeeded() && old >= 0) result = FileResult(fs_->ExamineOpen(old, facts));
  if (result.Succeeded()) {
    signals_held_.emplace();
    // Only the owner's own file with a single name is replaced by a new one:
    // a new file would be this user's, and other names would keep the old.
    const bool regular = old >= 0;
    in_place_ = regular && (!facts.mine || facts.links > 1);
    std::string aside;
    if (!in_place_) {
      const int code = fs_->CreateUnique(folder, leaf, old, handle_, aside);
      // A new file that cannot have the old one's group, access list or
      // attributes would take them from everyone who had them; a folder
      // that takes no new file (this user may write the file, not the
      // folder) leaves the file itself as the only place for the settings.
      in_place_ = regular && (code == kOldAccessNotCarried || code == EACCES || code == EPERM);
      if (!in_place_) result = FileResult(code);
    }
    if (in_place_) {
      result = FileResult(fs_->Duplicate(old, handle_));
      if (result.Succeeded()) {
        // Kept before the first write, to be put back if the replace fails.
        result = FileResult(ReadFromStart(old_bytes_));
        if (result.Succeeded()) {
          result =
              FileResult(old_bytes_.size() > kMostBytesInPlace ? EFBIG : fs_->Seek(handle_, 0));
        }
        if (result.Failed()) fs_->Close(handle_);
      }
    }
    aside_ = std::move(aside);
  }
  if (result.Failed()) {
    in_place_ = false;
    old_bytes_.clear();
    signals_held_.reset();
    if (old >= 0) fs_->Close(old);
    fs_->ReleaseFolder(folder);
    return result;
  }
  open_ = true;
  replacing_ = true;
  folder_ = folder;
  old_ = old;
  target_ = std::move(leaf);
  written_ = 0;
  overwritten_ = false;
  unfinished_ = false;
  return closed;
}

FileResult TypedFile::Commit() {
  if (!replacing_) return FileResult(kFileNotOpen);
  if (open_) return FileResult(kFileStillOpen);
  if (!in_place_) {
    const FileResult replaced(fs_->Replace(folder_, aside_, target_, old_));
    if (replaced.Failed()) return replaced;
    aside_.clear();
    const FileResult synced(fs_->SyncFolder(folder_));
    if (synced.Failed()) return synced;
  }
  EndReplace();
  return {};
}

DiscardOutcome TypedFile::Discard() {
  DiscardOutcome outcome;
  if (!replacing_) return outcome;
  if (in_place_ && overwritten_ && !PutBackOldBytes()) {
    outcome.old_bytes_lost = true;
    outcome.keepsake = KeepOldBytesAside();
  }
  if (open_) {
    open_ = false;
    fs_->Close(handle_);
  }
  if (!aside_.empty() && fs_->Remove(folder_, aside_) != 0 && fs_->Remove(folder_, aside_) != 0) {
    outcome.unremoved = aside_;
  }
  aside_.clear();
  EndReplace();
  return outcome;
}

int TypedFile::ReadFromStart(std::vector<unsigned char>& bytes) {
  bytes.assign(kMostBytesInPlace + 1, 0);
  std::size_t done = 0;
  const int code = fs_->Seek(handle_, 0);
  const int read = code != 0 ? code : fs_->Read(handle_, bytes.data(), bytes.size(), done);
  bytes.resize(read == 0 ? done : 0);
  return read;
}

bool TypedFile::PutBackOldBytes() {
  // A close that failed let the file go: it is reached again through the
  // handle held since it was examined, never by its name.
  if (!open_) {
    if (fs_->Duplicate(old_, handle_) != 0) return false;
    open_ = true;
  }
  const std::vector<unsigned char>& old = old_bytes_;
  std::vector<unsigned char> now;
  bool done = ReadFromStart(now) == 0;
  if (done) {
    // Only the bytes that differ are written: under a file size limit the
    // save may have written no further than that limit, and neither may this.
    std::size_t first = 0;
    while (first < old.size() && first < now.size() && now[first] == old[first]) ++first;
    std::size_t end = old.size();
    while (end > first && end <= now.size() && now[end - 1] == old[end - 1]) --end;
    std::size_t written = 0;
    if (first < end) {
      done = fs_->Seek(handle_, first) == 0 &&
             fs_->Write(handle_, old.data() + first, end - first, written) == 0;
    }
    if (done && now.size() > old.size()) done = fs_->Truncate(handle_, old.size()) == 0;
    done = done && fs_->Flush(handle_) == 0;
    // Read back: only what the file holds now says the old bytes are back.
    done = done && ReadFromStart(now) == 0 && now == old;
  }
  open_ = false;
  return fs_->Close(handle_) == 0 && done;
}

std::string TypedFile::KeepOldBytesAside() {
  FileSystem::Handle keepsake = -1;
  std::string name;
  if (fs_->CreateKeepsake(folder_, target_, keepsake, name) != 0) return {};
  std::size_t written = 0;
  bool kept = fs_->Write(keepsake, old_bytes_.data(), old_bytes_.size(), written) == 0 &&
              fs_->Flush(keepsake) == 0;
  kept = fs_->Close(keepsake) == 0 && kept;
  if (kept) kept = fs_->SyncFolder(folder_) == 0;
  if (!kept) {
    fs_->Remove(folder_, name);
    return {};
  }
  return name;
}

void TypedFile::EndReplace() {
  if (!replacing_) return;
  if (old_ >= 0) fs_->Close(old_);
  old_ = -1;
  fs_->ReleaseFolder(folder_);
  folder_ = -1;
  replacing_ = false;
  in_place_ = false;
  overwritten_ = false;
  unfinished_ = false;
  old_bytes_.clear();
  old_bytes_.shrink_to_fit();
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

std::vector<std::string> TypedFile::Keepsakes() {
  FileSystem& fs = CurrentFileSystem();
  FileSystem::Handle folder = -1;
  std::string leaf;
  std::vector<std::string> keepsakes;
  if (fs.OpenFolderOf(name_, folder, leaf) != 0) return keepsakes;
  std::vector<std::string> names;
  if (fs.ListFolder(folder, names) == 0) {
    for (const std::string& name : names) {
      FileFacts facts;
      if (!IsKeepsakeNameBeside(name, leaf) || fs.Examine(folder, name, facts) != 0) continue;
      if (facts.kind == FileFacts::Kind::Regular && facts.mine) keepsakes.push_back(name);
    }
  }
  fs.ReleaseFolder(folder);
  std::sort(keepsakes.begin(), keepsakes.end());
  return keepsakes;
}

}  // namespace Runtime
