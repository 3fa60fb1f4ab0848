#pragma once
// What the reader's secondary document windows share: the viewer that
// fills the window, the document last loaded, the loading of a document
// (decoded, by a link or as a page) and the window words that the page
// sends to change its window. TDocWindow holds the rules; each kind of
// window says through the virtual functions how it is framed, placed and
// shown, and where the messages it does not handle go.
//
// The four kinds (each in its own header): TInBedForm, a window embedded
// in the main window; TSubInBedForm, a window nested in an embedded one;
// TForm5, the help and pop-up window; TForm4, the hint window.
#include <memory>
#include <string>

#include "base/events.h"
#include "platform/controls/childwindow.h"
#include "platform/controls/form.h"

class TDOCViewer;

class TDocWindow {
public:
  // The frames that window words ask for.
  enum class Border { None, Single, Sizeable, Tool, SizeTool };

  virtual ~TDocWindow();

  std::unique_ptr<TDOCViewer> Viewer;
  // The document text last given to LoadDocument, before decoding.
  std::string CurrentDoc;
  // The next load shows the window modally.
  bool ShowModalNext = false;
  // Where the messages go that the window passes on: the main window's
  // dispatcher, or for a nested window its embedded window.
  TSendMessage OnSendOut;

  void SetBookPath(const std::string& Path);
  void SetParentTitle(const std::string& Title);
  virtual void LoadDocument(const std::string& Text);
  // The message handler of the window's viewer: the window words. A word
  // that gives the viewer a new size is answered with NewSizeAnswer.
  void DocViewerSendMessage(std::string& Msg);
  // The page lays its document out again.
  virtual void RefreshLayout();

  virtual TWinControl& Window() = 0;
  // Hides the window and runs the page's "OnHide" routine when it showed.
  void HideWindow();
  // Whether the page lets the user close its window: not while its
  // variable "OnLine" holds 1 (quoted or not).
  bool MayClose();
  // Decodes a document as pages write it into links.
  static std::string DecodeDocument(const std::string& Text);
  // Removes a leading ":name" part of a document (the second ":" stays);
  // true when there was one.
  static bool DropPlacePart(std::string& Text);

protected:
  enum class Kind { Embedded, Nested, Popup, Hint };
  explicit TDocWindow(Kind kind);
  // Makes the viewer in the window; called by the window's constructor.
  void MakeViewer();
  Kind WindowKind() const { return kind_; }

  virtual void SetBorder(Border Style, bool MinMaxButtons) = 0;
  virtual void SetAlphaBlend(int Level) = 0;
  virtual void SetStayOnTop() = 0;
  virtual void SetTitle(const std::string& Title) = 0;
  virtual void ShowModally() = 0;
  // A "____" message; the default passes it on.
  virtual void SubCommand(std::string& Msg);
  void PassOn(std::string& Msg);

private:
  void TakeWindowWord(std::string& Msg);
  // The side or size a window word sets.
  enum class Edge { Width, Left, Top, Height };
  void Place(Edge Side, const std::string& Value);
  Kind kind_;
};

// A document window that is a window of its own on the desktop.
class TTopDocWindow : public TForm, public TDocWindow {
public:
  TWinControl& Window() override { return *this; }

protected:
  explicit TTopDocWindow(Kind kind);
  void SetBorder(Border Style, bool MinMaxButtons) override;
  void SetAlphaBlend(int Level) override;
  void SetStayOnTop() override;
  void SetTitle(const std::string& Title) override { SetCaption(Title); }
  void ShowModally() override { ShowModal(); }
};

// A document window inside another window, with a caption bar of its own.
class TChildDocWindow : public TChildWindow, public TDocWindow {
public:
  TWinControl& Window() override { return *this; }

protected:
  explicit TChildDocWindow(Kind kind);
  void SetBorder(Border Style, bool MinMaxButtons) override;
  void SetAlphaBlend(int Level) override { SetAlphaBlendValue(Level); }
  void SetStayOnTop() override { TChildWindow::SetStayOnTop(true); }
  void SetTitle(const std::string& Title) override { SetCaption(Title); }
  void ShowModally() override {}
};
