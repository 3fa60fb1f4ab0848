// Print targets: the picture and PDF targets over Qt, and the target that
// serves before a program installs a printer.
#include <gtest/gtest.h>

#include <regex>

#include "base/streams.h"
#include "platform/bitmap.h"
#include "platform/printer.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

namespace {

// A5 at 100 dots per inch keeps the pictures small.
constexpr PageFormat kSmallPage{148, 210, 100};

int CountInk(const TBitmap& page, const TRect& area) {
  int ink = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) ink += ColourDistance(page.Pixel(x, y), clWhite) > 128;
  return ink;
}

}  // namespace

TEST(ImagePrinter, PrintsEachDocumentOnAWhitePageInTheOrientationSet) {
  auto printer = MakeImagePrinter(kSmallPage);
  ASSERT_TRUE(printer->Execute());
  EXPECT_EQ(printer->Copies(), 1);
  EXPECT_EQ(printer->PageWidth(), 583);  // 148 mm at 100 dpi
  EXPECT_EQ(printer->PageHeight(), 826);
  printer->SetOrientation(poLandscape);
  EXPECT_EQ(printer->Orientation(), poLandscape);
  EXPECT_EQ(printer->PageWidth(), 826);

  printer->BeginDoc();
  PrintCanvas& canvas = printer->Canvas();
  canvas.Brush() = {clBlack, bsSolid};
  canvas.Ellipse(100, 100, 200, 200);
  canvas.Brush().Style = bsClear;
  canvas.Font() = TFont{"Times New Roman", 20, clBlack, 0};
  canvas.TextOut(300, 100, "888");
  const TSize text = canvas.TextExtent("888");
  printer->EndDoc();

  ASSERT_EQ(printer->Pages().size(), 1u);
  const TBitmap& page = *printer->Pages()[0];
  EXPECT_EQ(page.Width(), 826);
  EXPECT_EQ(page.Pixel(150, 150), clBlack);
  EXPECT_EQ(page.Pixel(100, 200), clWhite);
  EXPECT_GT(CountInk(page, {300, 100, 300 + text.cx, 100 + text.cy}), 50);
  EXPECT_EQ(CountInk(page, {0, 0, 90, 90}), 0);
}

TEST(ImagePrinter, FontSizesArePointsAtThePrintersResolution) {
  for (int dpi : {100, 300}) {
    auto printer = MakeImagePrinter({148, 210, dpi});
    printer->BeginDoc();
    PrintCanvas& canvas = printer->Canvas();
    canvas.Font() = TFont{"Times New Roman", 72, clBlack, 0};
    const int height = canvas.TextHeight("8");
    // A 72-point font is an inch high, with the line's leading around it.
    EXPECT_GE(height, dpi) << dpi;
    EXPECT_LT(height, dpi * 3 / 2) << dpi;
    printer->EndDoc();
  }
}

TEST(PdfPrinter, WritesADocumentAsAPdfPageOfTheOrientationSet) {
  TempFolder folder;
  const auto file = folder.path() / "record.pdf";
  auto printer = MakePdfPrinter(file, kSmallPage);
  ASSERT_TRUE(printer->Execute());
  printer->SetOrientation(poLandscape);
  printer->BeginDoc();
  printer->Canvas().Brush() = {clBlack, bsSolid};
  printer->Canvas().Rectangle(10, 10, 100, 100);
  printer->EndDoc();

  const std::string pdf = ReadFileBytes(file);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
  EXPECT_GT(std::stod(box[1]), std::stod(box[2]));
}

TEST(PrintTarget, WithoutAnInstalledPrinterEveryPrintIsCancelled) {
  PrintTarget& none = Current<PrintTarget>();
  EXPECT_FALSE(none.Execute());
  EXPECT_THROW(none.BeginDoc(), EPrinter);
}
