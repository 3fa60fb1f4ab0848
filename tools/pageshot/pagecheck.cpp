#include "pagecheck.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/messagenames.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "collected_messages.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/pageflow.h"
#include "markup/layout/simpletextitem.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "markup/paint/gradients.h"
#include "markup/parse/tagcutters.h"
#include "markup/styles/fontsize.h"
#include "markup/styles/linkstate.h"
#include "markup/styles/styletexts.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/scene/scenenodenew.h"
#include "pageobjects/shapes/vgshap.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "pageobjects/widgets/graphbutton.h"
#include "pageobjects/widgets/sayitem.h"
#include "pageobjects/widgets/selfcontainer.h"
#include "pageobjects/widgets/verticallistcontainer.h"
#include "pagesource.h"
#include "platform/canvas.h"
#include "platform/gifimage.h"
#include "platform/pixelbudget.h"
#include "script/stepbudget.h"
#include "shell/docwindow.h"
#include "shell/form4.h"
#include "shell/frames.h"
#include "shell/windowtexts.h"
#include "terminal_text.h"
#include "viewer/books/systempackages.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/docviewer.h"
#include "viewer/media/resourcecache.h"
#include "viewer/objects/formobject.h"
#include "viewer/objects/objectfactory.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/objectsettings.h"
#include "viewer/objects/vclboard.h"
#include "viewer/requests/callprogram.h"

namespace mn = messagenames;

namespace {

constexpr std::string_view kFramesetMark = "&&&@@@";
constexpr std::string_view kStyleMark = "STYLE ";
// The height at which a page's scene is laid out and painted.
constexpr int kSceneHeight = 600;

void Print(std::ostream* log, std::string_view label, std::string_view text) {
  if (log) *log << label << ": " << TerminalText(text) << "\n";
}

// The member that an object of the page loads, with what the object is:
// a board's record, a self-drawn control's unit or a drawing ("000" and
// the name in the object's source); nothing for other objects, inline
// sources and downloads.
std::optional<std::pair<std::string, std::string>> LoadedMember(std::uint8_t kind, const std::string& source) {
  if (!source.starts_with(kResourcePrefix)) return std::nullopt;
  std::pair<std::string, std::string> loaded;
  if (kind == okBoard || kind == okBoardInput) loaded = {"the board", source.substr(kResourcePrefix.size())};
  else if (kind == okSelfControl) loaded = {"the self-drawn control", objectsettings::SplitSource(source).Resource};
  else if (kind == okShape) loaded = {"the drawing", objectsettings::SplitSource(source).Resource};
  else return std::nullopt;
  if (loaded.second.empty() || ResourceCache::IsDownload(loaded.second)) return std::nullopt;
  return loaded;
}

// A page that a FILE:// link opens in this book or folder: not another
// book, not one of the reader's own files.
bool IsBookPage(const std::string& target) {
  return !target.empty() && !gbk::contains(gbk::upper(target), ".ZVK") && !IsSystemFolderPath(target) &&
         !IsSystemMemberName(target);
}

// The page that a FILE:// link opens: its name, without what follows "?".
std::string FileLinkPage(const std::string& link) {
  const std::string target = link.substr(mn::FileLink.size());
  return Trim(target.substr(0, gbk::find(target, '?')));
}

// A page of the book's that the book does not hold, which the reader may
// still find as a file of the install folder: a name in its system folder
// written otherwise than the reader's own.
bool MayBeInstallFile(const std::string& target) { return gbk::startsWithNoCase(target, "SYSTEM\\"); }

// The links of a scene as it writes them: what its nodes link to, and
// what the buttons of its button strips and the items of its item groups
// send when they are clicked.
std::vector<std::string> SceneLinks(TNewSceneDOCNew& scene) {
  std::vector<std::string> links;
  for (int i = 0; i < scene.NodeCount(); ++i) {
    TSceneNodeNew& node = scene.Node(i);
    links.push_back(node.GetAttr("href"));
    if (node.ButtonStrip)
      for (int b = 0; b < node.ButtonStrip->Count(); ++b) links.push_back(node.ButtonStrip->GetButton(b)->ClickText());
    if (node.ToolGroups)
      for (int g = 0; g < node.ToolGroups->GroupCount(); ++g)
        for (int k = 0; k < node.ToolGroups->Group(g).ItemCount(); ++k)
          links.push_back(node.ToolGroups->Group(g).Item(k).ClickText);
  }
  return links;
}

// What a page object would not take of its attributes, read as its maker
// reads them: a font size of 0, for which it keeps its own; an attribute it
// never reads; a number or colour that does not convert, for which it is
// not made.
std::vector<std::string> ObjectProblems(std::uint8_t kind, const std::string& name, const std::string& attributes) {
  std::vector<std::string> problems;
  try {
    const objectsettings::ObjectReading reading = objectsettings::ReadObjectAttributes(kind, attributes);
    if (reading.FontSize && IsNoFontSize(*reading.FontSize))
      problems.push_back(NoFontSizeText("FONT-SIZE", objectsettings::ValueOf(attributes, ";FONT-SIZE;").value_or("")));
    for (const std::string& key : reading.Unread)
      problems.push_back("the attribute " + key + " is not read by the object and changes nothing");
  } catch (const EConvertError& e) {
    problems.push_back("the object " + (name.empty() ? "" : "\"" + name + "\" ") +
                       "is not made, and the reader shows nothing in its place: " + e.what());
  }
  return problems;
}

// The font sizes of 0 that a scene's texts (in their style or hover style)
// and controls set, which keep the size the text has without one: each with
// what it is told by and what finds it in the page: the text's words after
// their tag, the control's size as written.
std::vector<std::pair<std::string, std::string>> SceneNoFontSizes(TNewSceneDOCNew& scene) {
  std::vector<std::pair<std::string, std::string>> told;
  for (int i = 0; i < scene.NodeCount(); ++i) {
    const TSceneNodeNew& node = scene.Node(i);
    try {
      if (node.SelfControl) {
        if (const std::optional<int> size = node.ControlFontSize(); size && IsNoFontSize(*size))
          told.emplace_back(
              "font-size=\"" + node.GetAttr("font-size") + "\"",
              "the scene's control \"" + node.Name() + "\": " + NoFontSizeText("font-size", node.GetAttr("font-size")));
      } else if (node.Kind == "TEXT" && !node.Content.empty()) {
        for (const bool hovered : {false, true})
          if (const std::string style = node.TextStyle(hovered); !style.empty() && IsNoFontSize(ParseFontSize(style))) {
            told.emplace_back(">" + node.Content, "the scene's text \"" + TextStart(node.Content) +
                                                      "\": " + NoFontSizeText("font-size", "0"));
            break;
          }
      }
    } catch (const EConvertError&) {
      // A size that cannot be read is no size of 0.
    }
  }
  return told;
}

// Each run of the flow and of its tables' cells, and each of those cells,
// in the order of the page, nested tables' among them.
void WalkFlow(const TSimpleCellItem& flow, const std::function<void(const TSimpleTextItem&)>& run,
              const std::function<void(const TTableCell&)>& cell = {}) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (!block.Table) {
      if (run) run(*block.Run);
      continue;
    }
    for (const auto& row : block.Table->Rows())
      for (const auto& each : row->Cells()) {
        if (cell) cell(*each);
        WalkFlow(each->Flow(), run, cell);
      }
  }
}

