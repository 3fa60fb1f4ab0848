// The resource loader and cache: system package members, book texts and
// pictures, the cache files and their names, Ogg sounds of newer books,
// remote files, local files, and the pictures the layers get.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <vector>

#include "base/limits/pagelimits.h"
#include "base/service.h"
#include "base/workcount.h"
#include "package/zippackage.h"
#include "platform/canvas.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/pixelbudget.h"
#include "script/programbody.h"
#include "support/gif_writer.h"
#include "support/pixels.h"
#include "viewer_harness.h"

namespace {

std::string Load(TDOCViewer& viewer, const std::string& name, std::string before = "") {
  TMemoryStream stream(std::move(before));
  viewer.LoadResource(name, stream);
  EXPECT_EQ(stream.Position(), 0) << name;
  return stream.Bytes();
}

std::string PictureBytes(TPictureFormat format, TColor colour = clRed) {
  auto picture = FilledBitmap(4, 3, colour);
  TMemoryStream out;
  picture->SaveToStream(out, format);
  return out.Bytes();
}

// A sound of `size` bytes, each the low byte of its position.
std::string Sound(int size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return bytes;
}

std::string Swapped(std::string bytes) {
  std::swap_ranges(bytes.begin(), bytes.begin() + 1024, bytes.end() - 1024);
  return bytes;
}

}  // namespace

TEST_F(ViewerTest, SystemResourcesComeFromTheirPackageByFileName) {
  // The second member's name holds a character whose trail byte is "\\".
  WriteBook(install.path() / "system/sys01.dat", {{"art\\logo.bmp", "LOGO"}, {"art\\\x95\x5C-1.bmp", "HOT"}});
  struct Case {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"sys01://logo.bmp", "LOGO"},
      {"SYS01://LOGO.BMP", "LOGO"},
      {"sys01://lo go.bmp", "LOGO"},
      {"sys01://other.bmp", ""},
      {"sys01://\x95\x5C-1.bmp", "HOT"},
      {"sys02://logo.bmp", ""},
      // The package is a plain name of the system folder.
      {"sys..\\system\\sys01://logo.bmp", ""},
      {"sys/../sys01://logo.bmp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(*viewer, c.name, "old"), c.bytes) << c.name;
  EXPECT_TRUE(viewer->Cache().Empty());
}

TEST_F(ViewerTest, ASystemPackagesDirectoryIsReadAgainOnlyWhenItsFileChanged) {
  const std::filesystem::path file = install.path() / "system/sys01.dat";
  WriteBook(file, {{"logo.bmp", "LOGO"}});
  const std::uint64_t before = ThreadWorkCount().DirectoriesRead;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Load(*viewer, "sys01://logo.bmp"), "LOGO");
  EXPECT_EQ(ThreadWorkCount().DirectoriesRead, before + 1);
  WriteBook(file, {{"logo.bmp", "NEW LOGO"}});
  EXPECT_EQ(Load(*viewer, "sys01://logo.bmp"), "NEW LOGO");
  EXPECT_EQ(Load(*viewer, "sys01://logo.bmp"), "NEW LOGO");
  EXPECT_EQ(ThreadWorkCount().DirectoriesRead, before + 2);
  // A damaged package tells so at every use.
  RecordingDialogs dialogs;
  ScopedService<DialogService> scoped(dialogs);
  WriteFileBytes(file, "no package");
  EXPECT_EQ(Load(*viewer, "sys01://logo.bmp"), "");
  EXPECT_EQ(Load(*viewer, "sys01://logo.bmp"), "");
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>(2, std::string(packagemessages::Damaged)));
}

TEST_F(ViewerTest, BookTextsComeFromTheBookEveryTimeAndAreNotCached) {
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"notes.txt", "NOTES"}, {"game.wvn", "GAME"}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  EXPECT_EQ(Load(*viewer, "notes.txt"), "NOTES");
  EXPECT_EQ(Load(*viewer, "GAME.WVN"), "GAME");
  // A missing text leaves the stream as it was.
  EXPECT_EQ(Load(*viewer, "gone.txt", "old"), "old");
  EXPECT_FALSE(viewer->Cache().Has("notes.txt"));
  EXPECT_FALSE(viewer->Cache().Has("gone.txt"));
}

