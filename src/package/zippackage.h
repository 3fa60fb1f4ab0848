#pragma once
// A book or system package: a run of zlib-compressed members, a compressed
// directory and a trailer with a 128-byte label. Users create a package,
// open a file, look members up and extract them, close and free it; nothing
// stays open between uses.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/nameindex.h"
#include "base/streams.h"
#include "package/packageformat.h"

class TInflater;

namespace packagemessages {
inline constexpr std::string_view FileNotFound = "file not found!";
// "数据信息可能被损害，请关闭软件后重新运行，\r\n如果问题仍然存在，请重新安装软件或下载书籍！"
inline constexpr std::string_view Damaged =
    "\xca\xfd\xbe\xdd\xd0\xc5\xcf\xa2\xbf\xc9\xc4\xdc\xb1\xbb\xcb\xf0\xba\xa6\xa3\xac\xc7\xeb\xb9\xd8\xb1\xd5\xc8"
    "\xed\xbc\xfe\xba\xf3\xd6\xd8\xd0\xc2\xd4\xcb\xd0\xd0\xa3\xac\r\n\xc8\xe7\xb9\xfb\xce\xca\xcc\xe2\xc8\xd4\xc8"
    "\xbb\xb4\xe6\xd4\xda\xa3\xac\xc7\xeb\xd6\xd8\xd0\xc2\xb0\xb2\xd7\xb0\xc8\xed\xbc\xfe\xbb\xf2\xcf\xc2\xd4\xd8"
    "\xca\xe9\xbc\xae\xa3\xa1";
}  // namespace packagemessages

class TZIPPackage {
public:
  // DirectFile true: members are inflated straight from the file. False:
  // the member area is copied into memory at open.
  explicit TZIPPackage(bool DirectFile);
  // Rewrites the package first when Modified is set.
  ~TZIPPackage();
  TZIPPackage(const TZIPPackage&) = delete;
  TZIPPackage& operator=(const TZIPPackage&) = delete;

  // Opens the package file at the system path `path`. A missing file shows
  // "file not found!" and changes nothing (an open package stays open). A
  // damaged package shows the damage message and stays unopened, with
  // Version 0 and no label.
  void Open(std::string_view path);
  // Open without the damage message: a missing file still shows "file not
  // found!", but a package that cannot be read only stays unopened. True
  // when the package was read.
  bool OpenQuiet(std::string_view path);
  // Index of the first member whose name matches, ignoring ASCII case;
  // with NameOnly, only the file-name part of the stored names counts.
  // -1 when none matches or nothing is open.
  int IndexOf(std::string_view name) const;
  // Inflates the member into `target` from its current position, after
  // sizing it to the member's size. Does nothing for an unknown name. A
  // damaged member, and one larger than the setting
  // "package.max_member_bytes" (128 MiB), empties the target and shows the
  // damage message.
  void ExtractToStream(TMemoryStream& target, std::string_view name);
  // Inflates the member into the host file `file` piece by piece, whatever
  // its size; the file is written beside its place and renamed into it
  // when whole. Does nothing for an unknown name. A damaged member writes
  // nothing and shows the damage message. File errors throw. True when the
  // file was written.
  bool ExtractToFile(std::string_view name, const std::filesystem::path& file);
  // Writes every member into the folder (a system path) under the plain
  // file-name part of its name, piece by piece, replacing a file or link of
  // that name in any case. Does nothing when nothing is open or the folder
  // does not exist. Names that would leave the folder and damaged members
  // are skipped; a file error skips its member, and the first one throws
  // once the others are written.
  void ExtractAll(std::string_view folder);
  // The 128 label bytes when they begin with "VR:" or "IX:", else empty.
  std::string ReadLabel() const;
  // Whether ReadLabel gives a label that begins with `text`.
  static bool IsReadableLabel(std::string_view text);
  // Copies up to 128 bytes of `text` over the start of the label (the rest
  // keeps its bytes) and writes the trailer over the end of the file. Does
  // nothing unless a trailer was read. File errors throw.
  void WriteLabel(std::string_view text);
  // Forgets the entries (FileName and Trailer stay); rewrites the file
  // first when Modified is set.
  void Close();

  const std::string& FileName() const { return FileName_; }
  bool DirectFile() const { return DirectFile_; }
  int EntriesRead() const { return EntriesRead_; }
  const std::vector<TPackageEntry>& Entries() const { return Entries_; }

  // When set, Close and the destructor rewrite the directory and trailer.
  bool Modified = false;
  // When set, IndexOf compares only the file-name part of stored names.
  bool NameOnly = false;
  TPackageTrailer Trailer;

private:
  bool OpenFile(std::string_view path, bool showDamage);
  bool ReadDirectory();
  bool EntryIsSane(int index) const;
  // What one extraction reads members from: the package file, opened into
  // `file` for it and closed with it, or the copy of the member area; null
  // when the file cannot be opened.
  TStream* OpenSource(std::unique_ptr<TFileStream>& file);
  // The package's one inflater, turned to `compressedSize` bytes at the
  // position of `source`; made on first use and kept, with its buffers,
  // for every later directory and member.
  TInflater& InflaterFor(TStream& source, std::int64_t compressedSize);
  // The inflater, turned to the member `index` of `source`.
  TInflater& StartEntry(int index, TStream& source);
  bool InflateEntry(int index, TMemoryStream& target);
  // False when the member is damaged or `source` is null (the package
  // file could not be opened); `beforeCommit` runs when the member came
  // whole, right before its file takes its place.
  bool InflateEntryToFile(int index, TStream* source, const std::filesystem::path& file,
                          const std::function<void()>& beforeCommit);
  // The size of the pieces written while extracting to a file.
  static constexpr std::int64_t kWritePiece = 1 << 16;
  void Rewrite();
  void ClearEntries();

  std::string FileName_;
  bool DirectFile_;
  int EntriesRead_ = 0;
  std::vector<TPackageEntry> Entries_;
  // The first entry of each upper-cased stored name and of each
  // upper-cased file-name part, built when the directory is read, so that a
  // lookup costs the same however many members the package holds.
  NameIndex byName_;
  NameIndex byFileNamePart_;
  std::unique_ptr<TMemoryStream> DataCopy_;
  std::unique_ptr<TInflater> inflater_;
  // The piece that extracting to a file inflates into before writing it.
  std::string writePiece_;
  // A trailer was read and accepted, so the label may be written.
  bool trailerRead_ = false;
};