std::string Arguments(std::size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

}  // namespace

void MemberFindings::Add(const std::string& member, const std::vector<LineProblem>& problems,
                         const std::string& where) {
  for (const LineProblem& problem : problems) {
    if (!told_.emplace(gbk::upper(member), problem.Line, problem.Text).second) continue;
    if (where.empty()) tell_(member, problem);
    else tell_(member, {problem.Line, where + ": " + problem.Text, problem.Warning});
  }
}

PageCheck::PageCheck(const std::string& raw, PageSource& source, int width, std::ostream* log, ScriptConsole console)
    : PageCheck(raw, PageOfSource(raw), source, width, log, std::move(console), {}) {}

PageCheck::PageCheck(const std::string& raw, PageParts page, PageSource& source, int width, std::ostream* log,
                     ScriptConsole console, Showing showing)
    : source_(source),
      width_(width),
      showing_(std::move(showing)),
      console_(std::move(console)),
      raw_(raw),
      markup_(std::move(page.Page)),
      lineStarts_(MarkupLineStarts(raw)) {
  if (!console_.ReadMember) {
    console_.ReadMember = [this](const std::string& name, std::string& bytes) {
      return source_.ReadBookMember(name, bytes);
    };
    console_.BookVersion = source_.BookVersion();
  }
  if (!console_.ReadSound)
    console_.ReadSound = [this](const std::string& name, std::string& bytes) {
      return source_.ReadResource(name, bytes);
    };
  scripts_ = std::make_unique<ScriptCheck>(ScriptKind::Page, markup_, lineStarts_, console_);
  SetUpPageFlow(flow_, lines_, measure_.Canvas(), width);
  flow_.FontColor = clBlack;
  flow_.OnImageRequest = [this](TBitmap& picture, const std::string& name) { ProvidePicture(picture, name); };
  flow_.OnFindStyle = [this](const std::string& name, TLinkStyle*& style) { style = styles_.FindStyle(name); };
  flow_.OnMessage = [this, log](std::string& message) {
    Print(log, "message", message);
    const std::string upper = gbk::upper(message);
    const bool passed = fixWindows_.Pass(upper);
    if (upper.starts_with(mn::FixWindowWord) || upper.starts_with(std::string(mn::MinWidthWord) + " "))
      CheckWindowText(message, passed);
    if (!upper.starts_with(mn::FormWord)) return;
    formLink_ = message;
    formAt_ = gbk::findNoCase(markup_, "<FORM", formAt_ == std::string::npos ? 0 : formAt_ + 1);
  };
  flow_.OnObjectPlaced = [log](std::string& placed) { Print(log, "object placed", placed); };
  flow_.OnPageBlock = [this, log](std::string& block) {
    Print(log, "page block", block);
    if (block.starts_with(kStyleMark)) {
      CheckStyleSheet(block.substr(kStyleMark.size()));
    } else if (block.starts_with(kFramesetMark)) {
      CheckFrameset(block.substr(kFramesetMark.size()));
    } else {
      scripts_->PageBlock(block);
    }
  };
  flow_.OnDefineMap = [this](const std::string& name, int command, const std::string& value) {
    try {
      maps_.DefineMap(name, command, value);
    } catch (const EConvertError&) {
      // An area with numbers that cannot be read is left out, as the
      // reader leaves it out.
    }
  };
  flow_.OnFindMap = [this](const std::string& name, TSingleMap*& map) { map = maps_.FindMap(name); };
  flow_.OnMarkupProblem = [this](std::size_t at, const std::string& what) {
    // A picture without room in the page is told once, with why.
    for (const std::string& name : unfitting_)
      if (gbk::equalsNoCase(what, "the picture \"" + name + "\" cannot be had")) return;
    Mistake(at, what);
  };
  flow_.OnObjectProblems = ObjectProblems;
  flow_.OnCreateObject = [this](const std::string&, std::string& name, int, int, int w, int h, std::uint8_t kind,
                                const std::string& objectSource) {
    if (kind == okGifImage) return CheckMovingPicture(objectSource);
    if (kind == okBoard || kind == okBoardInput) {
      std::size_t& at = kind == okBoard ? boardAt_ : boardInputAt_;
      at = gbk::findNoCase(markup_, kind == okBoard ? "<BOARDSHOW" : "<BOARDINPUT",
                           at == std::string::npos ? 0 : at + 1);
      if (!ObjectFactory::PayForBoard())
        return Mistake(at, "the board" + (name.empty() ? "" : " \"" + name + "\"") +
                               " is not made: the page's load has spent the steps that a board costs, and the "
                               "reader shows empty room in its place");
    }
    if (kind == okSelfControl)
      controlAt_ = gbk::findNoCase(markup_, "<SELFCONTROL", controlAt_ == std::string::npos ? 0 : controlAt_ + 1);
    const auto loaded = LoadedMember(kind, objectSource);
    if (!loaded) return;
    if (!source_.HasResource(loaded->second)) {
      Mistake(gbk::findNoCase(markup_, loaded->second), loaded->first + (name.empty() ? "" : " \"" + name + "\"") +
                                                            " loads \"" + loaded->second +
                                                            "\", which the page's book or folder does not hold");
      return;
    }
    if (kind == okBoard || kind == okBoardInput) records_.push_back(loaded->second);
    else if (kind == okShape) CheckDrawing(name, loaded->second);
    else if (kind == okSelfControl)
      MakeControl(name, loaded->second, w, h, objectsettings::SplitSource(objectSource).ParamStr, controlAt_);
  };
  try {
    // The reader makes a page's scene and lays its text out as one piece of
    // work: the starts of the scene's controls and the load scripts share
    // one step budget, and a block that finds it spent prints nothing.
    std::optional<ScriptWorkScope> load;
    if (showing_.Work) load.emplace(showing_.Work, ScriptWorkScope::RequestSteps());
    else load.emplace(ScriptWorkScope::RequestSteps());
    work_ = load->Account();
    MakeScene(page.Scene);
    // The view lays the text out on a fresh account of the page's picture
    // pixels: what the scene's making decoded is decoded again when the
    // scene is painted.
    pictures_.Clear();
    flow_.ParseMarkup(markup_);
  } catch (const EConvertError& e) {
    Mistake(std::string::npos, std::string("the page ends early, the rest is not shown: ") + e.what());
  }
  // The reader paints the scene after it has laid the page out, and asks
  // for its pictures then.
  CheckScene();
  CheckForm();
  scripts_->CheckBlocks();
  CheckLinks(flow_);
  CheckCells(flow_);
  for (const auto& map : maps_.All())
    for (const TAreadefine& area : map->Areas)
      if (!TrimView(area.Href).empty()) CheckLink(Trim(area.Href), false);
  LoadFrames();
  if (showing_.ShowsHints) CheckHints(flow_);
  problems_.insert(problems_.end(), scripts_->Problems().begin(), scripts_->Problems().end());
  std::stable_sort(problems_.begin(), problems_.end(),
                   [](const LineProblem& a, const LineProblem& b) { return a.Line < b.Line; });
}

