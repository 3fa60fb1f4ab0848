// TDOCViewer: the resource loader and cache - system package members, book
// members, cached files, local files and remote files - and the pictures
// it gives the layers.
#include <algorithm>
#include <system_error>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "platform/eventguard.h"
#include "platform/gifimage.h"
#include "viewer/docviewer.h"
#include "viewer/systempackages.h"

namespace {

namespace fs = std::filesystem;

// Newer books keep their Ogg sounds with the first and last kilobyte
// exchanged.
constexpr int kFirstSwappedVersion = 9;
constexpr std::int64_t kSwapBlock = 1024;
constexpr std::string_view kCoverPrefix = "BLIST";
constexpr std::string_view kCoverMember = "Bicon.bmp";
// "sys01://书籍.bmp": a book without a cover of its own.
constexpr std::string_view kPlainBookPicture = "sys01://\xCA\xE9\xBC\xAE.bmp";
// Picture names that the host window answers.
constexpr std::string_view kHostSchemesUpper[] = {"IMAGELIST://", "EMOTION://"};
constexpr std::string_view kHostSchemes[] = {"30://", "60://", "90://"};

// The upper-cased extension of a name: from its last "." after the last
// folder separator.
std::string extensionOf(std::string_view name) {
  std::size_t folder = gbk::findLastOf(name, "\\/");
  std::size_t dot = gbk::findLastOf(name, ".");
  if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder)) return {};
  return gbk::upper(name.substr(dot));
}

void swapOggBlocks(TMemoryStream& stream) {
  std::int64_t size = stream.Size();
  if (size < 2 * kSwapBlock) return;
  char* bytes = stream.Memory();
  std::swap_ranges(bytes, bytes + kSwapBlock, bytes + size - kSwapBlock);
}

// Replaces the stream's JPEG bytes by the picture in BMP form; a picture
// that cannot be read leaves the stream empty.
void jpegToBitmap(const std::string& jpeg, TMemoryStream& stream) {
  stream.Clear();
  try {
    TMemoryStream source(jpeg);
    TBitmap picture;
    picture.LoadFromStream(source);
    picture.SaveToStream(stream, TPictureFormat::Bmp);
  } catch (const std::exception&) {
    stream.Clear();
  }
}

// The cache file is a copy for later reads, written whole or not at all: a
// cache folder that cannot be written (an install folder of another user)
// leaves the resource to be read again from where it came, and it still
// shows.
void saveCacheFile(const std::string& cacheFile, std::string_view bytes) {
  RunDroppingErrors([&] { ReplaceFileBytes(ResourceCache::PathOf(cacheFile), bytes); });
}

}  // namespace

std::optional<fs::path> TDOCViewer::LocalFile(const std::string& name, PathOrigin origin) const {
  if (origin == PathOrigin::Host) return paths::HostPath(name);
  return pagefiles::Opened(name);
}

int TDOCViewer::BookVersion() {
  TZIPPackage* book = bookDirectory_.Book(ArchiveName);
  return book ? book->Trailer.Version : 0;
}

void TDOCViewer::LoadResource(const std::string& Name, TMemoryStream& Stream) {
  try {
    LoadResourceFrom(Name, Stream, PathOrigin::Page);
  } catch (const std::exception&) {
    // A file that cannot be read or written gives nothing.
    Stream.Clear();
  }
}

bool TDOCViewer::LoadBookText(const std::string& Name, TMemoryStream& Stream) {
  TZIPPackage* book = bookDirectory_.Book(ArchiveName);
  if (!book || book->IndexOf(Name) < 0) return false;
  Stream.Clear();
  book->ExtractToStream(Stream, Name);
  Stream.SetPosition(0);
  return true;
}

void TDOCViewer::LoadIntoCache(const std::string& Name, const std::string& cacheFile, TMemoryStream& Stream,
                               PathOrigin origin) {
  std::string extension = extensionOf(Name);
  Stream.Clear();
  TZIPPackage* book = bookDirectory_.Book(ArchiveName);
  if (book && book->IndexOf(Name) >= 0) {
    book->ExtractToStream(Stream, Name);
    saveCacheFile(cacheFile, Stream.Bytes());
    // The stream is emptied before the picture is decoded into it: the
    // JPEG bytes are taken out of it first.
    if (extension == ".JPG") jpegToBitmap(std::string(Stream.Bytes()), Stream);
    else if (extension == ".OGG" && book->Trailer.Version >= kFirstSwappedVersion) swapOggBlocks(Stream);
  } else if (std::optional<fs::path> file = LocalFile(Name, origin); file && paths::IsRegularFile(*file)) {
    std::string bytes = ReadFileBytes(*file);
    saveCacheFile(cacheFile, bytes);
    if (extension == ".JPG") jpegToBitmap(bytes, Stream);
    else Stream.WriteString(bytes);
  }
  Stream.SetPosition(0);
}

