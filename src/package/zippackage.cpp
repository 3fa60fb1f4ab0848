/*
 * Reads packages. OpenFile finds the trailer, checks its sizes against the file and inflates the
 * directory into Entries_, with two upper-case name indexes: one of whole names and one of
 * file-name parts. Members are inflated on demand, either from the package file reopened for each
 * call or, when DirectFile_ is false, from a copy of the member area loaded at open. Each stream
 * is read through the one inflater that InflaterFor restarts. When Modified is set, Close or the
 * destructor writes the tail back after the member area, while WriteLabel overwrites only the
 * trailer in place.
 */
#include "package/zippackage.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/workcount.h"
#include "package/packagenames.h"
#include "package/packagewriter.h"
#include "package/zlibstreams.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace fs = std::filesystem;

namespace {

void showDamaged() { Current<DialogService>().MessageBox(packagemessages::Damaged, "", MB_OK); }

std::int64_t maxMemberBytes() {
  // A negative setting becomes 0, which refuses every member that is not empty.
  return std::max(0, settings::GetInt(limits::kMemberBytesSetting, limits::kMemberBytes));
}

// Inflates exactly `size` bytes into `out` in pieces of at most one
// inflater piece; false when the stream gives fewer bytes or fails.
bool readExactly(TInflater& inflater, char* out, std::int64_t size) {
  std::int64_t remaining = size;
  while (remaining > 0) {
    std::int64_t piece = std::min(remaining, TInflater::kPieceSize);
    std::int64_t got = inflater.Read(out, piece);
    // A short read means the stream holds fewer bytes than the entry claims.
    if (got != piece) return false;
    out += got;
    remaining -= piece;
  }
  return true;
}

// As readExactly, and the stream must end there with a good check value.
bool inflateExactly(TInflater& inflater, char* out, std::int64_t size) {
  return readExactly(inflater, out, size) && inflater.EndsHere();
}

}  // namespace

TZIPPackage::TZIPPackage(bool DirectFile) : DirectFile_(DirectFile) {
  // Without direct file access, the member area is copied into memory when the directory is read.
  if (!DirectFile_) DataCopy_ = std::make_unique<TMemoryStream>();
}

TZIPPackage::~TZIPPackage() {
  // Pending changes are written back, and an error is shown rather than thrown out of the
  // destructor.
  if (Modified) RunShowingErrors([this] { Close(); });
}

void TZIPPackage::Open(std::string_view path) { OpenFile(path, true); }

bool TZIPPackage::OpenQuiet(std::string_view path) { return OpenFile(path, false); }

bool TZIPPackage::OpenFile(std::string_view path, bool showDamage) {
  std::error_code ec;
  // A missing file is reported even by OpenQuiet, and the package already open is left untouched.
  if (!fs::is_regular_file(paths::HostPath(path), ec)) {
    Current<DialogService>().MessageBox(packagemessages::FileNotFound, "", MB_OK);
    return false;
  }
  // Closing first writes back the pending changes of the previous package.
  if (EntriesRead_ > 0) Close();
  FileName_ = path;
  if (ReadDirectory()) return true;
  // After a failure no part of a half-read directory stays behind.
  ClearEntries();
  Trailer = TPackageTrailer{};
  trailerRead_ = false;
  if (showDamage) showDamaged();
  return false;
}

