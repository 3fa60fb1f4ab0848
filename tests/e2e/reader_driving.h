#pragma once
// Driving the reader's pages the way a person does, for the end-to-end
// tests: waiting on the event loop, finding where the layout put a link,
// clicking links, board points and the buttons of a board's strip, the
// buttons of a scene and the shelves and books of its bookshelf, and
// looking at what the window paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "goboard/widget/board.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "markup/layout/tablecell.h"
#include "markup/layout/tablerow.h"
#include "pageobjects/board/newboardclass.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/scene/newscenedocnew.h"
#include "pageobjects/widgets/bookcontainer.h"
#include "pageobjects/widgets/buttoncontainer.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/controls/form.h"
#include "platform/controls/simulatedinput.h"
#include "shell/form1.h"
#include "support/pixels.h"
#include "viewer/docviewer.h"
#include "viewer/page/pagecore.h"

// Runs the event loop until `done` holds; false when it did not within a
// minute (a loaded machine is slow, a broken reader never gets there).
inline bool RunUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Shows the reader's main window and waits until its viewer shows a page.
inline bool ShowReader(TForm1& reader) {
  reader.Show();
  reader.FormShow();
  return RunUntil([&] { return reader.MainViewer && reader.MainViewer->Page().Content().Count() > 0; });
}

// The same, wide enough for the boards' strips, as a reader window usually
// is.
inline bool ShowWideReader(TForm1& reader) {
  reader.SetBounds(0, 0, 1024, 768);
  return ShowReader(reader);
}

// Runs the event loop for a while, for things that must not happen.
inline void RunFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The laid-out run of the link to `target`, in the flow or in the cells of
// its tables; nullptr when there is none.
inline TSimpleTextItem* LinkRun(const TSimpleCellItem& flow, const std::string& target) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Table) {
      for (const auto& row : block.Table->Rows())
        for (const auto& cell : row->Cells())
          if (TSimpleTextItem* run = LinkRun(cell->Flow(), target)) return run;
    } else if (block.Run->Href == target) {
      return block.Run.get();
    }
  }
  return nullptr;
}

// A point of the page where a click reaches the link to `target`, found in
// the laid-out runs of the flow and of the tables' cells.
inline std::optional<TPoint> LinkPoint(const TSimpleCellItem& flow, const std::string& target) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Table) {
      for (const auto& row : block.Table->Rows())
        for (const auto& cell : row->Cells())
          if (auto at = LinkPoint(cell->Flow(), target)) return at;
      continue;
    }
    auto& run = const_cast<TSimpleTextItem&>(*block.Run);
    if (run.Href != target) continue;
    for (int y = run.Top(); y <= run.Top() + run.Height(); ++y)
      for (int x = run.Left(); x <= run.Left() + run.Width(); ++x)
        if (run.HitForClick(x, y)) return TPoint{x, y};
  }
  return std::nullopt;
}

// Every link of the flow and of its tables' cells, in page order, each once.
inline void CollectLinks(const TSimpleCellItem& flow, std::vector<std::string>& links) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Table) {
      for (const auto& row : block.Table->Rows())
        for (const auto& cell : row->Cells()) CollectLinks(cell->Flow(), links);
    } else if (!block.Run->Href.empty() && std::find(links.begin(), links.end(), block.Run->Href) == links.end()) {
      links.push_back(block.Run->Href);
    }
  }
}

// The links of the page the viewer shows.
inline std::vector<std::string> PageLinks(TDOCViewer& viewer) {
  std::vector<std::string> links;
  for (int i = 0; i < viewer.Page().Content().Count(); ++i) CollectLinks(viewer.Page().Content().Items(i), links);
  return links;
}

// The text of the flow's runs and of its tables' cells, in page order.
inline void CollectText(const TSimpleCellItem& flow, std::string& text) {
  for (const TSelfObject& block : flow.Blocks()) {
    if (block.Table) {
      for (const auto& row : block.Table->Rows())
        for (const auto& cell : row->Cells()) CollectText(cell->Flow(), text);
    } else {
      text += block.Run->Text();
    }
  }
}