// A page that loads one member of its book again and again inflates it
// once for the piece of work, and pays for cutting it into lines at each
// load: a loop of loads of a long list ends within the page load's budget,
// and the next piece of work inflates the member again.
TEST_F(ViewerTest, AMemberIsInflatedOncePerPieceOfWorkAndItsLinesAreCharged) {
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "line\r\n";
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"l.txt", list}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  settings::Set(limits::kWorkStepsSetting, "4000000");
  ThreadWorkCount() = {};
  viewer->StartLoad(
      ":<SCRIPT>var n: integer;</SCRIPT>"
      "<SCRIPT>procedure again; begin LISTLOADFROMFILE(\"L\", \"l.txt\"); end;</SCRIPT>"
      "<SCRIPT>BEGIN CREATESLIST(\"L\"); while n < 100 do begin LISTLOADFROMFILE(\"L\", \"l.txt\"); n := n + 1; end; "
      "END;</SCRIPT>page");
  const int loads = std::stoi(Var("N"));
  EXPECT_GT(loads, 2);
  EXPECT_LT(loads, 20);
  EXPECT_EQ(ThreadWorkCount().PackageFilesOpened, 1u);
  viewer->RunScriptCall("again");
  settings::Reset();
  EXPECT_EQ(ThreadWorkCount().PackageFilesOpened, 2u);
}

TEST_F(ViewerTest, ABookPictureIsServedFromItsCacheFileUntilTheCacheIsCleared) {
  const std::string picture = PictureBytes(TPictureFormat::Bmp);
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"pic.bmp", picture}});
  viewer->OpenBookFile(Path("data\\b.zvk"));
  EXPECT_EQ(Load(*viewer, "pic.bmp"), picture);
  std::string file = viewer->Cache().FileOf("PIC.BMP");
  EXPECT_TRUE(std::regex_match(file, std::regex(R"(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d-\d+\.cha)"))) << file;
  auto cached = install.path() / "cache" / file;
  ASSERT_TRUE(std::filesystem::exists(cached));

  WriteFileBytes(cached, "CHANGED");
  EXPECT_EQ(Load(*viewer, "pic.bmp"), "CHANGED");
  viewer->ClearCache();
  EXPECT_FALSE(std::filesystem::exists(cached));
  EXPECT_EQ(Load(*viewer, "pic.bmp"), picture);
}

// A book opened by another road than its file (a downloaded project, a
// pictures that the book before it left in the cache: the same name is
// another picture there, or none.
TEST_F(ViewerTest, AnotherBookOrPageServesNoneOfThePicturesThatTheBookBeforeLeftInTheCache) {
  const std::string first = PictureBytes(TPictureFormat::Bmp, clRed);
  const std::string second = PictureBytes(TPictureFormat::Bmp, clBlue);
  WriteBook(install.path() / "data/a.zvk", {{"index.txt", "a"}, {"pic.bmp", first}});
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "b"}, {"pic.bmp", second}});
  install.write("cache/page.htm", "downloaded");
  struct Case {
    const char* road;
    std::function<void()> open;
    std::string picture;
  } cases[] = {
      {"a downloaded project", [&] { viewer->OpenArchive(Path("data\\b.zvk")); }, second},
      {"a downloaded page", [&] { viewer->OpenDownloadedPage(Path("cache\\page.htm")); }, ""},
  };
  for (const Case& c : cases) {
    viewer->OpenBookFile(Path("data\\a.zvk"));
    ASSERT_EQ(Load(*viewer, "pic.bmp"), first);
    const auto cached = install.path() / "cache" / viewer->Cache().FileOf("PIC.BMP");
    c.open();
    EXPECT_EQ(Load(*viewer, "pic.bmp"), c.picture) << c.road;
    EXPECT_FALSE(std::filesystem::exists(cached)) << c.road;
  }
}

