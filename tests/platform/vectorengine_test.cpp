// The vector engine's rules, checked on the pixels they must give: every
// expected picture is worked out from the rule; pixels that an edge crosses
// are left out, blends are compared within a small tolerance.
#include "platform/vectorengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "platform/bitmap.h"
#include "support/pixels.h"

namespace {

constexpr VectorColor kWhite{255, 255, 255, 255};
constexpr VectorColor kBlack{0, 0, 0, 255};
constexpr VectorColor kRed{255, 0, 0, 255};

struct Box {
  double x1, y1, x2, y2;
};

std::string Hex(TColor c) {
  std::ostringstream s;
  s << std::hex << ColorToRGB(c);
  return s.str();
}

// Pixels wholly inside `box` are `inside`, pixels wholly outside are
// `outside`.
::testing::AssertionResult BoxIs(const TBitmap& b, Box box, TColor inside, TColor outside, int tolerance = 0) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      bool in = x >= box.x1 && x + 1 <= box.x2 && y >= box.y1 && y + 1 <= box.y2;
      bool out = x + 1 <= box.x1 || x >= box.x2 || y + 1 <= box.y1 || y >= box.y2;
      if (!in && !out) continue;
      TColor want = in ? inside : outside;
      if (ColourDistance(b.Pixel(x, y), want) > tolerance)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << Hex(b.Pixel(x, y)) << ", expected " << Hex(want);
    }
  return ::testing::AssertionSuccess();
}

class VectorEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine->Attach(picture);
    engine->ClearAll(kWhite);
    engine->NoLine();
    engine->FillColor(kRed);
  }

  TBitmap picture{100, 100, pf32bit};
  std::unique_ptr<VectorEngine> engine = NewVectorEngine();
};

TEST_F(VectorEngineTest, TransformationsApplyInTheOrderGiven) {
  // Translate then scale: (0..5) moves to 10..15 and doubles to 20..30.
  engine->Translate(10, 0);
  engine->Scale(2, 2);
  engine->Rectangle(0, 0, 5, 5);
  EXPECT_TRUE(BoxIs(picture, {20, 0, 30, 10}, clRed, clWhite));

  // A positive angle turns clockwise on the picture: about (50, 50), the
  // bar right of the centre goes below it.
  engine->ClearAll(kWhite);
  engine->ResetTransformations();
  engine->Translate(-50, -50);
  engine->Rotate(Deg2Rad(90));
  engine->Translate(50, 50);
  engine->Rectangle(60, 45, 90, 55);
  EXPECT_TRUE(BoxIs(picture, {45, 60, 55, 90}, clRed, clWhite, 1));

  // The affine matrix is (scale x, shear y, shear x, scale y, tx, ty);
  // ScreenToWorld undoes the whole matrix.
  engine->ResetTransformations();
  engine->Affine(2, 0, 0, 3, 5, 7);
  double x = 25, y = 37;
  engine->ScreenToWorld(x, y);
  EXPECT_DOUBLE_EQ(x, 10);
  EXPECT_DOUBLE_EQ(y, 10);
}

TEST_F(VectorEngineTest, ViewportMeetsKeepingTheAspect) {
  struct Case {
    const char* name;
    Box world, device;
    VectorEngine::ViewportOption option;
    Box drawn;
  };
  using O = VectorEngine::ViewportOption;
  const Case cases[] = {
      {"tall, centred", {0, 0, 10, 20}, {0, 0, 100, 100}, O::XMidYMid, {25, 0, 75, 100}},
      {"tall, left", {0, 0, 10, 20}, {0, 0, 100, 100}, O::XMinYMid, {0, 0, 50, 100}},
      {"wide, centred vertically", {0, 0, 20, 10}, {0, 0, 100, 100}, O::XMinYMid, {0, 25, 100, 75}},
      {"offset world and device", {10, 10, 20, 20}, {40, 20, 100, 60}, O::XMidYMid, {50, 20, 90, 60}},
      // A world without width: moved by (sx1 - wx1, sy1 - wy1), not scaled.
      {"degenerate", {0, 0, 0, 10}, {30, 40, 100, 100}, O::XMidYMid, {30, 40, 40, 50}},
  };
  for (const Case& c : cases) {
    engine->ClearAll(kWhite);
    engine->ResetTransformations();
    engine->Viewport(c.world.x1, c.world.y1, c.world.x2, c.world.y2, c.device.x1, c.device.y1, c.device.x2, c.device.y2,
                     c.option);
    if (c.world.x2 == c.world.x1) engine->Rectangle(0, 0, 10, 10);
    else engine->Rectangle(c.world.x1, c.world.y1, c.world.x2, c.world.y2);
    EXPECT_TRUE(BoxIs(picture, c.drawn, clRed, clWhite)) << c.name;
  }
}

