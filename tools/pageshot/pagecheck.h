#pragma once
// A page laid out as the reader's text layer lays it out (the base font,
// margins of a thirtieth of the width, 5 pixels between lines), with its
// script blocks taken as the reader takes them: run in the reader's script
// host in the sandbox of the script check, so that what a load script
// ECHOes stands in the page. Style sheets of the page style its links;
// pictures come from the page's source; embedded objects get nothing and
// stay empty room. What the flow sends (messages, page blocks, object
// places) is written to a log.
//
// Each mistake is named with its line: what the parser drops or mends (a
// tag without its ">", a value that cannot be read), what a page object
// does not take of its attributes as its maker reads them (a FONT-SIZE of
// 0, which keeps its own size; an attribute it never reads; a number or
// colour that does not read, for which it is not made), a box that a style
// sheet shows, a colour or size of a link style that a link does not take,
// a selector or property of a sheet that styles no link, what the page names
// that is not there (a member that a board, control or drawing loads, a
// table cell's BACKGROUND picture, a
// GIF picture that is not there, does not read or finds no room beside
// the pictures the page holds before it, or plays only its first frames
// because the later ones find no room, a page that a FILE://
// link, a frame or an image map's area opens, a routine that a RUN:// link
// calls, or a call that gives the routine more or fewer arguments than it
// takes), a window text whose size the main window cannot read (it is
// dropped), a board that the page's load has no steps left to make, a box
// that a drawing shows when it is made (a frame of its
// animation that is not there), a frame whose SRC is no link, a frameset size that cannot be
// read, a box that the frameset shows (a warning for its NOFRAMES text),
// a table cell's FILTER that cannot be read (the cell is painted without
// it), and what the script check finds in the page's scripts. A self-drawn
// control's unit is loaded and started where the layout makes the control,
// on the page's load budget, and checked (Controls()); a control whose unit
// the units of the controls alive leave no room for is named. Pictures are
// decoded as the reader's page decodes them, within the pixels a page may
// hold: one that the page's earlier pictures leave no room for is named.
// The page's scene is made as the reader makes it, before the page's text
// on the same step budget (its controls' units started and checked as the
// page's are), then laid out and painted at the page's width: the boxes its text shows, a value it cannot read, a
// font size of 0 that a text's style or a control sets, what
// its nodes load that is not there or does not read, the pictures it paints
// that cannot be had, and its links (a node's, a button's, an item's),
// checked as the page's links are. A hint that the hint window lays out
// as a page of its own (one written with a METHOD) is checked as a page,
// as the window lays it out, its mistakes told at the hint's line; a page that
// a hint names is checked as the hint window lays it out, at the width its
// view lays a page out at. The pages of a frameset's frames are loaded as
// the reader's frames load them once the page is shown: each at the width
// its frame's view lays it out at, on what the
// page's load has left of its work, all alive together (ShownPages()). The page's
// forms submit with its last form link: a local save whose template the
// reader would not find is named (a warning where the template could still
// be put into the install folder).
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/limits/workaccount.h"
#include "markup/input/imagemaps.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simplecellitem.h"
#include "markup/parse/pagelines.h"
#include "markup/styles/stylelist.h"
#include "platform/bitmap.h"
#include "scriptcheck.h"
#include "viewer/media/pagepictures.h"
#include "viewer/page/fixwindowgate.h"

class PageSource;
class TGIFImage;

// A self-drawn control of the page that loads a unit of the page's source,
// with what the check of that unit found: loaded and started where the
// page's layout makes the control, on what the page's load has left of its
// steps. Not loaded: the source does not hold the unit, or the units of
// the controls alive leave no room for it.
struct PageControl {
  std::string Unit;
  std::vector<LineProblem> Problems;
  bool Loaded = false;
};

// A page of the source that a frame or the hint window of the page shows,
// with what its check there found, at the lines of its own text.
struct ShownPage {
  std::string Page;
  // Where it is shown: "in the frame \"MAIN\" 300 pixels wide", "in the hint
  // window".
  std::string Where;
  std::vector<LineProblem> Problems;
};

// What the checks of the units that controls load found, or of the pages
// that frames and hints show, each finding told once under its member's
// name, however many controls, frames or hints of however many pages load
// that member. `where` (how a page was shown) goes before the finding's
// text as it is told, not into what makes it the same finding.
class MemberFindings {
public:
  using Tell = std::function<void(const std::string& member, const LineProblem& problem)>;
  explicit MemberFindings(Tell tell) : tell_(std::move(tell)) {}
  void Add(const std::string& member, const std::vector<LineProblem>& problems, const std::string& where = {});

private:
  Tell tell_;
  // By the upper case of the member's name, the line and the text.
  std::set<std::tuple<std::string, int, std::string>> told_;
};

class PageCheck {
public:
  // `raw` is the page's text as stored; `log` (optional) gets what the
  // flow sends.
  PageCheck(const std::string& raw, PageSource& source, int width, std::ostream* log = nullptr,
            ScriptConsole console = {});
  ~PageCheck();
  PageCheck(const PageCheck&) = delete;
  PageCheck& operator=(const PageCheck&) = delete;

