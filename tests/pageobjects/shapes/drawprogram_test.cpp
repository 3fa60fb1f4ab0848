// Drawing programs against the engine calls they make, through a recording
// engine; the messages of missing arguments and the conversion errors.
#include "pageobjects/shapes/drawprogram.h"

#include <gtest/gtest.h>

#include "base/sysutils.h"
#include "platform/bitmap.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/recordingvectorengine.h"

namespace {

struct Outcome {
  std::vector<std::string> calls;
  std::vector<std::string> messages;
};

// Runs `program` (lines separated by "\n") for a 200 x 100 picture; the
// image hook fills 3 x 2 pictures.
Outcome RunLines(const std::string& program, bool withImageHook = true) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs(dialogs);
  RecordingVectorEngine engine;
  std::string in, out;
  DrawContext context{200, 100, nullptr, &in, &out};
  if (withImageHook) context.ImageHook = [](TBitmap& b, const std::string&) { b.SetSize(3, 2); };
  RunDrawProgram(engine, program, context);
  return {engine.calls, dialogs.boxTexts()};
}

using Calls = std::vector<std::string>;

TEST(DrawProgram, OpcodesMakeTheirEngineCalls) {
  const struct {
    const char* line;
    Calls calls;
  } cases[] = {
      {"0 #FFFFFF", {"ClearAll 255,255,255,255"}},
      {"1 #FF0000 128", {"LineColor 255,0,0,128"}},
      {"2 #0000FF", {"FillColor 0,0,255,255"}},
      // Colour numbers are read the other way round from scenes: the name
      // clRed ($0000FF) is blue here.
      {"2 clRed", {"FillColor 0,0,255,255"}},
      {"3 2.5", {"LineWidth 2.5"}},
      {"4 \"Times New Roman\" 12.5 0 90 1 0", {"Font Times New Roman 12.5 1 0 Vector 1.5707963267949"}},
      {"4 Arial 10 1", {"Font Arial 10 0 0 Raster 0"}},
      {"5 2 1", {"TextAlignment 2 1"}},
      {"6 0 0 10 0 #000000 255 #FFFFFF 128", {"FillLinearGradient 0 0 10 0 0,0,0,255 255,255,255,128 1"}},
      {"7 0.5", {"MasterAlpha 0.5"}},
      {"8 9", {"ImageFilter 9"}},
      {"8 10", {}},
      {"9 2", {"ImageResample 2"}},
      {"10 26", {"BlendMode 26"}},
      {"10 27", {}},
      {"11 1 2 3", {"LineRadialGradient 1 2 3"}},
      {"12 1 2 3 #FF0000 255 #00FF00 0", {"FillRadialGradient 1 2 3 255,0,0,255 0,255,0,0 1"}},
      {"12 1 2 3 #FF0000 255 #00FF00 0 0.5", {"FillRadialGradient 1 2 3 255,0,0,255 0,255,0,0 0.5"}},
      {"12 1 2 3 #FF0000 255 #00FF00 0 #0000FF 7", {"FillRadialGradient 1 2 3 255,0,0,255 0,255,0,0 0,0,255,7"}},
      // "*": half the picture's width, "-*" minus half its height.
      {"13 * -*", {"Translate 100 -50"}},
      {"13 5 -7", {"Translate 5 -7"}},
      {"14 90", {"Rotate 1.5707963267949"}},
      {"15 0.1 0.2", {"Skew 0.1 0.2"}},
      {"16 * *", {"Scale 0.5 2"}},
      {"17 true", {"FlipText 1"}},
      {"17 yes", {"FlipText 0"}},
      {"18 0", {"LineCap 2"}},
      {"18 2", {"LineCap 0"}},
      {"18 3", {}},
      {"19 1", {"LineJoin 0"}},
      {"19 0", {"LineJoin 2"}},
      {"20 1.2", {"AntiAliasGamma 1.2"}},
      {"21 0 0 10 20", {"Viewport 0 0 10 20 0 0 200 100 XMinYMid"}},
      {"21 0 0 10 20 5 5 50 50", {"Viewport 0 0 10 20 5 5 50 50 XMidYMid"}},
      {"22 TRUE", {"ImageFlip 1"}},
      // 22 and 23 compare the text as it follows the opcode.
      {"23  TRUE", {"FillEvenOdd 0"}},
      {"23 true", {"FillEvenOdd 1"}},
      {"24", {"LineCap 2"}},
      {"24 1", {"LineCap 1"}},
      {"25", {"LineJoin 2"}},
      {"25 1", {"LineJoin 1"}},
      {"26 1 2 3 4 5 6", {"Affine 1 2 3 4 5 6"}},
      {"27", {"ResetTransformations"}},
      {"201 10 20 \"a &quot;b&quot; c\" true 1 2", {"Text 10 20 a \"b\" c 1 1 2"}},
      {"201 1 2 Hello world", {"Text 1 2 Hello world 0 0 0"}},
      {"202 1 2 3 4", {"Line 1 2 3 4"}},
      {"203 5 6 3 2", {"Ellipse 5 6 3 2"}},
      {"204 0 0 10 10 2", {"RoundedRect 0 0 10 10 2"}},
      {"204 0 0 10 10 2 3", {"RoundedRect 0 0 10 10 2 3"}},
      {"204 0 0 10 10 1 2 3 4", {"RoundedRect 0 0 10 10 1 2 3 4"}},
      {"205 0 0 5 5 0 3.14", {"Arc 0 0 5 5 0 3.14"}},
      {"206 1 2 3 4 5 6", {"Triangle 1 2 3 4 5 6"}},
      {"207 1 2 3 4", {"Rectangle 1 2 3 4"}},
      {"208 0 0 5 10 90 5", {"Star 0 0 5 10 1.5707963267949 5"}},
      {"209 1 2 3 4 5 6", {"Curve 1 2 3 4 5 6"}},
      {"209 1 2 3 4 5 6 7 8", {"Curve 1 2 3 4 5 6 7 8"}},
      {"210 1 2 3 4 5 6", {"Polygon 1,2,3,4,5,6"}},
      {"210", {"Polygon -"}},
      {"211 1 2 3 4", {"Polyline 1,2,3,4"}},
      {"301", {"NoFill"}},
      {"302", {"NoLine"}},
      {"303", {"ClosePolygon"}},
      {"304", {"DrawPath 0"}},
      {"304 3", {"DrawPath 3"}},
      {"304 4", {}},
      {"305", {"ResetPath"}},
      {"501 1 2", {"MoveTo 1 2"}},
      {"502 1 2", {"MoveRel 1 2"}},
      {"503 1 2", {"LineTo 1 2"}},
      {"504 1 2", {"LineRel 1 2"}},
      {"505 1", {"HorLineTo 1"}},
      {"506 1", {"HorLineRel 1"}},
      {"507 1", {"VerLineTo 1"}},
      {"508 1", {"VerLineRel 1"}},
      // Flags are "TRUE" only: the 1 of the sweep flag reads as false.
      {"509 10 20 90 TRUE 1 5 6", {"ArcTo 10 20 1.5707963267949 1 0 5 6"}},
      {"510 10 20 0 false true 5 6", {"ArcRel 10 20 0 0 1 5 6"}},
      {"511 1 2", {"QuadricCurveTo 1 2"}},
      {"511 1 2 3 4", {"QuadricCurveTo 1 2 3 4"}},
      {"512 1 2 3 4", {"QuadricCurveRel 1 2 3 4"}},
      {"513 1 2 3 4", {"CubicCurveTo 1 2 3 4"}},
      {"513 1 2 3 4 5 6", {"CubicCurveTo 1 2 3 4 5 6"}},
      {"514 1 2 3 4", {"CubicCurveRel 1 2 3 4"}},
      {"514 1 2 3 4 5 6", {"CubicCurveRel 1 2 3 4 5 6"}},
      {"600 pic \"1 2 3 4\"", {"TransformImage 3x2 - 1 2 3 4"}},
      {"600 \"pic\" \"0 0 1 1\" \"1 2 3 4 5 6 7\"", {"TransformImage 3x2 0,0,1,1 1,2,3,4,5,6"}},
      {"601 pic \"1 2 3 4\"", {"TransformImagePath 3x2 - 1 2 3 4"}},
      {"602 pic 5 6", {"CopyImage 3x2 - 5 6"}},
      {"602 pic 5 6 \"0 0 2 1\"", {"CopyImage 3x2 0,0,2,1 5 6"}},
      {"99 1 2", {}},
      {"// 2 #FFFFFF", {}},
  };
  for (const auto& c : cases) {
    Outcome o = RunLines(c.line);
    EXPECT_EQ(o.calls, c.calls) << c.line;
    EXPECT_TRUE(o.messages.empty()) << c.line;
  }
}