TEST_F(VectorEngineTest, AttachResetsTheStateButKeepsThePath) {
  engine->LineWidth(6);
  engine->LineColor(kRed);
  engine->Translate(30, 30);
  engine->MasterAlpha(0.3);
  engine->BlendMode(VectorEngine::Blend::Multiply);
  engine->ResetPath();
  engine->MoveTo(0, 95.5);
  engine->LineTo(100, 95.5);

  TBitmap other(100, 100, pf32bit);
  engine->Attach(other);
  engine->ClearAll({128, 128, 128, 255});
  // White fill, black outline of width 1, no matrix, full alpha.
  engine->Rectangle(10.5, 10.5, 40.5, 40.5);
  EXPECT_EQ(other.Pixel(25, 25), clWhite);
  for (auto [x, y] : {std::pair{10, 25}, {40, 25}, {25, 10}, {25, 40}}) EXPECT_EQ(other.Pixel(x, y), clBlack);
  for (auto [x, y] : {std::pair{9, 25}, {41, 25}, {5, 5}}) EXPECT_EQ(other.Pixel(x, y), RGB(128, 128, 128));

  // The path is the rectangle now; a path built before Attach survives it.
  engine->ResetPath();
  engine->Attach(picture);
  engine->MoveTo(0, 95.5);
  engine->LineTo(100, 95.5);
  TBitmap third(100, 100, pf32bit);
  engine->Attach(third);
  engine->ClearAll(kWhite);
  engine->DrawPath(VectorEngine::DrawPathFlag::StrokeOnly);
  EXPECT_EQ(third.Pixel(50, 95), clBlack);
  EXPECT_EQ(third.Pixel(50, 93), clWhite);
}

TEST_F(VectorEngineTest, ShapesReplaceThePathAndPathsAccumulate) {
  engine->ResetPath();
  engine->MoveTo(0, 0);
  engine->LineTo(100, 0);
  engine->LineTo(100, 100);
  engine->Rectangle(10, 10, 30, 30);
  EXPECT_TRUE(BoxIs(picture, {10, 10, 30, 30}, clRed, clWhite));

  // DrawPath draws the rectangle again, not the triangle built before it.
  engine->FillColor({0, 0, 255, 255});
  engine->DrawPath(VectorEngine::DrawPathFlag::FillOnly);
  EXPECT_TRUE(BoxIs(picture, {10, 10, 30, 30}, clBlue, clWhite));

  // Path commands add figures until ResetPath.
  engine->ClearAll(kWhite);
  engine->ResetPath();
  engine->MoveTo(0, 0);
  engine->HorLineRel(20);
  engine->VerLineTo(20);
  engine->HorLineTo(0);
  engine->ClosePolygon();
  engine->MoveRel(60, 60);
  engine->LineRel(20, 0);
  engine->LineRel(0, 20);
  engine->LineTo(60, 80);
  engine->ClosePolygon();
  engine->DrawPath(VectorEngine::DrawPathFlag::FillAndStroke);
  EXPECT_EQ(picture.Pixel(10, 10), clBlue);
  EXPECT_EQ(picture.Pixel(70, 70), clBlue);
  EXPECT_EQ(picture.Pixel(40, 40), clWhite);
}