TEST_F(ViewerTest, PicturesShowWhenTheCacheFolderCannotBeWritten) {
  const std::string picture = PictureBytes(TPictureFormat::Bmp);
  const std::string jpeg = PictureBytes(TPictureFormat::Jpeg);
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}, {"pic.bmp", picture}, {"photo.jpg", jpeg}});
  install.write("disk.jpg", jpeg);
  // A file where the cache folder should be: nothing can be written there,
  // as in an install folder of another user.
  std::filesystem::remove_all(install.path() / "cache");
  install.write("cache", "not a folder");
  for (bool bookOpen : {true, false}) {
    if (bookOpen) viewer->OpenBookFile(Path("data\\b.zvk"));
    else viewer->ArchiveName.clear();
    for (int i = 0; i < 2; ++i) {
      if (bookOpen) {
        EXPECT_EQ(Load(*viewer, "pic.bmp"), picture) << i;
        EXPECT_TRUE(Load(*viewer, "photo.jpg").starts_with("BM")) << i;
      }
      EXPECT_TRUE(Load(*viewer, "disk.jpg").starts_with("BM")) << bookOpen << " " << i;
    }
  }
  TBitmap shown;
  viewer->OpenBookFile(Path("data\\b.zvk"));
  viewer->ProvideImage(shown, "pic.bmp");
  EXPECT_EQ(shown.Pixel(1, 1), clRed);
}

TEST_F(ViewerTest, OggSoundsOfNewerBooksHaveTheirEndsExchanged) {
  struct Case {
    int size;
    int version;
    bool swapped;
  } cases[] = {{2047, 9, false}, {2048, 9, true}, {5000, 10, true}, {2048, 8, false}};
  for (const Case& c : cases) {
    const std::string sound = Sound(c.size);
    std::string book = "data/v" + std::to_string(c.version) + "-" + std::to_string(c.size) + ".zvk";
    WriteBook(install.path() / book, {{"index.txt", "page"}, {"s.ogg", sound}}, c.version);
    viewer->OpenBookFile(Path(book));
    const std::string expected = c.swapped ? Swapped(sound) : sound;
    EXPECT_EQ(Load(*viewer, "s.ogg"), expected) << c.size << " v" << c.version;
    // The cache keeps the bytes as the book has them.
    EXPECT_EQ(Load(*viewer, "s.ogg"), expected) << c.size << " v" << c.version << " cached";
  }
}

TEST_F(ViewerTest, ARemoteFileIsFetchedOnceAndEmptyUntilItArrives) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Load(*viewer, "http://h.example/a/b.gif", "old"), "old");
  EXPECT_EQ(viewer->Http().Count(), 1);
  EXPECT_EQ(viewer->Cache().FileOf("HTTP://H.EXAMPLE/A/B.GIF"), "?????");

  // Only the file made for the name completes it.
  viewer->SetCacheEntry("http://h.example/a/b.gif", "..\\..\\elsewhere.cha");
  EXPECT_EQ(viewer->Cache().FileOf("http://h.example/a/b.gif"), "?????");
  std::string target = viewer->Http().Job(0).TargetFile();
  WriteFileBytes(paths::HostPath(target), "GIF89a");
  viewer->SetCacheEntry("http://h.example/a/b.gif", target);
  EXPECT_EQ(Load(*viewer, "http://h.example/a/b.gif"), "GIF89a");
}

TEST_F(ViewerTest, AJpegOnDiskIsHandedOutAsBitmapEveryTime) {
  install.write("photo.jpg", PictureBytes(TPictureFormat::Jpeg));
  install.write("broken.jpg", "not a picture");
  WriteBook(install.path() / "data/b.zvk", {{"index.txt", "page"}});
  for (bool bookOpen : {true, false}) {
    if (bookOpen) viewer->OpenBookFile(Path("data\\b.zvk"));
    else viewer->ArchiveName.clear();
    viewer->ClearCache();
    for (int i = 0; i < 2; ++i) {
      std::string bytes = Load(*viewer, "photo.jpg");
      EXPECT_TRUE(bytes.starts_with("BM")) << bookOpen << " " << i;
      EXPECT_EQ(Load(*viewer, "broken.jpg", "old"), "") << bookOpen << " " << i;
    }
  }
}

TEST_F(ViewerTest, LocalFilesThatPagesNameStayInsideTheInstallFolder) {
  TempFolder outside;
  auto secret = outside.write("secret.bin", "SECRET");
  install.write("data/mine.bin", "MINE");
  EXPECT_EQ(Load(*viewer, "data\\mine.bin"), "MINE");
  EXPECT_EQ(Load(*viewer, Path("data\\mine.bin")), "MINE");
  EXPECT_EQ(Load(*viewer, paths::SystemPath(secret), "old"), "");
  EXPECT_EQ(Load(*viewer, "..\\" + paths::SystemPath(secret.filename()), "old"), "");
}

