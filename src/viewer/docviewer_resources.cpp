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
#include "viewer/media/booksounds.h"
#include "viewer/media/pagepictures.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";
constexpr std::string_view kCoverMember = "Bicon.bmp";
// "sys01://书籍.bmp": a book without a cover of its own.
constexpr std::string_view kPlainBookPicture = "sys01://\xCA\xE9\xBC\xAE.bmp";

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

PageRights TDOCViewer::LoadResource(const std::string& Name, TMemoryStream& Stream) {
  return LoadPageResource(Name, Stream, JpegForm::Bitmap);
}

PageRights TDOCViewer::LoadPageResource(const std::string& Name, TMemoryStream& Stream, JpegForm Form) {
  try {
    return LoadResourceFrom(Name, Stream, PathOrigin::Page, Form);
  } catch (const std::exception&) {
    // A file that cannot be read or written gives nothing.
    Stream.Clear();
    return PageRights::None();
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

PageRights TDOCViewer::LoadIntoCache(const std::string& Name, const std::string& cacheFile, TMemoryStream& Stream,
                                     PathOrigin origin, JpegForm form) {
  std::string extension = UpperExtension(Name);
  Stream.Clear();
  PageRights rights = PageRights::None();
  TZIPPackage* book = parts_->Directory.Book(ArchiveName);
  if (book && parts_->Directory.ReadMember(ArchiveName, Name, Stream)) {
    // The copy keeps the rights of the book member it was read from.
    rights = PageRights::OfMember(ArchiveName);
    parts_->Cache.SetSource(Name, rights);
    saveCacheFile(cacheFile, Stream.Bytes());
    // The stream is emptied before the picture is decoded into it: the
    // JPEG bytes are taken out of it first.
    if (extension == ".JPG") HandOutJpeg(std::string(Stream.Bytes()), Stream, form);
    else if (extension == ".OGG" && book->Trailer.Version >= kFirstSwappedVersion) SwapOggBlocks(Stream);
  } else if (std::optional<fs::path> file = LocalFile(Name, origin); file && paths::IsRegularFile(*file)) {
    std::string bytes = ReadFileBytes(*file);
    saveCacheFile(cacheFile, bytes);
    if (extension == ".JPG") HandOutJpeg(bytes, Stream, form);
    else Stream.WriteString(bytes);
  }
  Stream.SetPosition(0);
  return rights;
}

PageRights TDOCViewer::LoadResourceFrom(const std::string& Name, TMemoryStream& Stream, PathOrigin Origin,
                                        JpegForm Form) {
  if (IsSystemMemberName(Name)) return LoadSystemMember(Name, Stream);
  std::string upper = gbk::upper(Name);
  if (!ArchiveName.empty() && ResourceCache::IsBookText(Name))
    return LoadBookText(ArchiveName, Name, Stream) ? PageRights::OfMember(ArchiveName) : PageRights::None();
  std::string cacheFile;
  if (FindCacheFile(Name, cacheFile)) {
    fs::path file = ResourceCache::PathOf(cacheFile);
    if (gbk::contains(upper, ".JPG")) {
      HandOutJpeg(ReadFileBytes(file), Stream, Form);
    } else {
      Stream.LoadFromFile(file);
      if (gbk::contains(upper, ".OGG") && !ArchiveName.empty() && BookVersion() >= kFirstSwappedVersion)
        SwapOggBlocks(Stream);
    }
    Stream.SetPosition(0);
    return parts_->Cache.SourceOf(Name);
  }
  // A download under way, or no name.
  if (cacheFile.empty() || cacheFile == ResourceCache::kPending) return PageRights::None();
  if (!ArchiveName.empty()) return LoadIntoCache(Name, cacheFile, Stream, Origin, Form);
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
  return PageRights::None();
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
    if (IsCoverPicture(Name)) {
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
    if (IsHostPicture(Name)) {
      if (OnGetImage) OnGetImage(Bitmap, Name);
      return;
    }
    parts_->Pictures.Provide(Bitmap, Name, [&](TBitmap& picture, std::int64_t maxPixels) {
      // A JPEG picture is decoded straight into the bitmap, measured first.
      TMemoryStream bytes;
      LoadPageResource(Name, bytes, JpegForm::Stored);
      if (bytes.Size() == 0) return false;
      ReadPagePicture(Name, bytes, picture, maxPixels);
      return true;
    });
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the bitmap as it was.
  }
}