PageCheck::~PageCheck() {
  // The frames go before the page's own controls, which started first.
  while (!frames_.empty()) frames_.pop_back();
  while (!liveUnits_.empty()) liveUnits_.pop_back();
}

bool PageCheck::HasErrors() const {
  return std::any_of(problems_.begin(), problems_.end(), [](const LineProblem& p) { return !p.Warning; });
}

void PageCheck::Mistake(std::size_t at, std::string what) {
  problems_.push_back({at == std::string::npos ? 0 : LineAt(lineStarts_, at), std::move(what)});
}

void PageCheck::CheckWindowText(const std::string& text, bool passed) {
  const bool fix = gbk::upper(text).starts_with(mn::FixWindowWord);
  windowTextAt_ = gbk::findNoCase(markup_, fix ? "<FIXWINDOW" : "<WINDOW_MIN_WIDTH",
                                  windowTextAt_ == std::string::npos ? 0 : windowTextAt_ + 1);
  if (!passed) {
    problems_.push_back({windowTextAt_ == std::string::npos ? 0 : LineAt(lineStarts_, windowTextAt_),
                         "the window text \"" + text +
                             "\" follows the page's FIXWINDOW with no CANSIZE, NOBORDER or MAXIMIZE between: the "
                             "reader does not pass it on, and the window keeps what the first asked for",
                         true});
    return;
  }
  try {
    if (fix) ReadFixWindow(text);
    else ReadMinWidth(text);
  } catch (const EConvertError& e) {
    Mistake(windowTextAt_, "the window text \"" + text + "\" holds a size that cannot be read (" + e.what() +
                               "): the reader drops it, and the window keeps its size" + (fix ? " and looks" : ""));
  }
}