// The text of the page the viewer shows, as laid out (script output included).
inline std::string PageText(TDOCViewer& viewer) {
  std::string text;
  for (int i = 0; i < viewer.Page().Content().Count(); ++i) CollectText(viewer.Page().Content().Items(i), text);
  return text;
}

// Scrolls the page with the wheel until its line `y` shows.
inline void ScrollIntoView(TDOCViewer& viewer, int y) {
  // The wheel stops where the page ends.
  for (int last = -1; y - viewer.ScrollY() >= viewer.ClientHeight() - 10 && viewer.ScrollY() != last;) {
    last = viewer.ScrollY();
    viewer.WheelDown();
  }
  for (int last = -1; y - viewer.ScrollY() < 10 && viewer.ScrollY() != last;) {
    last = viewer.ScrollY();
    viewer.WheelUp();
  }
  EXPECT_LT(y - viewer.ScrollY(), viewer.ClientHeight()) << "the page does not scroll to " << y;
}

// A click of the viewer at a point of the page, scrolled into view first;
// the mouse moves there first, as a person's does.
inline void ClickPage(TDOCViewer& viewer, int x, int y) {
  ScrollIntoView(viewer, y);
  const TPoint at{x, y - viewer.ScrollY()};
  simulate::Move(viewer, at);
  simulate::Click(viewer, at);
}

// The named button of a board's strip.
inline const TGraphButton* StripButton(const TXMLBoard& board, const std::string& name) {
  const TButtonContainer& strip = *board.Buttons();
  for (int i = 0; i < strip.Count(); ++i)
    if (strip.GetButton(i)->Name() == name) return strip.GetButton(i);
  return nullptr;
}

// The page rectangle of a board's button.
inline TRect ButtonArea(const TXMLBoard& board, const TGraphButton& button) {
  const TButtonContainer& strip = *board.Buttons();
  const int left = board.Left() + strip.Left() + button.Left(), top = board.Top() + strip.Top() + button.Top();
  return {left, top, left + button.Width(), top + button.Height()};
}

// A click on the named button of a board's strip.
inline void ClickButton(TDOCViewer& viewer, TXMLBoard& board, const std::string& name) {
  const TGraphButton* button = StripButton(board, name);
  if (!button) {
    ADD_FAILURE() << "no button " << name;
    return;
  }
  const TRect area = ButtonArea(board, *button);
  ClickPage(viewer, area.Left + area.Width() / 2, area.Top + area.Height() / 2);
}

// A click on a point of a board ("DE").
inline void ClickPoint(TDOCViewer& viewer, TXMLBoard& board, const std::string& letters) {
  TBoard& widget = *board.NewBoard().Board();
  const TPoint corner = widget.PointToPixel(letters);
  const int half = widget.Step() / 2;
  ClickPage(viewer, board.Left() + board.NewBoard().Left() + widget.X + corner.X + half,
            board.Top() + board.NewBoard().Top() + widget.Y + corner.Y + half);
}

// The board object of the page named `name`.
inline TXMLBoard* PageBoardNamed(TDOCViewer& viewer, const std::string& name) {
  for (int i = 0; i < viewer.Page().Objects().Count(); ++i)
    if (auto* board = dynamic_cast<TXMLBoard*>(viewer.Page().Objects().Items(i).Board()); board && board->Name == name)
      return board;
  return nullptr;
}

// The self-drawn control of the page named `name`.
inline TSelfControlItem* PageControlNamed(TDOCViewer& viewer, const std::string& name) {
  for (int i = 0; i < viewer.Page().Objects().Count(); ++i)
    if (viewer.Page().Objects().Items(i).Name == name)
      return dynamic_cast<TSelfControlItem*>(viewer.Page().Objects().Items(i).Control());
  return nullptr;
}

// A move onto a point of the page's window and a click there.
inline void ClickAt(TDOCViewer& viewer, TPoint at) {
  simulate::Move(viewer, at);
  simulate::Click(viewer, at);
}

