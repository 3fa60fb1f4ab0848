// The self-drawn control: its ParamStr pairs and properties, how call texts
// bind routine parameters, the events its input raises, painting through
// its script, and a control driven end to end.
#include "pageobjects/control/selfcontrolitem.h"

#include <gtest/gtest.h>

#include <map>

#include "base/limits/pagelimits.h"
#include "controlharness.h"
#include "script/unitcontent.h"
#include "support/pixels.h"
#include "support/wave_fixture.h"

TEST(SelfControl, ParamStrPairsAnswerBeforeProperties) {
  ControlHarness h;
  h.control.SetParamStr("COLOR=red;SIZE=;x y= 2 ;none;A=1");
  const auto& pairs = h.control.ParamList();
  ASSERT_EQ(pairs.size(), 3u) << "a last pair without ';' is lost";
  EXPECT_EQ(pairs[0], std::make_pair(std::string("COLOR"), std::string("\"red\"")));
  EXPECT_EQ(pairs[1], std::make_pair(std::string("SIZE"), std::string("\"\"")));
  EXPECT_EQ(pairs[2].first, "X Y") << "names are not trimmed";
  EXPECT_EQ(pairs[2].second, "\"2\"");

  std::string value;
  std::uint8_t kind = kindUnknown;
  h.control.GetPropertyHandler("color", value, kind);
  EXPECT_EQ(value, "\"red\"");
  EXPECT_EQ(kind, kindString);
  h.control.SetParamStr("WIDTH=wide;");
  h.control.GetPropertyHandler("width", value, kind);
  EXPECT_EQ(value, "\"wide\"") << "pairs come before the control's own names";
}

TEST(SelfControl, AnswersEveryValueNameThatToolsExpectOfAControl) {
  ControlHarness h;
  for (std::string_view name : kControlValueNames) {
    std::string value;
    std::uint8_t kind = kindUnknown;
    h.control.GetPropertyHandler(std::string(name), value, kind);
    EXPECT_NE(kind, kindUnknown) << name;
  }
}