TEST_F(VectorEngineTest, DrawPathSkipsInvisiblePaintsAndKnowsItsFlags) {
  struct Case {
    const char* name;
    std::function<void(VectorEngine&)> set;
    VectorEngine::DrawPathFlag flag;
    TColor inside, border;
  };
  using F = VectorEngine::DrawPathFlag;
  auto blueLine = [](VectorEngine& e) {
    e.LineColor({0, 0, 255, 255});
    e.LineWidth(4);
  };
  const Case cases[] = {
      {"fill and stroke", blueLine, F::FillAndStroke, clRed, clBlue},
      {"stroke only", blueLine, F::StrokeOnly, clWhite, clBlue},
      {"fill only", blueLine, F::FillOnly, clRed, clWhite},
      {"fill with the line colour", blueLine, F::FillWithLineColor, clBlue, clWhite},
      {"no fill",
       [&](VectorEngine& e) {
         blueLine(e);
         e.NoFill();
       },
       F::FillAndStroke, clWhite, clBlue},
      {"no line", [](VectorEngine& e) { e.NoLine(); }, F::FillAndStroke, clRed, clWhite},
      // Width 0 draws no stroke (not a hairline).
      {"width 0",
       [&](VectorEngine& e) {
         blueLine(e);
         e.LineWidth(0);
       },
       F::FillAndStroke, clRed, clWhite},
  };
  for (const Case& c : cases) {
    engine->ClearAll(kWhite);
    engine->FillColor(kRed);
    c.set(*engine);
    engine->ResetPath();
    engine->MoveTo(20, 20);
    engine->LineTo(80, 20);
    engine->LineTo(80, 80);
    engine->LineTo(20, 80);
    engine->ClosePolygon();
    engine->DrawPath(c.flag);
    EXPECT_EQ(picture.Pixel(50, 50), c.inside) << c.name;
    // Outside the figure, inside the stroke (rows 18 to 21).
    EXPECT_EQ(picture.Pixel(50, 19), c.border) << c.name;
  }
}

TEST_F(VectorEngineTest, StrokesAreInWorldUnits) {
  engine->Scale(4, 4);
  engine->LineWidth(2);
  engine->LineColor(kRed);
  engine->LineCap(VectorEngine::CapButt);
  engine->Line(5, 10, 20, 10);
  // Width 2 at scale 4: rows 36 to 43; butt caps end at x 20 and 80.
  EXPECT_TRUE(BoxIs(picture, {20, 36, 80, 44}, clRed, clWhite));
}

TEST_F(VectorEngineTest, LinearGradientIsFrozenOnTheDevice) {
  engine->Scale(2, 1);
  engine->FillLinearGradient(0, 0, 50, 0, kBlack, kWhite, 1.0);
  // Drawn without the scale, the ramp still runs over device x 0 to 100.
  engine->ResetTransformations();
  engine->Rectangle(0, 0, 100, 100);
  for (int x : {10, 30, 50, 70, 90}) {
    // Step floor(t x 256) of the ramp that blends from step 1 to step 255.
    double t = (x + 0.5) / 100.0;
    double grey = std::clamp((std::floor(t * 256) - 1) / 254.0, 0.0, 1.0) * 255;
    int g = static_cast<int>(std::lround(grey));
    EXPECT_LE(ColourDistance(picture.Pixel(x, 50), RGB(g, g, g)), 3) << "x " << x;
  }
  EXPECT_EQ(picture.Pixel(99, 50), clWhite);
}

TEST_F(VectorEngineTest, RadialGradientCentreAndRadiusAreMappedWhenSet) {
  engine->Scale(2, 2);
  // Centre (50, 50) and radius |M(20, 20) - M(0, 0)| / sqrt 2 = 40 pixels.
  engine->FillRadialGradient(25, 25, 20, kWhite, kBlack, 1.0);
  engine->ResetTransformations();
  engine->Rectangle(0, 0, 100, 100);
  EXPECT_LE(ColourDistance(picture.Pixel(50, 50), clWhite), 4);
  // Half the radius: the middle of the ramp.
  EXPECT_LE(ColourDistance(picture.Pixel(70, 50), RGB(127, 127, 127)), 5);
  EXPECT_LE(ColourDistance(picture.Pixel(50, 89), clBlack), 8);
  EXPECT_EQ(picture.Pixel(95, 95), clBlack);

  // The three-colour form passes through its middle colour halfway.
  engine->FillRadialGradient(50, 50, 40, kWhite, kRed, kBlack);
  engine->Rectangle(0, 0, 100, 100);
  EXPECT_LE(ColourDistance(picture.Pixel(70, 50), clRed), 8);
}