// A click on the button of the scene's button strip whose name is `name`.
inline void ClickSceneButton(TDOCViewer& viewer, const std::string& name) {
  auto* scene = dynamic_cast<TNewSceneDOCNew*>(&viewer.Page().Scene());
  ASSERT_NE(scene, nullptr) << "the page has no scene";
  for (int i = 0; i < scene->NodeCount(); ++i) {
    const TSceneNodeNew& node = scene->Node(i);
    if (node.ObjectType() != "BGROUP") continue;
    for (int b = 0; b < node.ButtonStrip->Count(); ++b) {
      const TGraphButton& button = *node.ButtonStrip->GetButton(b);
      if (button.Name() == name)
        return ClickAt(viewer,
                       {node.Left + button.Left() + button.Width() / 2, node.Top + button.Top() + button.Height() / 2});
    }
  }
  ADD_FAILURE() << "no scene button " << name;
}

// The bookshelf of the page's scene.
inline TBookContainer* SceneBookshelf(TDOCViewer& viewer) {
  auto* scene = dynamic_cast<TNewSceneDOCNew*>(&viewer.Page().Scene());
  for (int i = 0; scene && i < scene->NodeCount(); ++i)
    if (TBookContainer* shelf = scene->Node(i).BookShelf.get()) return shelf;
  return nullptr;
}

// A point on the item captioned `caption` of one of the bookshelf's lists.
inline std::optional<TPoint> ShelfItemPoint(TBookContainer& shelf, TVerticalContainer& list,
                                            const std::string& caption) {
  TVerticalItem* item = list.FindItem(caption);
  if (!item) return std::nullopt;
  return TPoint{shelf.Left() + list.Left() + item->Bounds().Left + 20,
                shelf.Top() + list.Top() + item->Bounds().Top + 10};
}

// A click on the shelf named `name`: the bookshelf shows its books.
inline void ClickShelf(TDOCViewer& viewer, TBookContainer& shelf, const std::string& name) {
  std::optional<TPoint> at = ShelfItemPoint(shelf, shelf.ShelfList(), name);
  ASSERT_TRUE(at.has_value()) << "no shelf " << name;
  ClickAt(viewer, *at);
}

// A double click on the book titled `title` of the shown shelf opens it.
inline void OpenShelvedBook(TDOCViewer& viewer, TBookContainer& shelf, const std::string& title) {
  std::optional<TPoint> at = ShelfItemPoint(shelf, shelf.BookList(), title);
  ASSERT_TRUE(at.has_value()) << "no book " << title;
  simulate::Move(viewer, *at);
  simulate::DoubleClick(viewer, *at);
}

// Follows the page's link to `target` with a click where it shows.
inline void FollowLink(TDOCViewer& viewer, const std::string& target) {
  std::optional<TPoint> link;
  for (int i = 0; i < viewer.Page().Content().Count() && !link; ++i)
    link = LinkPoint(viewer.Page().Content().Items(i), target);
  ASSERT_TRUE(link.has_value()) << target;
  ClickPage(viewer, link->X, link->Y);
}

// Whether the viewer shows the page whose title begins with `title`.
inline bool ShowsTitle(TDOCViewer& viewer, const std::string& title) {
  return viewer.Page().Content().Count() > 0 &&
         viewer.Page().Content().Source.find("<TITLE>" + title) != std::string::npos;
}

// The pixels of the window's picture inside `area` (window coordinates)
// that are not the page's white.
inline int InkedPixels(TControl& window, TRect area) {
  window.Repaint();
  auto shot = FilledBitmap(window.Width(), window.Height(), clBlack);
  window.PaintTo(shot->Canvas(), 0, 0);
  int inked = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) inked += shot->Pixel(x, y) != clWhite;
  return inked;
}

// The control's picture as it shows now: what it last painted, without
// asking it to paint again.
inline std::unique_ptr<TBitmap> ShownPicture(TControl& control) {
  auto shot = FilledBitmap(control.Width(), control.Height(), clBlack);
  control.PaintTo(shot->Canvas(), 0, 0);
  return shot;
}

// Whether the control shows what it holds: a repaint asked for now would
// change nothing that a person sees.
inline bool ShowsWhatItHolds(TControl& control) {
  auto shown = ShownPicture(control);
  control.Repaint();
  return SamePixels(*shown, *ShownPicture(control));
}