TEST(SelfControl, PropertiesAsScriptsWriteAndReadThem) {
  struct Case {
    std::string name, written, read;
    std::uint8_t kind;
  };
  const Case cases[] = {
      {"FONT_BOLD", "2", "0", kindInteger},
      {"FONT_BOLD", "1", "1", kindInteger},
      {"font_italic", "1", "1", kindInteger},
      {"BRUSH_COLOR", "\"#123456\"", "\"#00123456\"", kindString},
      {"BRUSH_COLOR", "\"#FF0000\"", "\"clBlue\"", kindString},
      {"PEN_COLOR", "\"clRed\"", "\"clRed\"", kindString},
      {"FONT_NAME", "\"Arial\"", "\"Arial\"", kindString},
      {"PEN_WIDTH", "3", "3", kindInteger},
      // A size of 0 would draw the control's text one pixel high: it keeps
      // the size it has.
      {"FONT_SIZE", "0", "8", kindInteger},
      {"FONT_SIZE", "14", "14", kindInteger},
      {"TRANSPARENT", "\"1\"", "1", kindInteger},
      {"BORDER_COLOR", "\"#00FF00\"", "", kindUnknown},
  };
  for (const Case& c : cases) {
    ControlHarness h;
    std::string written = c.written;
    h.control.SetPropertyHandler(c.name, written);
    std::string value;
    std::uint8_t kind = kindUnknown;
    h.control.GetPropertyHandler(c.name, value, kind);
    EXPECT_EQ(value, c.read) << c.name << " " << c.written;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
  ControlHarness h;
  std::string pen = "\"clRed\"", width = "3", bold = "1";
  h.control.SetPropertyHandler("PEN_COLOR", pen);
  h.control.SetPropertyHandler("PEN_WIDTH", width);
  h.control.SetPropertyHandler("FONT_BOLD", bold);
  EXPECT_EQ(h.Picture().Pen().Color, clRed) << "applied to the picture at once";
  EXPECT_EQ(h.Picture().Pen().Width, 3);
  EXPECT_TRUE(h.Picture().Font().Has(fsBold));
}

TEST(SelfControl, NamesOfTheControlAndTheCursor) {
  ControlHarness h(80, 30);
  h.control.SetName("Box1");
  h.control.ArchiveName = "C:\\reader\\data\\book.zvk";
  struct Case {
    std::string name, value;
    std::uint8_t kind;
  };
  const Case cases[] = {
      {"SELF", "\"Box1\"", kindString},        {"WIDTH", "80", kindInteger},  {"height", "30", kindInteger},
      {"ARCHIVENAME", "book.zvk", kindString}, {"MOUSE_X", "0", kindInteger}, {"UNKNOWN", "", kindUnknown},
  };
  for (const Case& c : cases) {
    std::string value;
    std::uint8_t kind = kindUnknown;
    h.control.GetPropertyHandler(c.name, value, kind);
    EXPECT_EQ(value, c.value) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
  std::string hand = "21", none = "0";
  h.control.SetPropertyHandler("CURSOR", hand);
  h.control.SetPropertyHandler("CURSOR", none);
  EXPECT_EQ(h.cursor.history, (std::vector<int>{crHandPoint, crDefault}));
}

TEST(SelfControl, ShiftCodes) {
  const std::pair<TShiftState, std::string> cases[] = {
      {ssShift, "3"},  {ssAlt, "5"},
      {ssCtrl, "4"},   {ssShift | ssCtrl, "6"},
      {ssLeft, "0"},   {ssRight, "1"},
      {ssMiddle, "2"}, {ssShift | ssAlt, "-1"},
      {0, "-1"},       {ssLeft | ssShift, "-1"},
  };
  for (const auto& [shift, code] : cases) EXPECT_EQ(ShiftCode(shift), code) << shift;
}

TEST(SelfControl, InputRaisesItsEventsWithBoundParameters) {
  ControlHarness h;
  h.Load("log : string;",
         "procedure keydown(s, k : integer); begin log := log + \"down\" + inttostr(s) + \"/\" + inttostr(k) + \";\"; "
         "end;\r\n"
         "procedure mousedown(b, s, x, y : integer); begin log := log + \"md\" + inttostr(b) + inttostr(s) + "
         "inttostr(x) + inttostr(y) + \";\"; end;\r\n"
         "procedure keypress(c : string); begin log := log + \"press\" + c + \";\"; end;\r\n"
         "procedure MouseIn; begin log := log + \"in;\"; end;");
  std::uint16_t key = 65;
  h.control.KeyDown(key, ssShift | ssCtrl);
  h.control.MouseDown(mbLeft, ssLeft, 7, 9);
  char a = 'A';
  h.control.KeyPress(a);
  h.control.SetMouseInside(true);
  h.control.SetMouseInside(true);
  h.control.KeyUp(key, 0);
  EXPECT_EQ(h.Var("log"), "\"down6/65;md0079;press65;in;\"");

  h.control.SetVisible(false);
  h.control.KeyDown(key, 0);
  EXPECT_EQ(h.Var("log"), "\"down6/65;md0079;press65;in;\"") << "a hidden control takes no input";
}

TEST(SelfControl, CallTextsBindArgumentsInDeclarationOrder) {
  ControlHarness h;
  h.Load("log : string;",
         "procedure pair(s, k : integer); begin log := log + inttostr(s) + \"-\" + inttostr(k) + \";\"; end;\r\n"
         "procedure say(t : string; n : integer); begin log := log + t + inttostr(n) + \";\"; end;\r\n"
         "procedure bare; begin log := log + \"bare;\"; end;");
  h.control.CallScriptFunction("pair(3,65)");
  h.control.CallScriptFunction("pair(1+1, 2*3)");
  h.control.CallScriptFunction("say(%hi, there%, 4)");
  // A quote inside a %-text stays inside the value.
  h.control.CallScriptFunction("say(%a\"; log := \"x%, 5)");
  h.control.CallScriptFunction("bare(1)");
  h.control.CallScriptFunction("missing(1)");
  EXPECT_EQ(h.Var("log"), "\"3-65;2-6;hi, there4;a&quot; log := &quotx5;\"");
}

TEST(SelfControl, RepaintsThroughItsScript) {
  ControlHarness h;
  // Properties that a script assigns are declared in its unit.
  h.Load("n : integer; BRUSH_COLOR : string;",
         "procedure paint; begin n := n + 1; BRUSH_COLOR := \"#0000FF\"; RECTANGLE(0, 0, 10, 10); end;\r\n"
         "procedure resize(w, h : integer); begin n := n + 100; end;");
  const std::string afterLoad = h.Var("n");
  EXPECT_EQ(afterLoad, "1") << "the load repaints";
  EXPECT_EQ(h.host.Pixel(10 + 5, 20 + 5), clRed) << "the picture is copied to the host at its place";
  EXPECT_EQ(h.host.Pixel(10 + 50, 20 + 5), clWhite);
  h.control.SetWidth(120);
  EXPECT_EQ(h.Var("n"), "102");
  EXPECT_EQ(h.control.Bitmap().Width(), 120);

  ControlHarness empty(0, 40);
  empty.Load("n : integer;", "procedure paint; begin n := n + 1; end;");
  EXPECT_EQ(empty.Var("n"), "0") << "a control without width never paints";
  EXPECT_TRUE(empty.control.Bitmap().Empty());
}

TEST(SelfControl, ControlsTogetherLoadABoundedAmountOfScript) {
  // Many controls each loading a large unit: the units held stay bounded,
  // and a unit beyond the bound is not compiled (its init does not run).
  const std::string padding(limits::kUnitTextBytes / 3, ' ');
  std::vector<std::unique_ptr<ControlHarness>> controls;
  for (int i = 0; i < 6; ++i) {
    controls.push_back(std::make_unique<ControlHarness>());
    controls.back()->Load("n : integer;", "procedure init; begin n := 7; end;" + padding);
  }
  EXPECT_LE(TSelfControlItem::UnitTextHeld(), limits::kUnitTextBytes);
  EXPECT_EQ(controls[0]->Var("n"), "7");
  EXPECT_EQ(controls[5]->Var("n"), "") << "not even declared";
  // Harnesses go in the reverse order of their making, as their services do.
  while (!controls.empty()) controls.pop_back();
  EXPECT_EQ(TSelfControlItem::UnitTextHeld(), 0u);
}

TEST(SelfControl, PaintsIntoTheVisibleBandOnly) {
  ControlHarness h;
  h.Load("BRUSH_COLOR : string;", "procedure paint; begin BRUSH_COLOR := \"#00FF00\"; RECTANGLE(0, 0, 100, 40); end;");
  TBitmap page(200, 100);
  page.Canvas().Brush().Color = clBlack;
  page.Canvas().FillRect({0, 0, 200, 100});
  h.control.PaintTo(0, 200, 70, 30, 10, page.Canvas());
  EXPECT_EQ(page.Pixel(15, 20), clBlack) << "the control ends at 50 after scrolling, before the band";
  h.control.PaintTo(0, 200, 50, 30, 10, page.Canvas());
  EXPECT_EQ(page.Pixel(15, 20), clLime) << "touching edges meet";
  EXPECT_EQ(page.Pixel(15, 8), clBlack);
}

// The message box of a timer's routine runs its own loop, in which the
// clock keeps ticking; the same control starts no second pass meanwhile.
class TickingDialogs : public RecordingDialogs {
public:
  explicit TickingDialogs(FakeClock& clock) : clock_(clock) {}
  int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override {
    int answer = RecordingDialogs::MessageBox(text, caption, flags);
    clock_.Advance(300);
    return answer;
  }

private:
  FakeClock& clock_;
};

TEST(SelfControl, TimersRunTheirRoutinesAndNeverStackMessageBoxes) {
  ControlHarness h;
  TickingDialogs dialogs(h.clock);
  ScopedService<DialogService> dialogGuard{dialogs};
  h.Load("n : integer;",
         "procedure tick; begin n := n + 1; end;\r\n"
         "procedure alarm; begin SHOWMESSAGE(\"wake\"); end;");
  h.control.CallVerb("CREATENEWTIMER", "\"T1 500 tick\",");
  h.control.CallVerb("STARTTIMER", "\"t1\",");
  h.clock.Advance(1000);
  EXPECT_EQ(h.Var("n"), "0") << "timer names are exact";
  h.control.CallVerb("STARTTIMER", "\" T1 \",");
  h.clock.Advance(1000);
  EXPECT_EQ(h.Var("n"), "2");
  h.control.CallVerb("CREATENEWTIMER", "\"T1 500 tick\",");
  ASSERT_EQ(h.control.Timers->Count(), 1) << "the same name replaces the timer";
  EXPECT_FALSE(h.control.Timers->Items(0).Enabled());
  h.control.CallVerb("CREATENEWTIMER", "\"T2 100\",");
  EXPECT_EQ(h.control.Timers->Count(), 1) << "a timer needs a command";

  h.Run("CREATENEWTIMER(\"T3 100 alarm\"); STARTTIMER(\"T3\");");
  h.clock.Advance(100);
  // Literal texts of statements reach the host upper-cased.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{"WAKE"});
  h.clock.Advance(500);
  EXPECT_EQ(dialogs.boxTexts().size(), 2u) << "the next tick after the box closed shows one again";
}

TEST(SelfControl, SoundsArePlayedFromTheirOwnCopyAndRunTheirCallAfterwards) {
  ControlHarness h;
  std::map<std::string, std::string> members{{"s.wav", SilentWave(8000, 4000)}, {"mute.wav", SilentWave(0, 10)}};
  h.control.OnLoadScriptStream = [&](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
    if (members.contains(name)) stream->WriteString(members[name]);
  };
  h.Load("log : string;", "procedure next(w : string); begin log := log + w; end;");
  h.control.CallVerb("PLAYSOUNDTHENRUN", "\"mute.wav\",\"next(%x%)\",");
  EXPECT_FALSE(h.control.SoundDelay().Timer().Enabled()) << "no byte rate: no length, nothing scheduled, no division";
  h.control.CallVerb("PLAYSOUND", "\"nothing.wav\",");
  h.control.CallVerb("PLAYSOUNDTHENRUN", "\"s.wav\",\"next(%y%)\",");
  ASSERT_EQ(h.channel.played.size(), 2u);
  EXPECT_EQ(h.channel.played[1], members["s.wav"]);
  EXPECT_EQ(h.control.SoundDelay().Timer().Interval(), 500);
  h.clock.Advance(499);
  EXPECT_EQ(h.Var("log"), "\"\"");
  h.clock.Advance(1);
  EXPECT_EQ(h.Var("log"), "\"y\"");
  h.clock.Advance(2000);
  EXPECT_EQ(h.Var("log"), "\"y\"") << "the call runs once";
}

TEST(SelfControl, NestedDocumentsGetInputAndMessagesGoToTheHost) {
  ControlHarness h;
  h.control.ArchiveName = "data\\b.zvk";
  h.Load("log : string; call : string; BORDER_COLOR : string;",
         "procedure mousedown(b, s, x, y : integer); begin log := \"down\"; end;");
  h.Run("CREATEDOC(\"d1\", 5, 6, 50, 20); CREATEMARQUEE(\"m\", 0, 0, 10, 10); BORDER_COLOR := \"#FF0000\";");
  auto* documents = dynamic_cast<RecordingDocuments*>(h.control.Documents.get());
  ASSERT_NE(documents, nullptr);
  ASSERT_EQ(documents->added.size(), 2u);
  EXPECT_EQ(documents->added[0].X, 5);
  EXPECT_EQ(documents->added[0].Y, 6);
  EXPECT_FALSE(documents->added[0].Marquee);
  EXPECT_TRUE(documents->added[1].Marquee);
  EXPECT_EQ(documents->added[0].Canvas, &h.host.Canvas());
  h.control.MouseDown(mbLeft, ssLeft, 8, 9);
  h.control.SetMouseInside(true);
  h.control.SetMouseInside(false);
  h.Run("call := \"f(&quot;x&quot;), g(1)\"; DOCRUN(\"d1\", call); DOCRESIZE(\"d1\", 7, 8);");
  h.control.CallVerb("ADDSTRINGTODOC", "\"d1\",\"a, b\",");
  EXPECT_EQ(h.docLog, (std::vector<std::string>{"SetPackagePath data\\b.zvk", "AddDoc D1", "AddDoc M",
                                                "SetFrameColor " + std::to_string(clBlue), "MouseDown 8 9",
                                                "PauseMarquees", "ResumeMarquees", "RunInDoc D1 f(\"x\")",
                                                "ResizeDoc D1 7 8", "SetDocText d1 a, b"}));
  EXPECT_EQ(h.Var("log"), "\"down\"");
  EXPECT_EQ(h.control.GetDocText(), "first");

  std::string run = "RUN://go(1)";
  documents->added[0].OnSendOut(run);
  EXPECT_EQ(h.sent, std::vector<std::string>{"RUN://go(1)"});
}

TEST(SelfControl, ADrivenControlShowsWhatItsScriptDrew) {
  ControlHarness h(100, 40);
  h.control.SetName("quiz");
  std::vector<std::string> focus;
  h.control.OnEditFocus = [&](std::string& name) { focus.push_back(name); };
  h.Load("clicks : integer; typed : string; BRUSH_COLOR : string; FONT_COLOR : string;",
         "procedure init; begin FONT_COLOR := \"#0000FF\"; end;\r\n"
         "procedure click; begin clicks := clicks + 1; end;\r\n"
         "procedure keypress(c : string); begin typed := typed + c; end;\r\n"
         "procedure paint; begin if clicks > 0 then begin BRUSH_COLOR := \"#00FF00\"; RECTANGLE(0, 0, 10, 10); end;"
         " TEXTOUT(20, 0, typed); end;");
  EXPECT_EQ(h.control.Bitmap().Pixel(5, 5), clWhite);
  h.control.MouseDown(mbLeft, ssLeft, 5, 5);
  h.control.MouseUp(mbLeft, 0, 5, 5);
  h.control.Click();
  EXPECT_EQ(h.control.Bitmap().Pixel(5, 5), clLime);
  EXPECT_EQ(h.host.Pixel(10 + 5, 20 + 5), clLime);
  for (char c : std::string("ab")) h.control.KeyPress(c);
  EXPECT_EQ(h.Var("typed"), "\"9798\"");
  // Four digits of the fixed font, 6 pixels each, from x 20, in red.
  const std::vector<std::string> rows = InkRows(h.control.Bitmap(), clRed);
  EXPECT_EQ(rows[5].substr(20, 26), ".####..####..####..####...");
  EXPECT_EQ(rows[20].find('#'), std::string::npos);

  // As a single-line box it takes the focus and the typing.
  h.Run("SETASEDIT(\"go\");");
  ASSERT_TRUE(h.control.EditBox);
  // At the end of its text ("GO": statement literals arrive upper-cased).
  h.control.MouseDown(mbLeft, ssLeft, 12, 5);
  EXPECT_EQ(focus, std::vector<std::string>{"quiz"});
  char c = 'x';
  h.control.KeyPress(c);
  EXPECT_EQ(h.control.GetEditText(), "GOx");
  h.Run("typed := GETTEXT();");
  EXPECT_EQ(h.Var("typed"), "\"GOx\"");
  h.Run("SETASEDIT(\"again\");");
  EXPECT_EQ(h.control.GetEditText(), "GOx") << "the box is made once";
}