TEST_F(VectorEngineTest, ImagesAreMappedOntoRectanglesAndParallelograms) {
  // A 2 x 2 picture: red, lime / blue, yellow.
  TBitmap image(2, 2, pf32bit);
  const TColor colours[] = {clRed, clLime, clBlue, clYellow};
  for (int i = 0; i < 4; ++i) {
    std::uint8_t* p = image.ScanLine(i / 2) + 4 * (i % 2);
    p[0] = static_cast<std::uint8_t>(GetBValue(colours[i]));
    p[1] = static_cast<std::uint8_t>(GetGValue(colours[i]));
    p[2] = static_cast<std::uint8_t>(GetRValue(colours[i]));
    p[3] = 255;
  }
  engine->ImageFilter(VectorEngine::Filter::NoFilter);
  engine->TransformImage(image, std::nullopt, 10, 10, 50, 50);
  EXPECT_EQ(picture.Pixel(20, 20), clRed);
  EXPECT_EQ(picture.Pixel(40, 20), clLime);
  EXPECT_EQ(picture.Pixel(20, 40), clBlue);
  EXPECT_EQ(picture.Pixel(40, 40), clYellow);
  EXPECT_EQ(picture.Pixel(55, 30), clWhite);

  // A part of the picture, turned upside down, onto a parallelogram whose
  // lower side is moved right by 40.
  engine->ClearAll(kWhite);
  engine->ImageFlip(true);
  engine->TransformImage(image, VectorEngine::ImageRect{0, 0, 1, 2}, {10, 10, 30, 10, 70, 50});
  EXPECT_EQ(picture.Pixel(20, 15), clBlue);
  EXPECT_EQ(picture.Pixel(55, 45), clRed);
  EXPECT_EQ(picture.Pixel(20, 45), clWhite);

  // The figure became the current path.
  engine->FillColor({0, 0, 0, 255});
  engine->DrawPath(VectorEngine::DrawPathFlag::FillOnly);
  EXPECT_EQ(picture.Pixel(55, 45), clBlack);
}

TEST_F(VectorEngineTest, MasterAlphaBlendsFiguresButNotClearsOrCopies) {
  engine->MasterAlpha(0.5);
  engine->Rectangle(0, 0, 50, 100);
  EXPECT_LE(ColourDistance(picture.Pixel(25, 50), RGB(255, 128, 128)), 1);

  // ClearAll and CopyImage write their pixels as they are, alpha byte too.
  engine->ClearAll({0, 0, 255, 128});
  EXPECT_EQ(picture.Pixel(25, 50), clBlue);
  EXPECT_EQ(picture.ScanLine(50)[25 * 4 + 3], 128);
  TBitmap spot(2, 1, pf32bit);
  std::uint8_t* p = spot.ScanLine(0);
  p[2] = 255, p[3] = 7, p[6] = 255, p[7] = 9;
  engine->Translate(10.7, 20.9);
  engine->CopyImage(spot, std::nullopt, 0, 0);
  EXPECT_EQ(picture.Pixel(10, 20), clRed);
  EXPECT_EQ(picture.ScanLine(20)[10 * 4 + 3], 7);
  EXPECT_EQ(picture.Pixel(12, 20), clBlue);
  // A source part lands with its own top-left corner at the point.
  engine->CopyImage(spot, VectorEngine::ImageRect{1, 0, 2, 1}, 30, 0);
  EXPECT_EQ(picture.Pixel(40, 20), clRed);
  EXPECT_EQ(picture.ScanLine(20)[40 * 4 + 3], 9);
}