bool TZIPPackage::ReadDirectory() {
  ++ThreadWorkCount().DirectoriesRead;
  ClearEntries();
  trailerRead_ = false;
  try {
    TFileStream file(paths::HostPath(FileName_), FileMode::OpenRead);
    ++ThreadWorkCount().PackageFilesOpened;
    const std::int64_t fileSize = file.Size();
    if (fileSize < package::kTrailerSize) return false;
    std::string raw(package::kTrailerSize, '\0');
    file.Seek(fileSize - package::kTrailerSize, SeekOrigin::Begin);
    file.ReadBuffer(raw.data(), package::kTrailerSize);
    Trailer = TPackageTrailer::Decode(raw);

    const TPackageTrailer& t = Trailer;
    // Negative fields are refused before any sum below.
    if (t.Count < 0 || t.DirSize < 0 || t.DirOffset < 0) return false;
    // The directory, reserved block and trailer must fit within the file; the sum is computed in
    // 64 bits so it cannot overflow.
    if (std::int64_t{t.DirOffset} + t.DirSize + package::ReservedSize(t.Version) + package::kTrailerSize > fileSize)
      return false;
    // Every member is a zlib stream of its own before the directory, so the
    // member area bounds the count (and the memory the entries take).
    if (std::int64_t{t.Count} * package::kMinMemberSize > t.DirOffset) return false;
    const std::int64_t directorySize = std::int64_t{t.Count} * package::kEntrySize;
    // For example, a DirSize of 10 allows at most 10320 directory bytes, which is 19 entries.
    if (directorySize > std::int64_t{t.DirSize} * package::kMaxInflateRatio) return false;

    if (DataCopy_) {
      // Only the member area is copied, not the directory.
      DataCopy_->SetSize(t.DirOffset);
      file.SetPosition(0);
      file.ReadBuffer(DataCopy_->Memory(), t.DirOffset);
    }
    if (t.Count > 0) {
      file.SetPosition(t.DirOffset);
      TInflater& inflater = InflaterFor(file, t.DirSize);
      Entries_.reserve(static_cast<std::size_t>(t.Count));
      byName_.Reserve(static_cast<std::size_t>(t.Count));
      byFileNamePart_.Reserve(static_cast<std::size_t>(t.Count));
      // One entry at a time: the directory is never held whole.
      std::string entry(static_cast<std::size_t>(package::kEntrySize), '\0');
      for (std::int32_t k = 0; k < t.Count; ++k) {
        if (!readExactly(inflater, entry.data(), package::kEntrySize)) return false;
        Entries_.push_back(TPackageEntry::Decode(entry));
        // Keys are upper-cased, so lookups ignore case.
        const std::string key = gbk::upper(Entries_.back().Name);
        byName_.Add(key);
        byFileNamePart_.Add(FileNamePart(key));
      }
      // Trailing data or a bad check value fails the whole open.
      if (!inflater.EndsHere()) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  // EntriesRead_ becomes non-zero only after a complete, successful read.
  EntriesRead_ = static_cast<int>(Entries_.size());
  trailerRead_ = true;
  return true;
}

int TZIPPackage::IndexOf(std::string_view name) const {
  if (EntriesRead_ == 0) return -1;
  // The buffer is reused by every call on the same thread.
  thread_local std::string key;
  gbk::upper(name, key);
  // With NameOnly set, "FOO.TXT" also finds "DATA\\FOO.TXT".
  return (NameOnly ? byFileNamePart_ : byName_).Find(key);
}

bool TZIPPackage::EntryIsSane(int index) const {
  const TPackageEntry& e = Entries_[static_cast<std::size_t>(index)];
  // The member must lie wholly before the directory, and its claimed size must be within what its
  // compressed size can inflate to; the sums are computed in 64 bits.
  return e.OrigSize >= 0 && e.CompSize >= 0 && e.Offset >= 0 &&
         std::int64_t{e.Offset} + e.CompSize <= Trailer.DirOffset &&
         std::int64_t{e.OrigSize} <= std::int64_t{e.CompSize} * package::kMaxInflateRatio;
}

TStream* TZIPPackage::OpenSource(std::unique_ptr<TFileStream>& file) {
  // The in-memory copy is returned, and `file` stays empty.
  if (!DirectFile_) return DataCopy_.get();
  try {
    file = std::make_unique<TFileStream>(paths::HostPath(FileName_), FileMode::OpenRead);
  } catch (const std::exception&) {
    return nullptr;
  }
  ++ThreadWorkCount().PackageFilesOpened;
  return file.get();
}

TInflater& TZIPPackage::InflaterFor(TStream& source, std::int64_t compressedSize) {
  // There is one inflater shared by all streams, so only one stream can be read at a time.
  if (inflater_) inflater_->Restart(source, compressedSize);
  else inflater_ = std::make_unique<TInflater>(source, compressedSize);
  return *inflater_;
}

TInflater& TZIPPackage::StartEntry(int index, TStream& source) {
  const TPackageEntry& e = Entries_[static_cast<std::size_t>(index)];
  source.SetPosition(e.Offset);
  return InflaterFor(source, e.CompSize);
}

bool TZIPPackage::InflateEntry(int index, TMemoryStream& target) {
  const TPackageEntry& e = Entries_[static_cast<std::size_t>(index)];
  try {
    if (EntryIsSane(index) && e.OrigSize <= maxMemberBytes()) {
      target.SetSize(e.OrigSize);
      // The member is inflated at the target's current position, and the target grows by OrigSize
      // bytes from there.
      const std::int64_t start = target.Position();
      target.SetSize(start + e.OrigSize);
      std::unique_ptr<TFileStream> file;
      TStream* source = OpenSource(file);
      if (source && inflateExactly(StartEntry(index, *source), target.Memory() + start, e.OrigSize)) {
        target.SetPosition(start + e.OrigSize);
        return true;
      }
    }
  } catch (const std::exception&) {
  }
  // Any failure empties the target completely, including what it held before.
  target.SetSize(0);
  return false;
}

bool TZIPPackage::InflateEntryToFile(int index, TStream* source, const fs::path& file,
                                     const std::function<void()>& beforeCommit) {
  // A null source (the package file could not be opened) counts as damage.
  if (!source || !EntryIsSane(index)) return false;
  const TPackageEntry& e = Entries_[static_cast<std::size_t>(index)];
  TInflater* inflater = nullptr;
  try {
    inflater = &StartEntry(index, *source);
  } catch (const std::exception&) {
    return false;
  }
  // File errors of the written file throw; the member's own damage leaves
  // the folder as it was.
  ReplacingFile out(file);
  // The buffer is kept between calls.
  writePiece_.resize(static_cast<std::size_t>(kWritePiece));
  for (std::int64_t remaining = e.OrigSize; remaining > 0;) {
    const std::int64_t size = std::min(remaining, kWritePiece);
    if (!readExactly(*inflater, writePiece_.data(), size)) return false;
    out.Write(std::string_view(writePiece_.data(), static_cast<std::size_t>(size)));
    remaining -= size;
  }
  if (!inflater->EndsHere()) return false;
  // beforeCommit runs only after the whole member has inflated and passed its check.
  if (beforeCommit) beforeCommit();
  out.Commit(0644);
  return true;
}

void TZIPPackage::ExtractToStream(TMemoryStream& target, std::string_view name) {
  int index = IndexOf(name);
  // An unknown name leaves the target untouched and shows no message.
  if (index < 0) return;
  if (!InflateEntry(index, target)) showDamaged();
}

bool TZIPPackage::ExtractToFile(std::string_view name, const fs::path& file) {
  int index = IndexOf(name);
  if (index < 0) return false;
  std::unique_ptr<TFileStream> packageFile;
  // The package file opened for this call is closed when packageFile goes out of scope.
  if (InflateEntryToFile(index, OpenSource(packageFile), file, nullptr)) return true;
  showDamaged();
  return false;
}

void TZIPPackage::ExtractAll(std::string_view folder) {
  if (EntriesRead_ == 0) return;
  const fs::path dir = paths::HostPath(folder);
  std::error_code ec;
  // A folder that does not exist is ignored without a message.
  if (!fs::is_directory(dir, ec)) return;
  // The folder's names by their upper case, read once: looking each member's
  // name up on disk would read the whole folder again for every member.
  std::unordered_map<std::string, std::vector<std::string>> present;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Names on disk are grouped by paths::HostNameKey.
    present[paths::HostNameKey(name)].push_back(std::move(name));
  }
  // The package file is opened once for all members; one that cannot be
  // opened leaves every member unwritten, as damaged.
  std::unique_ptr<TFileStream> packageFile;
  TStream* source = OpenSource(packageFile);
  bool damaged = false;
  std::optional<EStreamError> fileError;
  for (std::size_t i = 0; i < Entries_.size(); ++i) {
    // A member without a plain name is refused; the others go on.
    std::optional<std::string> host = HostFileName(Entries_[i].Name);
    // Skipped without counting as damage.
    if (!host) continue;
    std::vector<std::string>& sameName = present[paths::HostNameKey(*host)];
    // An existing file of the same name in another case is replaced too.
    auto replaceOthers = [&] {
      for (const std::string& other : sameName)
        if (other != *host) fs::remove(dir / other);
      // Only the written name stays under this key for later members.
      sameName.assign(1, *host);
    };
    // Members are taken by their stored name, so of two members with the
    // same name the first one's content is written for both.
    const int first = byName_.Find(gbk::upper(Entries_[i].Name));
    try {
      if (!InflateEntryToFile(first, source, dir / *host, replaceOthers)) damaged = true;
    } catch (const std::exception& e) {
      // Only the first file error is kept, and the remaining members are still written.
      if (!fileError) fileError.emplace(e.what());
    }
  }
  if (damaged) showDamaged();
  // The damage message is shown before the file error is thrown.
  if (fileError) throw *fileError;
}

std::string TZIPPackage::ReadLabel() const {
  if (FileName_.empty()) return {};
  // All 128 bytes are returned, zero padding included.
  std::string label(Trailer.Label.data(), Trailer.Label.size());
  return IsReadableLabel(label) ? label : std::string();
}

bool TZIPPackage::IsReadableLabel(std::string_view text) { return text.starts_with("VR:") || text.starts_with("IX:"); }

void TZIPPackage::WriteLabel(std::string_view text) {
  // The label is written only after a successful read of the trailer, so the trailer bytes are
  // never overwritten with default values.
  if (FileName_.empty() || !trailerRead_) return;
  // At most 128 bytes of the text are taken.
  text.substr(0, Trailer.Label.size()).copy(Trailer.Label.data(), Trailer.Label.size());
  TFileStream file(paths::HostPath(FileName_), FileMode::OpenReadWrite);
  // Only the last 144 bytes are overwritten; the members and the directory stay as they are.
  file.Seek(-package::kTrailerSize, SeekOrigin::End);
  file.WriteString(Trailer.Encode());
  file.Close();
}

void TZIPPackage::Close() {
  // A package whose trailer counts no entries is never rewritten, even when Modified is set.
  if (FileName_.empty() || Trailer.Count == 0) return;
  if (Modified) {
    Rewrite();
    // The trailer is cleared, so WriteLabel does nothing until the package is read again.
    Trailer = TPackageTrailer{};
    trailerRead_ = false;
    Modified = false;
  }
  ClearEntries();
}

void TZIPPackage::Rewrite() {
  if (Entries_.empty()) return;
  TMemoryStream out;
  if (DataCopy_) {
    // The copy holds exactly the member area.
    out.LoadFromStream(*DataCopy_);
  } else {
    TFileStream file(paths::HostPath(FileName_), FileMode::OpenRead);
    out.SetSize(Trailer.DirOffset);
    // Reads the member area, everything before the old directory.
    file.ReadBuffer(out.Memory(), Trailer.DirOffset);
  }
  // The old Version and Label are kept, while Count, DirOffset and DirSize are recomputed from the
  // entries in memory.
  WritePackageTail(out, Entries_, Trailer);
  // The whole file is replaced by the rebuilt bytes.
  ReplaceFileBytes(paths::HostPath(FileName_), out.Bytes());
}

void TZIPPackage::ClearEntries() {
  Entries_.clear();
  byName_.Clear();
  byFileNamePart_.Clear();
  if (DataCopy_) DataCopy_->Clear();
  EntriesRead_ = 0;
}