void PageCheck::MistakeAt(const std::string& name, std::string what) {
  if (const std::size_t at = gbk::findNoCase(markup_, name); at != std::string::npos)
    return Mistake(at, std::move(what));
  // The scene stands before the page's text: its line is counted in the
  // page as stored, whose lines end in CR LF, LF or CR.
  const std::size_t at = gbk::findNoCase(raw_, name);
  int line = 0;
  if (at != std::string::npos) {
    line = 1;
    for (std::size_t i = 0; i < at; ++i)
      if (raw_[i] == '\n' || (raw_[i] == '\r' && (i + 1 == raw_.size() || raw_[i + 1] != '\n'))) ++line;
  }
  problems_.push_back({line, std::move(what)});
}

// A control loads its unit and starts it as the layout makes it: its start
// runs on the steps that the page's load has left, and leaves the rest to
// the load scripts after it. A unit of no bytes is not loaded, nor one that
// the units of the controls alive leave no room for.
void PageCheck::MakeControl(const std::string& name, const std::string& unit, int width, int height,
                            const std::string& paramStr, std::size_t at) {
  PageControl control{unit, {}};
  if (std::string text; source_.ReadResource(unit, text) && !text.empty()) {
    std::unique_ptr<ScriptCheck> started = ScriptCheck::StartUnit(text, width, height, paramStr, console_);
    control.Loaded = started->UnitLoaded();
    if (control.Loaded) {
      control.Problems = started->Problems();
      liveUnits_.push_back(std::move(started));
    } else {
      for (const LineProblem& problem : started->Problems()) {
        std::string what = "the self-drawn control" + (name.empty() ? "" : " \"" + name + "\"") + " (\"" + unit +
                           "\"): " + problem.Text;
        if (at != std::string::npos) Mistake(at, std::move(what));
        else MistakeAt("\"" + name + "\"", std::move(what));
      }
    }
  }
  controls_.push_back(std::move(control));
}

// A picture as the reader's page gives it: decoded once, within the pixels
// that the page's pictures may still hold. One that reads alone but finds
// no room left is a mistake of its own: the reader leaves it blank.
void PageCheck::ProvidePicture(TBitmap& picture, const std::string& name) {
  const PagePictures::Decode decode = [this, &name](TBitmap& into, std::int64_t maxPixels) {
    return source_.LoadPicture(into, name, maxPixels);
  };
  const std::int64_t held = pictures_.Pixels();
  try {
    pictures_.Provide(picture, name, decode);
    return;
  } catch (const std::exception&) {
    // Told below when it reads alone; else the layout tells it.
  }
  TBitmap alone;
  try {
    PagePictures().Provide(alone, name, decode);
  } catch (const std::exception&) {
    return;
  }
  unfitting_.push_back(name);
  MistakeAt(name, "the picture \"" + name + "\" (" + std::to_string(alone.Width()) + " x " +
                      std::to_string(alone.Height()) + " pixels) finds no room: the page's pictures before it hold " +
                      std::to_string(held) + " of the " + std::to_string(limits::kBitmapPixels) +
                      " pixels a page may hold, and the reader leaves it blank");
}

// The page's scene as the reader holds it while it lays the page out: the
// boxes it shows, the members its nodes load, the pictures it paints that
// stay blank, and what stopped its reading.
struct PageCheck::MadeScene {
  explicit MadeScene(int width) : canvas(width, kSceneHeight) {}
  CollectedMessages boxes;
  TNewSceneDOCNew scene;
  TBitmap canvas;
  std::vector<std::string> loaded, blank;
  std::optional<std::string> fault;
};