TEST_F(VectorEngineTest, ADrawingSharesOnePainterThatFollowsItsPixels) {
  TBitmap shown;
  {
    VectorDrawing drawing(picture);
    // A second engine draws with the first one's painter, from its own state.
    engine->MasterAlpha(0.5);
    engine->Translate(0, 50);
    engine->Rectangle(0, 0, 50, 50);
    std::unique_ptr<VectorEngine> other = NewVectorEngine();
    other->Attach(picture);
    other->NoLine();
    other->FillColor(kBlack);
    other->Rectangle(50, 0, 100, 50);
    EXPECT_LE(ColourDistance(picture.Pixel(25, 75), RGB(255, 128, 128)), 1);
    EXPECT_EQ(picture.Pixel(75, 25), clBlack);
    EXPECT_EQ(picture.Pixel(25, 25), clWhite);

    // Pixels shared with a copy are separated before the next figure, and
    // pixels moved by a new size are followed.
    shown.Assign(picture);
    other->Rectangle(0, 0, 50, 50);
    EXPECT_EQ(shown.Pixel(25, 25), clWhite);
    EXPECT_EQ(picture.Pixel(25, 25), clBlack);
    picture.SetSize(200, 200);
    other->Rectangle(150, 150, 200, 200);
    EXPECT_EQ(picture.Pixel(175, 175), clBlack);
  }
  // After the drawing each engine paints on its own again.
  engine->ResetTransformations();
  engine->MasterAlpha(1);
  engine->Rectangle(100, 0, 150, 50);
  EXPECT_EQ(picture.Pixel(125, 25), clRed);
}

TEST_F(VectorEngineTest, ADrawingPaintsEachFigureInItsOwnState) {
  // Figures one after another with matrices, opacities, smoothing, blend
  // modes and upright raster text: the shared painter, carried over from
  // figure to figure, paints exactly what a painter for each would.
  TBitmap image(2, 2, pf32bit);
  for (int i = 0; i < 4; ++i) std::fill_n(image.ScanLine(i / 2) + 4 * (i % 2), 3, static_cast<std::uint8_t>(60 * i));
  auto scene = [&image](VectorEngine& e) {
    e.ClearAll(kWhite);
    e.LineColor(kBlack);
    e.FillColor(kRed);
    e.MasterAlpha(0.5);
    e.Rotate(0.3);
    e.Rectangle(10, 10, 60, 40);
    e.TransformImage(image, std::nullopt, 50, 50, 95, 95);
    e.ImageFilter(VectorEngine::Filter::NoFilter);
    e.TransformImage(image, std::nullopt, 5, 50, 45, 90);
    e.Font("Arial", 20, false, false, VectorEngine::FontCache::Raster, 0);
    e.Text(10, 95, "H", false, 0, 0);
    e.ResetTransformations();
    e.MasterAlpha(1);
    e.BlendMode(VectorEngine::Blend::Multiply);
    e.Ellipse(70, 20, 20, 15);
    e.BlendMode(VectorEngine::Blend::Alpha);
    e.Ellipse(20, 80, 15, 10);
  };
  TBitmap apart(100, 100, pf32bit);
  std::unique_ptr<VectorEngine> own = NewVectorEngine();
  own->Attach(apart);
  scene(*own);
  {
    VectorDrawing drawing(picture);
    scene(*engine);
  }
  EXPECT_TRUE(SamePixels(picture, apart));
}

TEST_F(VectorEngineTest, BlendModesCombineWithThePicture) {
  engine->ClearAll({0, 255, 255, 255});
  engine->BlendMode(VectorEngine::Blend::Multiply);
  engine->Rectangle(0, 0, 50, 100);
  engine->BlendMode(VectorEngine::Blend::Minus);  // drawn as plain alpha
  engine->Rectangle(50, 0, 100, 100);
  EXPECT_EQ(picture.Pixel(25, 50), clBlack);
  EXPECT_EQ(picture.Pixel(75, 50), clRed);
}