TEST_F(ViewerTest, PicturesForTheLayersComeThroughTheLoaderOrTheHost) {
  std::vector<std::string> asked;
  viewer->OnGetImage = [&](TBitmap& b, const std::string& name) {
    asked.push_back(name);
    b.SetSize(1, 1);
  };
  for (const char* name : {"imagelist://3", "Emotion://smile", "x60://y", "a30://b", "90://c"}) {
    TBitmap b;
    viewer->ProvideImage(b, name);
    EXPECT_EQ(b.Width(), 1) << name;
  }
  EXPECT_EQ(asked.size(), 5u);

  install.write("red.bmp", PictureBytes(TPictureFormat::Bmp));
  install.write("bad.bmp", "no picture");
  TBitmap red;
  viewer->ProvideImage(red, "red.bmp");
  EXPECT_EQ(red.Pixel(1, 1), clRed);
  auto kept = FilledBitmap(2, 2, clBlue);
  viewer->ProvideImage(*kept, "bad.bmp");
  viewer->ProvideImage(*kept, "61://bad.bmp");
  EXPECT_EQ(kept->Width(), 2);
  EXPECT_EQ(kept->Pixel(0, 0), clBlue);
  EXPECT_EQ(asked.size(), 5u);
}

// A GIF asked for as a still picture (a table cell's or a scene box's tiled
// background) shows its first frame, its see-through pixels white as the
// page; its animation plays only in its own object.
TEST_F(ViewerTest, AGifAskedForAsAStillPictureShowsItsFirstFrame) {
  install.write("two.gif", GifBytes(2, 2, {clRed, clBlue, clLime, clBlack}, {{{0, 1, 2, 3}}, {{1, 1, 1, 1}}}, 3));
  install.write("bad.gif", "GIF89a damaged");
  install.write("bmp.gif", PictureBytes(TPictureFormat::Bmp));
  TBitmap shown;
  viewer->ProvideImage(shown, "two.gif");
  ASSERT_EQ(shown.Width(), 2);
  ASSERT_EQ(shown.Height(), 2);
  EXPECT_EQ(shown.Pixel(0, 0), clRed);
  EXPECT_EQ(shown.Pixel(1, 0), clBlue);
  EXPECT_EQ(shown.Pixel(0, 1), clLime);
  EXPECT_EQ(shown.Pixel(1, 1), clWhite);
  for (const char* name : {"bad.gif", "bmp.gif"}) {
    auto kept = FilledBitmap(3, 3, clTeal);
    viewer->ProvideImage(*kept, name);
    EXPECT_EQ(kept->Width(), 3) << name;
    EXPECT_EQ(kept->Pixel(0, 0), clTeal) << name;
  }
}

TEST_F(ViewerTest, ABookCoverComesFromTheBooksIconOrThePlainBookPicture) {
  WriteBook(install.path() / "data/c.zvk",
            {{"index.txt", "page"}, {"img\\Bicon.bmp", PictureBytes(TPictureFormat::Bmp, clLime)}});
  WriteBook(install.path() / "data/n.zvk", {{"index.txt", "page"}});
  TBitmap cover;
  viewer->ProvideImage(cover, "BLIST%%" + Path("data\\c.zvk"));
  EXPECT_EQ(cover.Pixel(0, 0), clLime);
  for (const char* book : {"data\\n.zvk", "data\\none.zvk"}) {
    auto kept = FilledBitmap(2, 2, clBlue);
    viewer->ProvideImage(*kept, "BLIST%%" + Path(book));
    EXPECT_EQ(kept->Pixel(0, 0), clBlue) << book;
  }
  // With the system's plain book picture ("书籍.bmp"), a book without a
  // cover, or whose package is gone, shows that.
  WriteBook(install.path() / "system/sys01.dat", {{"\xCA\xE9\xBC\xAE.bmp", PictureBytes(TPictureFormat::Bmp, clTeal)}});
  for (const char* book : {"data\\n.zvk", "data\\none.zvk"}) {
    auto plain = FilledBitmap(2, 2, clBlue);
    viewer->ProvideImage(*plain, "BLIST%%" + Path(book));
    EXPECT_EQ(plain->Pixel(0, 0), clTeal) << book;
  }
  // A cover is read once a page, as every picture is.
  ThreadWorkCount() = {};
  viewer->ProvideImage(cover, "BLIST%%" + Path("data\\c.zvk"));
  EXPECT_EQ(cover.Pixel(0, 0), clLime);
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 0u);
}

