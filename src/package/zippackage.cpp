#include "package/zippackage.h"

#include <algorithm>
#include <filesystem>

#include "base/gbk.h"
#include "base/paths.h"
#include "package/packagenames.h"
#include "package/packagewriter.h"
#include "package/zlibstreams.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace fs = std::filesystem;

namespace {

void showDamaged() { Current<DialogService>().MessageBox(packagemessages::Damaged, "", MB_OK); }

// Inflates exactly `size` bytes into `out` in pieces of at most one
// inflater piece; false when the stream gives fewer or more bytes or fails
// its check.
bool inflateExactly(TInflater& inflater, char* out, std::int64_t size) {
  std::int64_t remaining = size;
  while (remaining > 0) {
    std::int64_t piece = std::min(remaining, TInflater::kPieceSize);
    std::int64_t got = inflater.Read(out, piece);
    if (got != piece) return false;
    out += got;
    remaining -= piece;
  }
  return inflater.EndsHere();
}

}  // namespace

TZIPPackage::TZIPPackage(bool DirectFile) : DirectFile_(DirectFile) {
  if (!DirectFile_) DataCopy_ = std::make_unique<TMemoryStream>();
}

TZIPPackage::~TZIPPackage() {
  if (Modified) RunShowingErrors([this] { Close(); });
}

void TZIPPackage::Open(std::string_view path) { OpenFile(path, true); }

bool TZIPPackage::OpenQuiet(std::string_view path) { return OpenFile(path, false); }

bool TZIPPackage::OpenFile(std::string_view path, bool showDamage) {
  std::error_code ec;
  if (!fs::is_regular_file(paths::HostPath(path), ec)) {
    Current<DialogService>().MessageBox(packagemessages::FileNotFound, "", MB_OK);
    return false;
  }
  if (EntriesRead_ > 0) Close();
  FileName_ = path;
  if (ReadDirectory()) return true;
  ClearEntries();
  Trailer = TPackageTrailer{};
  trailerRead_ = false;
  if (showDamage) showDamaged();
  return false;
}