// The page's scene made as the reader makes it, before the page's text is
// laid out: the control of a node starts as the node makes it, at the
// node's size and with its parameters. The members its nodes load are not
// handed to it, so that no control's unit runs outside the sandbox of the
// script check: each unit is started and checked here instead, and the
// other members once the scene is painted.
void PageCheck::MakeScene(const std::string& text) {
  if (text.empty()) return;
  scene_ = std::make_unique<MadeScene>(width_);
  MadeScene& made = *scene_;
  {
    ScopedService<DialogService> shown(made.boxes);
    made.scene.OnLoadResource = [&made](const std::string& name, TMemoryStream&) {
      made.loaded.push_back(name);
      return PageRights::None();
    };
    made.scene.OnGetImage = [this, &made](TBitmap& picture, const std::string& name) {
      ProvidePicture(picture, name);
      if (picture.Width() == 0) made.blank.push_back(name);
    };
    made.scene.SetCanvas(&made.canvas.Canvas());
    made.scene.SetWidth(width_);
    made.scene.SetHeight(kSceneHeight);
    try {
      made.scene.LoadFromText(text);
    } catch (const std::exception& e) {
      made.fault = e.what();
    }
  }
  for (int i = 0; i < made.scene.NodeCount(); ++i) {
    const TSceneNodeNew& node = made.scene.Node(i);
    if (const std::string unit = node.GetAttr("src"); node.SelfControl && !unit.empty())
      MakeControl(node.Name(), unit, node.SelfControl->Width(), node.SelfControl->Height(), node.ParamStr(),
                  std::string::npos);
  }
}

// The page's scene laid out and painted at the page's width, and what it
// showed, loaded and painted told.
void PageCheck::CheckScene() {
  if (!scene_) return;
  const std::unique_ptr<MadeScene> made = std::move(scene_);
  std::vector<std::string> links;
  std::vector<std::pair<std::string, std::string>> sizes;
  {
    ScopedService<DialogService> shown(made->boxes);
    try {
      if (!made->fault) {
        made->scene.Relayout();
        made->scene.PaintTo({0, width_, 0, kSceneHeight, 0}, made->canvas.Canvas());
      }
    } catch (const std::exception& e) {
      made->fault = e.what();
    }
    if (made->fault)
      MistakeAt("<SCENE>",
                "the scene cannot be read on (" + *made->fault + "): the reader shows only the nodes before the fault");
    links = SceneLinks(made->scene);
    sizes = SceneNoFontSizes(made->scene);
  }
  for (const auto& [written, what] : sizes) MistakeAt(written, what);
  for (const std::string& box : made->boxes.Take())
    MistakeAt("<SCENE>", "the scene shows the box \"" + box + "\": the reader shows only the nodes before the fault");
  std::vector<std::string> told;
  auto once = [&told](const std::string& name) {
    if (name.empty() || ResourceCache::IsDownload(name) ||
        std::any_of(told.begin(), told.end(), [&](const std::string& t) { return gbk::equalsNoCase(t, name); }))
      return false;
    told.push_back(name);
    return true;
  };
  for (const std::string& name : made->loaded) {
    if (!once(name)) continue;
    std::string bytes;
    if (!source_.ReadResource(name, bytes) || bytes.empty())
      MistakeAt(name, "the scene loads \"" + name +
                          "\", which the page's book or folder does not hold: its node shows nothing of it");
    else if (UpperExtension(name) == ".GIF") CheckMovingPicture(name);
    else if (!ScriptCheck::IsUnit(bytes)) CheckDrawing("", name);
  }
  for (const std::string& link : links)
    if (!TrimView(link).empty()) CheckLink(Trim(mn::SceneLinkText(link)), false, link);
  for (const std::string& name : made->blank)
    if (!IsCoverPicture(name) && !IsHostPicture(name) &&
        std::none_of(unfitting_.begin(), unfitting_.end(),
                     [&](const std::string& unfit) { return gbk::equalsNoCase(unfit, name); }) &&
        once(name))
      MistakeAt(name, "the scene's picture \"" + name + "\" cannot be had: the reader leaves it blank");
}

// A style sheet read as the reader reads it when it opens the page: the
// boxes it shows for the rules it cannot read are mistakes at the sheet's
// line.
void PageCheck::CheckStyleSheet(const std::string& sheet) {
  CollectedMessages boxes, again;
  std::vector<std::string> passedOver;
  const std::string rules = StripEnclosedText(sheet, "/*", "*/");
  // The link styles this sheet writes, read alone.
  TStyleList written;
  {
    ScopedService<DialogService> shown(boxes);
    styles_.ParseStyleSheet(rules, [&passedOver](const std::string& what) { passedOver.push_back(what); });
  }
  {
    ScopedService<DialogService> shown(again);
    written.ParseStyleSheet(rules);
  }
  const std::size_t at = gbk::findNoCase(markup_, "<STYLE", styleCursor_);
  if (at != std::string::npos) styleCursor_ = at + 1;
  for (const std::string& box : boxes.Take()) Mistake(at, "the style sheet shows the box \"" + box + "\"");
  for (std::string& what : passedOver) Mistake(at, std::move(what));
  // A link is painted in its style's plain state, or its hover state while
  // the pointer is over it.
  for (int i = 0; i < written.Count(); ++i) {
    const auto* style = dynamic_cast<const TLinkStyle*>(&written[i]);
    if (!style) continue;
    const std::string selector = style->Name == "A" ? "A" : "A." + style->Name;
    for (const auto& [state, suffix] : {std::pair{&TLinkStyle::Link, ""}, std::pair{&TLinkStyle::Hover, ":HOVER"}})
      for (const std::string& mend : LinkStateMends(style->*state))
        Mistake(at, "the link style " + selector + suffix + ": " + mend);
  }
}

