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
#include "viewer/books/systempackages.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

namespace {

namespace fs = std::filesystem;

// Newer books keep their Ogg sounds with the first and last kilobyte
// exchanged.
constexpr int kFirstSwappedVersion = 9;
constexpr std::int64_t kSwapBlock = 1024;
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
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

// Replaces the stream's JPEG bytes by the picture in BMP form, measured
// against `maxPixels` before it is decoded; a picture that cannot be read
// or does not fit leaves the stream empty. Gives the pixels decoded.
std::int64_t jpegToBitmap(const std::string& jpeg, TMemoryStream& stream, std::int64_t maxPixels) {
  stream.Clear();
  try {
    TMemoryStream source(jpeg);
    TBitmap picture;
    picture.LoadFromStream(source, maxPixels);
    picture.SaveToStream(stream, TPictureFormat::Bmp);
    return std::int64_t{picture.Width()} * picture.Height();
  } catch (const std::exception&) {
    stream.Clear();
    return 0;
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

std::optional<fs::path> LocalFile(const std::string& Name, PathOrigin Origin) {
  if (Origin == PathOrigin::Host) return paths::HostPath(Name);
  return pagefiles::Opened(Name);
}

int TDOCViewer::BookVersion() {
  TZIPPackage* book = parts_->Directory.Book(ArchiveName);
  return book ? book->Trailer.Version : 0;
}

void TDOCViewer::LoadResource(const std::string& Name, TMemoryStream& Stream) {
  LoadPageResource(Name, Stream, JpegForm::Bitmap);
}

void TDOCViewer::LoadPageResource(const std::string& Name, TMemoryStream& Stream, JpegForm Form) {
  try {
    LoadResourceFrom(Name, Stream, PathOrigin::Page, Form);
  } catch (const std::exception&) {
    // A file that cannot be read or written gives nothing.
    Stream.Clear();
  }
}

// Each conversion counts against the pixels the page may decode, so that
// no number of requests for large pictures decodes more than a page may
// hold.
void TDOCViewer::HandOutJpeg(const std::string& Jpeg, TMemoryStream& Stream, JpegForm Form) {
  if (Form == JpegForm::Bitmap) {
    parts_->Pictures.Charge(jpegToBitmap(Jpeg, Stream, parts_->Pictures.Free()));
    return;
  }
  // Bytes that are no JPEG picture give what their conversion would.
  Stream.Clear();
  if (Jpeg.starts_with(kJpegSignature)) Stream.WriteString(Jpeg);
}

bool TDOCViewer::LoadBookText(const std::string& Book, const std::string& Name, TMemoryStream& Stream) {
  return parts_->Directory.ReadMember(Book, Name, Stream);
}

void TDOCViewer::LoadIntoCache(const std::string& Name, const std::string& cacheFile, TMemoryStream& Stream,
                               PathOrigin origin, JpegForm form) {
  std::string extension = extensionOf(Name);
  Stream.Clear();
  TZIPPackage* book = parts_->Directory.Book(ArchiveName);
  if (book && parts_->Directory.ReadMember(ArchiveName, Name, Stream)) {
    saveCacheFile(cacheFile, Stream.Bytes());
    // The stream is emptied before the picture is decoded into it: the
    // JPEG bytes are taken out of it first.
    if (extension == ".JPG") HandOutJpeg(std::string(Stream.Bytes()), Stream, form);
    else if (extension == ".OGG" && book->Trailer.Version >= kFirstSwappedVersion) swapOggBlocks(Stream);
  } else if (std::optional<fs::path> file = LocalFile(Name, origin); file && paths::IsRegularFile(*file)) {
    std::string bytes = ReadFileBytes(*file);
    saveCacheFile(cacheFile, bytes);
    if (extension == ".JPG") HandOutJpeg(bytes, Stream, form);
    else Stream.WriteString(bytes);
  }
  Stream.SetPosition(0);
}

void TDOCViewer::LoadResourceFrom(const std::string& Name, TMemoryStream& Stream, PathOrigin Origin, JpegForm Form) {
  if (IsSystemMemberName(Name)) {
    LoadSystemMember(Name, Stream);
    return;
  }
  std::string upper = gbk::upper(Name);
  if (!ArchiveName.empty() && (gbk::contains(upper, ".TXT") || gbk::contains(upper, ".WVN"))) {
    LoadBookText(ArchiveName, Name, Stream);
    return;
  }
  std::string cacheFile;
  if (FindCacheFile(Name, cacheFile)) {
    fs::path file = ResourceCache::PathOf(cacheFile);
    if (gbk::contains(upper, ".JPG")) {
      HandOutJpeg(ReadFileBytes(file), Stream, Form);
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
    LoadIntoCache(Name, cacheFile, Stream, Origin, Form);
    return;
  }
  Stream.Clear();
  if (std::optional<fs::path> file = LocalFile(Name, Origin); file && paths::IsRegularFile(*file)) {
    std::string bytes = ReadFileBytes(*file);
    if (gbk::contains(upper, ".JPG")) {
      saveCacheFile(cacheFile, bytes);
      HandOutJpeg(bytes, Stream, Form);
    } else {
      Stream.WriteString(bytes);
    }
  }
  Stream.SetPosition(0);
}

bool TDOCViewer::FindCacheFile(const std::string& Name, std::string& CacheFile) {
  CacheFile.clear();
  if (Name.empty()) return false;
  if (parts_->Cache.Has(Name)) {
    CacheFile = parts_->Cache.FileOf(Name);
    return CacheFile != ResourceCache::kPending && paths::IsRegularFile(ResourceCache::PathOf(CacheFile));
  }
  std::string made = parts_->Cache.NewFileName();
  if (ResourceCache::IsDownload(Name)) {
    parts_->Cache.Add(Name, made, true);
    CacheFile = ResourceCache::kPending;
    parts_->HttpPool.Download(Name, paths::SystemPath(ResourceCache::PathOf(made)));
  } else {
    parts_->Cache.Add(Name, made, false);
    CacheFile = made;
  }
  return false;
}

void TDOCViewer::SetCacheEntry(const std::string& Name, const std::string& CacheFile) {
  parts_->Cache.Complete(Name, CacheFile);
}

void TDOCViewer::ClearCache() {
  parts_->Cache.Clear();
  parts_->Pictures.Clear();
}

bool TDOCViewer::LoadCover(const std::string& Name, TBitmap& Bitmap, std::int64_t MaxPixels) {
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
  Bitmap.LoadFromStream(cover, MaxPixels);
  return true;
}

void TDOCViewer::ProvideImage(TBitmap& Bitmap, const std::string& Name) {
  try {
    std::string upper = gbk::upper(Name);
    if (upper.starts_with(kCoverPrefix)) {
      // "BLIST%%" and a package path: the book's cover, or the plain book
      // picture of the system package for a book without one, so that
      // every book shows as a book; read once a page, as other pictures.
      parts_->Pictures.Provide(Bitmap, Name, [&](TBitmap& picture, std::int64_t maxPixels) {
        bool covered = false;
        RunDroppingErrors([&] { covered = LoadCover(Name, picture, maxPixels); });
        if (covered) return true;
        TMemoryStream plain;
        LoadSystemMember(std::string(kPlainBookPicture), plain);
        if (plain.Size() == 0) return false;
        picture.LoadFromStream(plain, maxPixels);
        return true;
      });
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
    parts_->Pictures.Provide(Bitmap, Name, [&](TBitmap& picture, std::int64_t maxPixels) {
      // A JPEG picture is decoded straight into the bitmap, measured first.
      TMemoryStream bytes;
      LoadPageResource(Name, bytes, JpegForm::Stored);
      if (bytes.Size() == 0) return false;
      // A GIF plays in its own object; asked for here (for its room, or as
      // a tiled background) it is its first frame, never a blank of its
      // size that a background would show black.
      if (extensionOf(Name) == ".GIF" && !bytes.Bytes().starts_with("GIF"))
        throw EInvalidGraphic("damaged GIF picture");
      picture.LoadFromStream(bytes, maxPixels);
      return true;
    });
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the bitmap as it was.
  }
}