void TDOCViewer::LoadResourceFrom(const std::string& Name, TMemoryStream& Stream, PathOrigin Origin) {
  if (gbk::startsWithNoCase(Name, "SYS") && gbk::contains(Name, "://")) {
    LoadSystemMember(Name, Stream);
    return;
  }
  std::string upper = gbk::upper(Name);
  if (!ArchiveName.empty() && (gbk::contains(upper, ".TXT") || gbk::contains(upper, ".WVN"))) {
    LoadBookText(Name, Stream);
    return;
  }
  std::string cacheFile;
  if (FindCacheFile(Name, cacheFile)) {
    fs::path file = ResourceCache::PathOf(cacheFile);
    if (gbk::contains(upper, ".JPG")) {
      jpegToBitmap(ReadFileBytes(file), Stream);
    } else {
      Stream.LoadFromFile(file);
      if (gbk::contains(upper, ".OGG") && !ArchiveName.empty() && BookVersion() >= kFirstSwappedVersion)
        swapOggBlocks(Stream);
    }
    Stream.SetPosition(0);
    return;
  }
  // A download under way, or no name.
  if (cacheFile.empty() || cacheFile == ResourceCache::kPending) return;
  if (!ArchiveName.empty()) {
    LoadIntoCache(Name, cacheFile, Stream, Origin);
    return;
  }
  Stream.Clear();
  if (std::optional<fs::path> file = LocalFile(Name, Origin); file && paths::IsRegularFile(*file)) {
    std::string bytes = ReadFileBytes(*file);
    if (gbk::contains(upper, ".JPG")) {
      saveCacheFile(cacheFile, bytes);
      jpegToBitmap(bytes, Stream);
    } else {
      Stream.WriteString(bytes);
    }
  }
  Stream.SetPosition(0);
}

bool TDOCViewer::FindCacheFile(const std::string& Name, std::string& CacheFile) {
  CacheFile.clear();
  if (Name.empty()) return false;
  if (cache_.Has(Name)) {
    CacheFile = cache_.FileOf(Name);
    return CacheFile != ResourceCache::kPending && paths::IsRegularFile(ResourceCache::PathOf(CacheFile));
  }
  std::string made = cache_.NewFileName();
  if (ResourceCache::IsDownload(Name)) {
    cache_.Add(Name, made, true);
    CacheFile = ResourceCache::kPending;
    httpPool_.Download(Name, paths::SystemPath(ResourceCache::PathOf(made)));
  } else {
    cache_.Add(Name, made, false);
    CacheFile = made;
  }
  return false;
}

void TDOCViewer::SetCacheEntry(const std::string& Name, const std::string& CacheFile) {
  cache_.Complete(Name, CacheFile);
}

void TDOCViewer::ClearCache() {
  cache_.Clear();
  pictures_.Clear();
}

bool TDOCViewer::LoadCover(const std::string& Name, TBitmap& Bitmap) {
  std::size_t mark = gbk::find(Name, '%');
  if (mark == std::string::npos) return false;
  std::optional<fs::path> file = LocalFile(Name.substr(std::min(mark + 2, Name.size())), PathOrigin::Page);
  if (!file || !paths::IsRegularFile(*file)) return false;
  TZIPPackage book(true);
  book.NameOnly = true;
  book.Open(paths::SystemPath(*file));
  if (book.IndexOf(kCoverMember) < 0) return false;
  TMemoryStream cover;
  book.ExtractToStream(cover, kCoverMember);
  cover.SetPosition(0);
  Bitmap.LoadFromStream(cover);
  return true;
}

void TDOCViewer::ProvideImage(TBitmap& Bitmap, const std::string& Name) {
  try {
    std::string upper = gbk::upper(Name);
    if (upper.starts_with(kCoverPrefix)) {
      // "BLIST%%" and a package path: the book's cover, or the plain book
      // picture of the system package for a book without one, so that
      // every book shows as a book.
      bool covered = false;
      RunDroppingErrors([&] { covered = LoadCover(Name, Bitmap); });
      if (!covered) {
        TMemoryStream plain;
        LoadSystemMember(std::string(kPlainBookPicture), plain);
        if (plain.Size() > 0) Bitmap.LoadFromStream(plain);
      }
      return;
    }
    bool forHost = std::any_of(std::begin(kHostSchemesUpper), std::end(kHostSchemesUpper),
                               [&](std::string_view s) { return gbk::contains(upper, s); }) ||
                   std::any_of(std::begin(kHostSchemes), std::end(kHostSchemes),
                               [&](std::string_view s) { return gbk::contains(Name, s); });
    if (forHost) {
      if (OnGetImage) OnGetImage(Bitmap, Name);
      return;
    }
    pictures_.Provide(Bitmap, Name, [&](TBitmap& picture, std::int64_t maxPixels) {
      TMemoryStream bytes;
      LoadResource(Name, bytes);
      if (bytes.Size() == 0) return false;
      if (extensionOf(Name) == ".GIF") {
        // The picture itself plays in its own object; the flow only keeps
        // its room.
        TGIFImage gif;
        gif.LoadFromStream(bytes);
        if (std::int64_t{gif.Width()} * gif.Height() > maxPixels) throw EInvalidGraphic("picture is too large");
        picture.SetSize(gif.Width(), gif.Height());
      } else {
        picture.LoadFromStream(bytes, maxPixels);
      }
      return true;
    });
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the bitmap as it was.
  }
}