// A GIF plays in an object of its own, which loads it as the reader's
// object does and holds its frames while the page is shown: one that is
// not there, does not read as a GIF or finds no room beside the pictures
// before it shows nothing. A download arrives later and is not judged.
void PageCheck::CheckMovingPicture(const std::string& name) {
  if (name.empty() || ResourceCache::IsDownload(name)) return;
  std::string bytes;
  if (!source_.ReadResource(name, bytes) || bytes.empty())
    return MistakeAt(name, "the picture \"" + name + "\" cannot be had");
  TMemoryStream stream(bytes);
  auto picture = std::make_unique<TGIFImage>();
  const PixelBudget& pixels = Current<PixelBudget>();
  const std::string before = "the pictures before it hold " + std::to_string(pixels.Held()) + " of the " +
                             std::to_string(pixels.Limit()) + " pixels that the reader's pictures may hold together";
  try {
    picture->LoadFromStream(stream);
  } catch (const EInvalidGraphic& e) {
    return MistakeAt(name, "the picture \"" + name + "\" cannot be had" +
                               (movingPictures_.empty() ? "" : std::string(" (") + e.what() + "): " + before));
  }
  if (picture->FramesCut()) {
    const int kept = picture->FrameCount();
    MistakeAt(name, "the picture \"" + name + "\" plays only its first " +
                        (kept == 1 ? std::string("frame: the frames after it")
                                   : std::to_string(kept) + " frames: the frames after them") +
                        " find no room, as the frames of one moving picture hold at most " +
                        std::to_string(limits::kGifDecodedPixels) + " pixels and " + before);
  }
  movingPictures_.push_back(std::move(picture));
}

// A drawing made as the reader makes it, with its text and the frames of
// its animations read from the page's source: the boxes it shows then are
// mistakes.
void PageCheck::CheckDrawing(const std::string& name, const std::string& member) {
  std::string text;
  if (!source_.ReadResource(member, text) || text.empty()) return;
  CollectedMessages boxes;
  {
    ScopedService<DialogService> shown(boxes);
    TVGShap drawing;
    drawing.OnLoadStream = [this](const std::string& loaded, std::unique_ptr<TMemoryStream>& stream,
                                  std::uint8_t mode) {
      if (!stream) stream = std::make_unique<TMemoryStream>();
      // Mode 1 stores the stream.
      if (mode != 0) return;
      std::string bytes;
      stream->Clear();
      if (source_.ReadBookMember(loaded, bytes)) stream->WriteString(bytes);
      stream->SetPosition(0);
    };
    TMemoryStream stream(text);
    drawing.LoadFromStream(stream);
  }
  for (const std::string& box : boxes.Take())
    MistakeAt(member, "the drawing" + (name.empty() ? "" : " \"" + name + "\"") + " shows the box \"" + box + "\"");
}

// A frameset as the reader's frame window builds it: the boxes it shows,
// its sizes (one that cannot be read leaves the window without frames),
// and each frame's SRC, which the frame opens as a link. A SRC without
// "://" is no link the frame opens: the frame stays empty.
void PageCheck::CheckFrameset(const std::string& frameset) {
  CollectedMessages boxes;
  Tframes frames;
  {
    ScopedService<DialogService> shown(boxes);
    frames.Parse(frameset);
  }
  const std::size_t at = gbk::findNoCase(markup_, "<FRAMESET");
  const int line = at == std::string::npos ? 0 : LineAt(lineStarts_, at);
  for (const std::string& box : boxes.Take())
    problems_.push_back({line, "the frameset shows the box \"" + box + "\"", box != Tframes::kFrameError});
  frames.Width = frames.Height = width_;
  bool laidOut = true;
  try {
    frames.Layout();
  } catch (const EConvertError& e) {
    laidOut = false;
    problems_.push_back({line, std::string("a size of the frameset cannot be read (") + e.what() +
                                   "): the reader shows none of its frames"});
  }
  std::function<void(const Tframes&)> checkFrames = [&](const Tframes& set) {
    for (const auto& group : set.Groups)
      for (const auto& frame : group->Frames) {
        if (frame->Child) checkFrames(*frame->Child);
        const std::string src = Trim(frame->Src);
        if (src.empty()) continue;
        if (const std::string page = HeldPage(src);
            laidOut && showing_.BuildsFrames && !frame->HasChild && !page.empty())
          frameLoads_.push_back({page, frame->Name, frame->ViewerWidth()});
        else if (gbk::startsWithNoCase(src, mn::FileLink)) CheckLink(src, false);
        else if (!gbk::contains(src, "://"))
          Mistake(gbk::find(markup_, src), "a frame opens nothing: its SRC \"" + src +
                                               "\" is no link (a page of the book is \"" + std::string(mn::FileLink) +
                                               src + "\")");
      }
  };
  checkFrames(frames);
}

// The links of the flow and of its tables' cells; a link into another
// frame opens or runs there.
void PageCheck::CheckLinks(const TSimpleCellItem& flow) {
  WalkFlow(flow, [this](const TSimpleTextItem& run) {
    if (run.UseMap.empty() && !TrimView(run.Href).empty()) CheckLink(Trim(run.Href), !run.Target.empty());
  });
}