TEST_F(VectorEngineTest, TextStandsMirroredUnlessFlipped) {
  // The ink of "H" lies above its baseline when flipped and below it
  // (mirrored) when not; aligned to the top it hangs below the anchor.
  struct Case {
    const char* name;
    bool flip;
    VectorEngine::Align alignY;
    bool inkAbove;
  };
  const Case cases[] = {
      {"flipped", true, VectorEngine::AlignBottom, true},
      {"default", false, VectorEngine::AlignBottom, false},
      {"flipped, top", true, VectorEngine::AlignTop, false},
      {"default, top", false, VectorEngine::AlignTop, true},
  };
  for (auto cache : {VectorEngine::FontCache::Raster, VectorEngine::FontCache::Vector}) {
    for (const Case& c : cases) {
      engine->ClearAll(kWhite);
      engine->FillColor(kBlack);
      engine->Font("Arial", 30, false, false, cache, 0);
      engine->FlipText(c.flip);
      engine->TextAlignment(VectorEngine::AlignLeft, c.alignY);
      engine->Text(20, 50, "H", false, 0, 0);
      int above = 0, below = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
          if (picture.Pixel(x, y) != clWhite) (y < 50 ? above : below)++;
      EXPECT_GT(c.inkAbove ? above : below, 100) << c.name;
      EXPECT_LT(c.inkAbove ? below : above, 10) << c.name;
    }
  }
}

TEST_F(VectorEngineTest, TextHeightFollowsTheCacheRule) {
  // Raster: the height is taken through the matrix when Font is called;
  // vector: the outlines scale with the matrix at drawing time.
  auto inkHeight = [&] {
    int top = 100, bottom = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (picture.Pixel(x, y) != clWhite) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top + 1;
  };
  engine->FillColor(kBlack);
  engine->FlipText(true);
  engine->Font("Arial", 20, false, false, VectorEngine::FontCache::Raster, 0);
  engine->Text(10, 60, "H", false, 0, 0);
  int plain = inkHeight();

  engine->ClearAll(kWhite);
  engine->Scale(2, 2);
  engine->Text(5, 30, "H", false, 0, 0);  // font taken before the scale
  EXPECT_NEAR(inkHeight(), plain, 1);

  engine->ClearAll(kWhite);
  engine->Font("Arial", 20, false, false, VectorEngine::FontCache::Raster, 0);
  engine->Text(5, 30, "H", false, 0, 0);
  EXPECT_NEAR(inkHeight(), 2 * plain, 2);

  engine->ClearAll(kWhite);
  engine->ResetTransformations();
  engine->Font("Arial", 20, false, false, VectorEngine::FontCache::Vector, 0);
  engine->Scale(2, 2);
  engine->Text(5, 30, "H", false, 0, 0);
  EXPECT_NEAR(inkHeight(), 2 * plain, 2);
}

TEST_F(VectorEngineTest, FiguresFromExtremeNumbersStayBounded) {
  // A star of two billion rays and an arc of a billion turns draw at once
  // (as many rays as a picture can show, one whole turn).
  engine->Star(50, 50, 10, 40, 0, 2000000000);
  EXPECT_EQ(picture.Pixel(50, 50), clRed);
  engine->ClearAll(kWhite);
  engine->LineColor(kBlack);
  engine->LineWidth(3);
  engine->Arc(50, 50, 30, 30, 0, 1e9);
  EXPECT_EQ(picture.Pixel(50, 20), clBlack);
  EXPECT_EQ(picture.Pixel(50, 79), clBlack);

  // A matrix beyond the range of numbers draws nothing.
  engine->ClearAll(kWhite);
  engine->Scale(1e200, 1e200);
  engine->Scale(1e200, 1e200);
  engine->FillLinearGradient(0, 0, 1, 0, kBlack, kWhite, 1.0);
  engine->Rectangle(0, 0, 1, 1);
  engine->Font("Arial", 1e300, false, false, VectorEngine::FontCache::Vector, 0);
  engine->Text(0, 0, "x", true, 0, 0);
  engine->ResetTransformations();
  engine->CopyImage(picture, VectorEngine::ImageRect{-2147483647, 0, 2147483647, 1}, 0, 0);
  EXPECT_TRUE(BoxIs(picture, {0, 0, 0, 0}, clWhite, clWhite));
}

}  // namespace