TEST_F(ViewerTest, APageDecodesEachPictureOnceAndNoMoreThanItsPixelsAllow) {
  install.write("small.bmp", RunLengthBmp(100, 50));
  // 10,747,909 x 2 pixels in 64 bytes: its side is beyond any bitmap's.
  install.write("wide.bmp", RunLengthBmp(10747909, 2));
  std::string page = ":";
  for (int i = 0; i < 40; ++i) page += "<IMG SRC=\"small.bmp\"><IMG SRC=\"wide.bmp\">";
  ThreadWorkCount() = {};
  viewer->StartLoad(page);
  for (int i = 0; i < 3; ++i) {
    viewer->Relayout();
    viewer->Repaint();
  }
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 100u * 50u);
  EXPECT_EQ(viewer->Pictures().Pixels(), 100 * 50);
  TBitmap shown;
  viewer->ProvideImage(shown, "SMALL.BMP");
  EXPECT_EQ(shown.Width(), 100);
  EXPECT_EQ(shown.Pixel(99, 49), clRed);
  auto kept = FilledBitmap(2, 2, clBlue);
  viewer->ProvideImage(*kept, "wide.bmp");
  EXPECT_EQ(kept->Pixel(0, 0), clBlue);

  // Pictures of 4096 x 4096: the page holds as many as one largest bitmap
  // holds pixels, the rest stay empty; a new page starts afresh.
  page = ":";
  for (int i = 0; i < 6; ++i) {
    const std::string name = "large" + std::to_string(i) + ".bmp";
    install.write(name, RunLengthBmp(4096, 4096));
    page += "<IMG SRC=\"" + name + "\">";
  }
  ThreadWorkCount() = {};
  viewer->StartLoad(page);
  viewer->Repaint();
  EXPECT_EQ(viewer->Pictures().Pixels(), limits::kBitmapPixels);
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, static_cast<std::uint64_t>(limits::kBitmapPixels));
  viewer->StartLoad(":<IMG SRC=\"small.bmp\">");
  EXPECT_EQ(viewer->Pictures().Pixels(), 100 * 50);
}

TEST_F(ViewerTest, ViewsTogetherHoldNoMorePicturePixelsThanTheBudget) {
  constexpr std::int64_t kPicture = 2048 * 2048;
  install.write("large.bmp", RunLengthBmp(2048, 2048));
  // Two pictures and half of one more, for the views' own buffers.
  PixelBudget budget(kPicture * 5 / 2);
  ScopedService<PixelBudget> installed(budget);
  ThreadWorkCount() = {};
  // Eight frames, each a view of its own, each showing the picture.
  std::vector<std::unique_ptr<TestViewer>> frames;
  int shown = 0;
  for (int i = 0; i < 8; ++i) {
    auto& frame = frames.emplace_back(std::make_unique<TestViewer>());
    frame->SetParent(&form);
    frame->SetBounds(0, 0, kWidth, kHeight);
    frame->StartLoad(":<IMG SRC=\"large.bmp\">");
    frame->Repaint();
    TBitmap picture;
    frame->ProvideImage(picture, "large.bmp");
    if (!picture.Empty()) ++shown;
  }
  EXPECT_EQ(shown, 2);
  EXPECT_LE(budget.Held(), budget.Limit());
  // The pictures beyond the budget were refused before they were decoded.
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, static_cast<std::uint64_t>(2 * kPicture));
}

TEST_F(ViewerTest, APictureShownManyTimesHoldsItsPixelsOnce) {
  install.write("small.bmp", RunLengthBmp(100, 50));
  viewer->Repaint();
  std::string page = ":";
  for (int i = 0; i < 400; ++i) page += "<IMG SRC=\"small.bmp\">";
  ThreadWorkCount() = {};
  viewer->StartLoad(page);
  for (int i = 0; i < 3; ++i) viewer->Repaint();
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 100u * 50u);
  EXPECT_EQ(ThreadWorkCount().PixelsAllocated, 100u * 50u);
}