// What a table cell paints over its room when it is shown: its FILTER
// filling and its BACKGROUND picture, each left out when it cannot be read
// or had.
void PageCheck::CheckCells(const TSimpleCellItem& flow) {
  WalkFlow(flow, {}, [this](const TTableCell& cell) {
    if (!cell.Filter.empty()) {
      try {
        TBitmap probe(1, 1);
        FillGradientBitmap(cell.Filter, probe);
      } catch (const EConvertError& e) {
        MistakeAt(cell.Filter, "the FILTER \"" + cell.Filter + "\" of a cell cannot be read (" + e.what() +
                                   "): the reader paints the cell without its filling");
      }
    }
    if (cell.Background.empty()) return;
    TBitmap tile;
    ProvidePicture(tile, cell.Background);
    if (tile.Empty() && std::none_of(unfitting_.begin(), unfitting_.end(), [&](const std::string& unfit) {
          return gbk::equalsNoCase(unfit, cell.Background);
        }))
      MistakeAt(cell.Background, "the picture \"" + cell.Background +
                                     "\" of a cell's BACKGROUND cannot be had: the reader paints the cell without it");
  });
}

// The page's form set takes the method and action of its last form link,
// and every submit button submits with them. A local save reads its
// template from the install folder when the button is clicked and saves
// nothing when it cannot: a name that opens no file there is a mistake; a
// template that the install folders the check can see lack, and that the
// installer does not bring, a warning, since it may be put there yet.
void PageCheck::CheckForm() {
  if (formLink_.empty()) return;
  TFormObject form;
  const std::string name = form.ReadLink(formLink_);
  if (!form.SavesLocally()) return;
  const int line = formAt_ == std::string::npos ? 0 : LineAt(lineStarts_, formAt_);
  const std::string said =
      "the form" + (name.empty() ? "" : " \"" + name + "\"") + " saves from the template \"" + form.Action + "\", ";
  switch (source_.FindInstallFile(form.Action)) {
    case PageSource::InstallFile::Held: return;
    case PageSource::InstallFile::Refused:
      problems_.push_back({line, said +
                                     "a name by which the reader opens no file (a template lies in the install folder "
                                     "and is named from there, such as \"books\\notes.tpl\"): a click on its submit "
                                     "button saves nothing"});
      return;
    case PageSource::InstallFile::Missing:
      problems_.push_back({line,
                           said + "which neither the install folder that holds the book nor the reader's holds, and "
                                  "which the installer does not bring: where the install folder lacks it, a click on "
                                  "its submit button saves nothing",
                           true});
      return;
  }
}

// The hints of the flow's runs and of its tables' cells, each checked once.
void PageCheck::CheckHints(const TSimpleCellItem& flow) {
  WalkFlow(flow, [this](const TSimpleTextItem& run) {
    const std::string& hint = run.Hint;
    if (TrimView(hint).empty() || std::find(hints_.begin(), hints_.end(), hint) != hints_.end()) return;
    hints_.push_back(hint);
    CheckHint(hint);
  });
}

// A hint as the reader's hint window takes it when the pointer rests on
// its text: the main window hands it over trimmed, the window decodes it
// as a document and drops its ":METHOD" part; what is left and begins with
// ":" is a page's text, laid out by the window's view. Anything else names
// a page to open: one that the book does not hold leaves the window as it
// was, empty or with the page it showed last.
void PageCheck::CheckHint(const std::string& hint) {
  std::string document = TDocWindow::DecodeDocument(Trim(hint));
  TDocWindow::DropPlacePart(document);
  // The hint stands in the page as written, before its METHOD's part.
  std::string written = hint;
  if (TDocWindow::DropPlacePart(written)) written.erase(0, 1);
  const std::size_t at = gbk::find(markup_, written);
  const int line = at == std::string::npos ? 0 : LineAt(lineStarts_, at);
  if (!document.starts_with(':')) {
    std::string page = document;
    if (gbk::startsWithNoCase(page, mn::FileLink)) page.erase(0, mn::FileLink.size());
    else if (gbk::contains(page, "://")) return;
    if (!IsBookPage(page)) return;
    std::string text;
    const bool held = source_.ReadResource(page, text);
    if (held && !GivesNoLines(text)) {
      const PageCheck shown(text, PageOfSource(text), source_, TForm4::PageWidth(), nullptr, console_,
                            {.Work = nullptr, .BuildsFrames = false, .ShowsHints = false});
      Show(page, "in the hint window", shown);
    } else if (held || !MayBeInstallFile(page))
      problems_.push_back({line, "the hint \"" + TextStart(written) + "\" opens \"" + page + "\", which " +
                                     (held ? "holds no text" : "the page's book or folder does not hold") +
                                     ": the hint window shows an empty box, or the page it showed last"});
    return;
  }
  const PageCheck tip(document.substr(1), source_, TForm4::PageWidth(), nullptr, console_);
  pages_.insert(pages_.end(), tip.Pages().begin(), tip.Pages().end());
  controls_.insert(controls_.end(), tip.Controls().begin(), tip.Controls().end());
  records_.insert(records_.end(), tip.Records().begin(), tip.Records().end());
  const std::string said = "the hint \"" + TextStart(written) + "\" shows a page in the hint window: ";
  for (const LineProblem& problem : tip.Problems()) problems_.push_back({line, said + problem.Text, problem.Warning});
}