  // Mistakes and warnings in the order of their lines.
  const std::vector<LineProblem>& Problems() const { return problems_; }
  bool HasErrors() const;
  // The controls that load units of the page's source, and the members
  // that its boards load, its hints' pages' among them.
  const std::vector<PageControl>& Controls() const { return controls_; }
  const std::vector<std::string>& Records() const { return records_; }
  // The members of the page's source that its links, frames and hints open
  // as pages.
  const std::vector<std::string>& Pages() const { return pages_; }
  // The pages that the page's frames and hints show, checked as shown there
  // (their controls, records and the pages they open are the page's).
  const std::vector<ShownPage>& ShownPages() const { return shown_; }

  TSimpleCellItem& Flow() { return flow_; }
  TLinePropertyList& Lines() { return lines_; }
  ScriptCheck& Scripts() { return *scripts_; }
  int Width() const { return width_; }

private:
  // How a page is shown: on the work of its own load, or on the work that
  // loaded the frameset whose frame shows it; in the main window, where its
  // hints show and its frameset builds frames, or where neither happens (a
  // frame's page, while the frames are up; the hint window, which takes no
  // pointer).
  struct Showing {
    limits::AccountRef Work;
    bool BuildsFrames = true;
    bool ShowsHints = true;
  };
  PageCheck(const std::string& raw, PageParts page, PageSource& source, int width, std::ostream* log,
            ScriptConsole console, Showing showing);
  // The page of a frame or a hint checked as it is shown there: its
  // findings kept under its name, what it loads and opens the page's.
  void Show(const std::string& page, std::string where, const PageCheck& shown);
  void LoadFrames();
  void Mistake(std::size_t at, std::string what);
  // A mistake at the line where `name` first stands in the page, its scene
  // included.
  void MistakeAt(const std::string& name, std::string what);
  // `at`: where the control's tag stands in the page's text; npos for a
  // control of the scene, found by its name.
  void MakeControl(const std::string& name, const std::string& unit, int width, int height, const std::string& paramStr,
                   std::size_t at);
  void ProvidePicture(TBitmap& picture, const std::string& name);
  void CheckStyleSheet(const std::string& sheet);
  struct MadeScene;
  void MakeScene(const std::string& scene);
  void CheckScene();
  void CheckMovingPicture(const std::string& name);
  void CheckFrameset(const std::string& frameset);
  void CheckDrawing(const std::string& name, const std::string& member);
  void CheckLinks(const TSimpleCellItem& flow);
  void CheckCells(const TSimpleCellItem& flow);
  // `written`: the link as a scene writes it, where it is looked up in
  // the page; empty for a link of the page's text.
  void CheckLink(const std::string& href, bool otherFrame, const std::string& written = {});
  void CheckForm();
  // A FIXWINDOW or MINWIDTH text whose size the main window cannot read,
  // or a FIXWINDOW that the view does not pass on (`passed` false).
  void CheckWindowText(const std::string& text, bool passed);
  void CheckHints(const TSimpleCellItem& flow);
  void CheckHint(const std::string& hint);
  // The page that a FILE:// link opens in the page's source, when the
  // source holds it with text; empty otherwise.
  std::string HeldPage(const std::string& link);

  PageSource& source_;
  int width_;
  Showing showing_;
  // The work of the page's load, on which its frames load their pages.
  limits::AccountRef work_;
  // The frames' pages to load once the page is laid out: the page, the
  // frame's name and its viewer's width.
  struct FrameLoad {
    std::string Page, Name;
    int Width;
  };
  std::vector<FrameLoad> frameLoads_;
  // The checks of the frames' pages, alive as the frames are while the
  // page is shown.
  std::vector<std::unique_ptr<PageCheck>> frames_;
  std::vector<ShownPage> shown_;
  // What the page's scripts are given, for the pages of its hints.
  ScriptConsole console_;
  std::string raw_;
  std::string markup_;
  std::vector<std::pair<std::size_t, int>> lineStarts_;
  TBitmap measure_{1, 1};
  TStyleList styles_;
  TMaps maps_;
  TLinePropertyList lines_;
  TSimpleCellItem flow_;
  std::unique_ptr<ScriptCheck> scripts_;
  std::vector<PageControl> controls_;
  // The checks of the units that the page's controls hold, alive as the
  // controls are while the page is shown: each holds its unit among those
  // of the controls alive. Ended last first.
  std::vector<std::unique_ptr<ScriptCheck>> liveUnits_;
  std::vector<std::string> records_;
  std::vector<std::string> pages_;
  std::vector<std::string> told_;
  // The hints checked already.
  std::vector<std::string> hints_;
  // Where the search for the next style sheet's tag begins.
  std::size_t styleCursor_ = 0;
  // The last form link the flow sent, and where its tag stands.
  std::string formLink_;
  std::size_t formAt_ = std::string::npos;
  // Where the tags of the last board and form board the flow made stand.
  std::size_t boardAt_ = std::string::npos, boardInputAt_ = std::string::npos;
  // Where the tag of the last self-drawn control the flow made stands.
  std::size_t controlAt_ = std::string::npos;
  // Where the tag of the last window text the flow sent stands.
  std::size_t windowTextAt_ = std::string::npos;
  // Which of the page's FIXWINDOW texts the view passes on.
  FixWindowGate fixWindows_;
  PagePictures pictures_;
  // The pictures that read alone but find no room left in the page.
  std::vector<std::string> unfitting_;
  // The page's moving pictures, which hold their frames' pixels while the
  // page is shown.
  std::vector<std::unique_ptr<TGIFImage>> movingPictures_;
  std::vector<LineProblem> problems_;
  // The page's scene, from its making before the page's layout until it is
  // painted after it.
  std::unique_ptr<MadeScene> scene_;
};