TEST(DrawProgram, MissingArgumentsShowTheirMessageAndEndThePass) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"0", "clear color value not defined! at line 0"},
      {"3", "Line width value not defined! at line 0"},
      {"4 Arial", "font height not defined! at line 0"},
      {"4 Arial 12", "font show method not defined! at line 0"},
      {"6 0 0 10 0 #000000 255 #FFFFFF", "Grandient fill's alfa2 not defined at line 0"},
      {"12 1 2 3 #FF0000", "Radial Grandient fill's alfa1 not defined at line 0"},
      {"12 1 2 3 #FF0000 255", "Radial Grandient fill's c2 not defined at line 0"},
      {"13 5", "translate y not defined! at line 0"},
      {"21 0 0 10", "ViewPort's right bottom y not defined at line 0"},
      {"21 0 0 10 20 5", "Screen Top's is not defined at line 0"},
      {"21 0 0 10 20 5 5 50", "Screen right bottom y's is not defined at line 0"},
      {"23", "fill method not defined! at line 0"},
      {"26", "Transformations data not be defined! at line 0"},
      {"26 1 2 3", "Transformations data not enough, just 3/6 at line 0"},
      {"201 1 2", "Text content needed! at line 0"},
      {"204 0 0", "error code 3 at line 0"},
      {"204 0 0 10 10 1 2 3", "error code 8 at line 0"},
      {"208 0 0 5 10 90", "Star numRays not defined! at line 0"},
      {"209 1 2 3 4 5 6 7", "Curve need eigth data if more than six! at line 0"},
      {"210 1 2 3 4 5", "Polygon points number need even! at line 0"},
      {"211 1", "Polyline points number need even! at line 0"},
      {"502 1", "MoveRel's first point y1 is missed! at line 0"},
      {"510 1 2 3 TRUE TRUE 5", "ArcRel dy not defined! at line 0"},
      {"511 1 2 3", "QuadricCurveTo error at line 0"},
      {"512 1", "QuadricCurveRel's first point yTo/yCtrl is missed! at line 0"},
      {"513 1 2 3 4 5", "Curve yTo not defined! at line 0"},
      {"600", "BitMap file name not defined! at line 0"},
      {"600 pic", "not enough param to transformImage at line 0"},
      {"601 pic", "not enough param to transformImage"},
      {"600 pic \"1 2 3\"", "not enough data! at line 0"},
      {"600 pic \"1 2 3 4 5\"", "not enough data! at line 0"},
      {"600 pic \"1 2\" \"1 2 3 4\"", "not enough data! at line 0"},
      {"602 pic", "not enough param to transformImage at line 0"},
      {"602 pic 5", "not enough data! at line 0"},
      {"602 pic 5 6 \"1 2\"", "not enough data! at line 0"},
      {"900", "There is no sound handle defined! at line 0"},
  };
  for (const auto& c : cases) {
    Outcome o = RunLines(c.line);
    EXPECT_EQ(o.messages, std::vector<std::string>{c.message}) << c.line;
    EXPECT_TRUE(o.calls.empty()) << c.line;
  }
  EXPECT_EQ(RunLines("600 pic \"1 2 3 4\"", false).messages,
            std::vector<std::string>{"No path to get image! at line 0"});
  EXPECT_EQ(RunLines("601 pic \"1 2 3 4\"", false).messages, std::vector<std::string>{"No path to get image!"});
}