// A link is told once, where its text (or a scene's, as the scene writes
// it) first stands in the page: a RUN://
// link that calls no routine of the page shows a box (with an argument
// list) or does nothing (without one, when it names no command); one that
// gives its routine more or fewer arguments than it takes runs it with
// other values; a FILE:// link (or frame) to a page that the book does not
// hold shows a box saying that the page cannot be opened.
void PageCheck::CheckLink(const std::string& href, bool otherFrame, const std::string& written) {
  if (std::find(told_.begin(), told_.end(), href) != told_.end()) return;
  told_.push_back(href);
  std::string link = href;
  if (const std::optional<mn::TargetedText> targeted = mn::SplitTargeted(href)) {
    otherFrame = !gbk::equalsNoCase(targeted->Target, mn::TopTarget);
    link = std::string(targeted->Rest);
  }
  const std::size_t at = gbk::find(markup_, href);
  auto tell = [&](std::string what) {
    if (written.empty()) Mistake(at, std::move(what));
    else MistakeAt(written, std::move(what));
  };
  const std::string said = "the link \"" + href + "\"";
  if (gbk::startsWithNoCase(link, mn::RunLink)) {
    if (otherFrame) return;
    const std::string call = Trim(DecodeCloseParen(DecodeOpenParen(link.substr(mn::RunLink.size()))));
    const std::string name = Trim(CallName(call));
    const std::optional<std::size_t> wanted = scripts_->ParameterCount(name);
    if (!wanted && !HasArgumentList(call) && IsPageCommandName(name)) return;
    if (!wanted) {
      // A call with an argument list is looked up first; a plain call
      // runs and finds nothing to call.
      tell(said + " calls \"" + name + "\", which is no routine of the page: a click on it " +
           (HasArgumentList(call) ? "shows the box \"" + RoutineNotFoundText(name) + "\"" : "does nothing"));
      return;
    }
    const std::size_t given = CallArguments(call).size();
    if (!HasArgumentList(call) && *wanted > 0)
      tell(said + " calls " + name + " without arguments, and it takes " + std::to_string(*wanted) +
           ": its parameters keep their first values");
    else if (given != *wanted)
      tell(said + " gives " + name + " " + Arguments(given) + ", and it takes " + std::to_string(*wanted) +
           (given < *wanted ? ": the reader gives the last one to every parameter left over"
                            : ": the reader drops the arguments beyond them"));
  } else if (gbk::startsWithNoCase(link, mn::FileLink)) {
    const std::string target = FileLinkPage(link);
    if (!IsBookPage(target)) return;
    std::string text;
    const bool held = source_.ReadResource(target, text);
    if (held && !GivesNoLines(text)) pages_.push_back(target);
    else if (held || !MayBeInstallFile(target))
      tell(said + " opens \"" + target + "\", which " +
           (held ? "holds no text" : "the page's book or folder does not hold") +
           ": the reader shows a box saying that the page cannot be opened");
  }
}

std::string PageCheck::HeldPage(const std::string& link) {
  if (!gbk::startsWithNoCase(link, mn::FileLink)) return {};
  std::string page = FileLinkPage(link), text;
  if (!IsBookPage(page) || !source_.ReadResource(page, text) || GivesNoLines(text)) return {};
  return page;
}

void PageCheck::Show(const std::string& page, std::string where, const PageCheck& shown) {
  pages_.insert(pages_.end(), shown.Pages().begin(), shown.Pages().end());
  controls_.insert(controls_.end(), shown.Controls().begin(), shown.Controls().end());
  records_.insert(records_.end(), shown.Records().begin(), shown.Records().end());
  shown_.push_back({page, std::move(where), shown.Problems()});
  shown_.insert(shown_.end(), shown.ShownPages().begin(), shown.ShownPages().end());
}

// The reader builds a frameset's frames once the page that holds it is
// shown, on the work that loaded the page: each frame's viewer lays its
// page out at its own text width, and all stay alive together while the
// frameset is shown. A frame's page builds no frames of its own.
void PageCheck::LoadFrames() {
  for (const FrameLoad& frame : std::exchange(frameLoads_, {})) {
    std::string text;
    if (!source_.ReadResource(frame.Page, text)) continue;
    auto check = std::unique_ptr<PageCheck>(new PageCheck(text, PageOfSource(text), source_,
                                                          TDOCViewer::TextWidthOf(frame.Width), nullptr, console_,
                                                          {.Work = work_, .BuildsFrames = false, .ShowsHints = true}));
    Show(frame.Page,
         "in the frame " + (frame.Name.empty() ? "" : "\"" + frame.Name + "\" ") + std::to_string(frame.Width) +
             " pixels wide",
         *check);
    frames_.push_back(std::move(check));
  }
}