// A JPEG picture of a page is decoded once, straight into its bitmap; the
// BMP form that LoadResource hands out is measured against what the page
// may still decode and counts against it, so that neither a page's
// pictures nor requests for them again and again decode more.
TEST_F(ViewerTest, JpegPicturesAreMeasuredAgainstWhatThePageMayStillDecode) {
  auto photo = FilledBitmap(64, 32, clRed);
  TMemoryStream jpeg;
  photo->SaveToStream(jpeg, TPictureFormat::Jpeg);
  install.write("photo.jpg", jpeg.Bytes());
  for (int i = 0; i < 4; ++i) install.write("large" + std::to_string(i) + ".bmp", RunLengthBmp(4096, 4096));

  ThreadWorkCount() = {};
  viewer->StartLoad(":<IMG SRC=\"photo.jpg\"><IMG SRC=\"PHOTO.JPG\">");
  viewer->Repaint();
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 64u * 32u);
  TBitmap shown;
  viewer->ProvideImage(shown, "photo.jpg");
  EXPECT_EQ(shown.Width(), 64);
  EXPECT_TRUE(Load(*viewer, "photo.jpg").starts_with("BM"));
  EXPECT_TRUE(Load(*viewer, "photo.jpg").starts_with("BM"));
  EXPECT_EQ(viewer->Pictures().Pixels(), 3 * 64 * 32);

  // Once the page holds all it may, no JPEG is decoded for it.
  std::string page = ":";
  for (int i = 0; i < 4; ++i) page += "<IMG SRC=\"large" + std::to_string(i) + ".bmp\">";
  viewer->StartLoad(page + "<IMG SRC=\"photo.jpg\">");
  viewer->Repaint();
  ThreadWorkCount() = {};
  EXPECT_EQ(Load(*viewer, "photo.jpg", "old"), "");
  TBitmap refused;
  viewer->ProvideImage(refused, "photo.jpg");
  EXPECT_TRUE(refused.Empty());
  EXPECT_EQ(ThreadWorkCount().PixelsDecoded, 0u);
}

TEST_F(ViewerTest, TheOpenBooksDirectoryIsReadOncePerBook) {
  std::vector<std::pair<std::string, std::string>> members = {{"index.txt", "page"}, {"s.ogg", Sound(3000)}};
  std::string page = ":";
  for (int i = 0; i < 100; ++i) {
    members.emplace_back("t" + std::to_string(i) + ".txt", "T" + std::to_string(i));
    members.emplace_back("p" + std::to_string(i) + ".bmp", PictureBytes(TPictureFormat::Bmp));
    page += "<IMG SRC=\"p" + std::to_string(i) + ".bmp\">";
  }
  WriteBook(install.path() / "data/b.zvk", members, 9, "VR:ed:3;");
  viewer->OpenBookFile(Path("data\\b.zvk"));
  ThreadWorkCount() = {};
  viewer->StartLoad(page);
  viewer->Repaint();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 100; ++i) {
      const std::string text = "t" + std::to_string(i) + ".txt";
      EXPECT_EQ(Load(*viewer, text), "T" + std::to_string(i));
      std::unique_ptr<TMemoryStream> stream;
      viewer->LoadScriptStream(text, stream, 0);
      EXPECT_EQ(stream->Bytes(), "T" + std::to_string(i));
    }
    EXPECT_EQ(Load(*viewer, "s.ogg"), Swapped(Sound(3000)));
  }
  EXPECT_LE(ThreadWorkCount().DirectoriesRead, 1u);
  TBitmap shown;
  viewer->ProvideImage(shown, "p99.bmp");
  EXPECT_EQ(shown.Width(), 4);

  // Another file in its place is read again, once.
  members[2].second = "CHANGED";
  WriteBook(install.path() / "data/b.zvk", members, 9, "VR:ed:3;");
  const std::uint64_t before = ThreadWorkCount().DirectoriesRead;
  EXPECT_EQ(Load(*viewer, "t0.txt"), "CHANGED");
  EXPECT_EQ(Load(*viewer, "t1.txt"), "T1");
  EXPECT_EQ(ThreadWorkCount().DirectoriesRead, before + 1);
}