bool TZIPPackage::ReadDirectory() {
  ClearEntries();
  trailerRead_ = false;
  try {
    TFileStream file(paths::HostPath(FileName_), FileMode::OpenRead);
    const std::int64_t fileSize = file.Size();
    if (fileSize < package::kTrailerSize) return false;
    std::string raw(package::kTrailerSize, '\0');
    file.Seek(fileSize - package::kTrailerSize, SeekOrigin::Begin);
    file.ReadBuffer(raw.data(), package::kTrailerSize);
    Trailer = TPackageTrailer::Decode(raw);

    const TPackageTrailer& t = Trailer;
    if (t.Count < 0 || t.DirSize < 0 || t.DirOffset < 0) return false;
    if (std::int64_t{t.DirOffset} + t.DirSize + package::ReservedSize(t.Version) + package::kTrailerSize > fileSize)
      return false;
    const std::int64_t directorySize = std::int64_t{t.Count} * package::kEntrySize;
    if (directorySize > std::int64_t{t.DirSize} * package::kMaxInflateRatio) return false;

    if (DataCopy_) {
      DataCopy_->SetSize(t.DirOffset);
      file.SetPosition(0);
      file.ReadBuffer(DataCopy_->Memory(), t.DirOffset);
    }
    if (t.Count > 0) {
      file.SetPosition(t.DirOffset);
      TInflater inflater(file, t.DirSize);
      std::string directory(static_cast<std::size_t>(directorySize), '\0');
      if (!inflateExactly(inflater, directory.data(), directorySize)) return false;
      Entries_.reserve(static_cast<std::size_t>(t.Count));
      keys_.reserve(static_cast<std::size_t>(t.Count));
      for (std::int64_t at = 0; at < directorySize; at += package::kEntrySize) {
        Entries_.push_back(TPackageEntry::Decode(std::string_view(directory).substr(
            static_cast<std::size_t>(at), static_cast<std::size_t>(package::kEntrySize))));
        keys_.push_back(gbk::upper(Entries_.back().Name));
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  EntriesRead_ = static_cast<int>(Entries_.size());
  trailerRead_ = true;
  return true;
}

int TZIPPackage::IndexOf(std::string_view name) const {
  if (EntriesRead_ == 0) return -1;
  const std::string wanted = gbk::upper(name);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if ((NameOnly ? FileNamePart(keys_[i]) : keys_[i]) == wanted) return static_cast<int>(i);
  }
  return -1;
}

bool TZIPPackage::InflateEntry(int index, TMemoryStream& target) {
  const TPackageEntry& e = Entries_[static_cast<std::size_t>(index)];
  const bool sane = e.OrigSize >= 0 && e.CompSize >= 0 && e.Offset >= 0 &&
                    std::int64_t{e.Offset} + e.CompSize <= Trailer.DirOffset &&
                    std::int64_t{e.OrigSize} <= std::int64_t{e.CompSize} * package::kMaxInflateRatio;
  try {
    if (sane) {
      target.SetSize(e.OrigSize);
      const std::int64_t start = target.Position();
      target.SetSize(start + e.OrigSize);
      std::unique_ptr<TFileStream> file;
      TStream* source = DataCopy_.get();
      if (DirectFile_) {
        file = std::make_unique<TFileStream>(paths::HostPath(FileName_), FileMode::OpenRead);
        source = file.get();
      }
      source->SetPosition(e.Offset);
      TInflater inflater(*source, e.CompSize);
      if (inflateExactly(inflater, target.Memory() + start, e.OrigSize)) {
        target.SetPosition(start + e.OrigSize);
        return true;
      }
    }
  } catch (const std::exception&) {
  }
  target.SetSize(0);
  return false;
}

void TZIPPackage::ExtractToStream(TMemoryStream& target, std::string_view name) {
  int index = IndexOf(name);
  if (index < 0) return;
  if (!InflateEntry(index, target)) showDamaged();
}

void TZIPPackage::ExtractAll(std::string_view folder) {
  if (EntriesRead_ == 0) return;
  const fs::path dir = paths::HostPath(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  bool damaged = false;
  TMemoryStream scratch;
  for (std::size_t i = 0; i < Entries_.size(); ++i) {
    std::optional<std::string> plain = PlainFileName(Entries_[i].Name);
    if (!plain) continue;
    // Members are taken by their stored name, so of two members with the
    // same name the first one's content is written for both.
    auto first = std::find(keys_.begin(), keys_.end(), keys_[i]);
    if (!InflateEntry(static_cast<int>(first - keys_.begin()), scratch)) {
      damaged = true;
      continue;
    }
    // An existing file of the same name in another case is replaced too.
    fs::path existing = paths::HostPath(std::string(folder) + "\\" + *plain);
    if (fs::exists(fs::symlink_status(existing))) fs::remove(existing);
    scratch.SaveToFile(dir / gbk::toUtf8(*plain));
    scratch.Clear();
  }
  if (damaged) showDamaged();
}

std::string TZIPPackage::ReadLabel() const {
  if (FileName_.empty()) return {};
  std::string label(Trailer.Label.data(), Trailer.Label.size());
  if (label.starts_with("VR:") || label.starts_with("IX:")) return label;
  return {};
}

void TZIPPackage::WriteLabel(std::string_view text) {
  if (FileName_.empty() || !trailerRead_) return;
  text.substr(0, Trailer.Label.size()).copy(Trailer.Label.data(), Trailer.Label.size());
  TFileStream file(paths::HostPath(FileName_), FileMode::OpenReadWrite);
  file.Seek(-package::kTrailerSize, SeekOrigin::End);
  file.WriteString(Trailer.Encode());
}

void TZIPPackage::Close() {
  if (FileName_.empty() || Trailer.Count == 0) return;
  if (Modified) {
    Rewrite();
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
    out.LoadFromStream(*DataCopy_);
  } else {
    TFileStream file(paths::HostPath(FileName_), FileMode::OpenRead);
    out.SetSize(Trailer.DirOffset);
    file.ReadBuffer(out.Memory(), Trailer.DirOffset);
  }
  WritePackageTail(out, Entries_, Trailer);
  ReplaceFileBytes(paths::HostPath(FileName_), out.Bytes());
}

void TZIPPackage::ClearEntries() {
  Entries_.clear();
  keys_.clear();
  if (DataCopy_) DataCopy_->Clear();
  EntriesRead_ = 0;
}