TEST(DrawProgram, LinesCountFromZeroAndAMessageEndsThePass) {
  // Line 3 counts the blank line and the comment before it.
  Outcome o = RunLines("2 #0000FF\n\n// fill\n207 1 2 3\n207 1 2 3 4");
  EXPECT_EQ(o.calls, Calls{"FillColor 0,0,255,255"});
  EXPECT_EQ(o.messages, std::vector<std::string>{"Rectangle y2 not defined! at line 3"});

  // Blank programs and comments draw and show nothing.
  Outcome quiet = RunLines("\n  \n// 207 1 2 3 4\n");
  EXPECT_TRUE(quiet.calls.empty());
  EXPECT_TRUE(quiet.messages.empty());
}

TEST(DrawProgram, ValuesThatDoNotConvertEndThePassWithTheConversionError) {
  for (const char* line : {"2 #GG0000", "1 #FF0000 128 x", "3 2 extra", "abc 1", "207 1 2 x 4", "4 Arial 12 1 0 on",
                           "600 pic \"a 0 1 1\" \"1 2 3 4\""})
    EXPECT_THROW(RunLines(line), EConvertError) << line;
}

TEST(DrawProgram, SoundOpcodesNameTheHoverSounds) {
  RecordingVectorEngine engine;

  std::string in, out;
  DrawContext context{10, 10, nullptr, &in, &out};
  RunDrawProgram(engine, "900  in.wav \n901 out sound.wav", context);
  EXPECT_EQ(in, "in.wav");
  EXPECT_EQ(out, "out sound.wav");
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
