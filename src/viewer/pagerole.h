#pragma once
// What the page and application command families ask of the page view: the
// page's text, layout and paint, and the requests that wait.
#include <string>

class PageRole {
public:
  virtual ~PageRole() = default;

  // --- The page's text ---
  // False while the page has no laid-out text.
  virtual bool HasText() const = 0;
  // The top of the paragraph marked with the id, and its height; 0 when
  // no paragraph has the id.
  virtual int FindIdRange(const std::string& Id, int& Height) = 0;
  // Turns the extra font of the paragraphs marked with the name on or off.
  virtual void SetArbiFont(const std::string& Name, bool On) = 0;
  // Appends mark-up as a new flow at the end of the page.
  virtual void AppendPageText(const std::string& Text) = 0;

  // --- The page ---
  // A link or directive, handled as a click on it.
  virtual void HandleLink(std::string& Msg) = 0;
  // Empties the page.
  virtual void ResetDocument() = 0;
  // Lays the page's source out again; scripts, timers and the scroll
  // position stay.
  virtual void DocRewrite() = 0;
  // Paints the view now.
  virtual void Redraw() = 0;
  virtual int ViewHeight() const = 0;
  // How far the page is scrolled down; setting it moves the bar too, and
  // the caller paints.
  virtual int ScrollY() const = 0;
  virtual void SetScrollY(int Position) = 0;

  // --- The view's requests ---
  // True while requests wait to run.
  virtual bool RequestsWaiting() const = 0;
  // The request that runs once the waiting ones have.
  virtual void SetFollowUp(const std::string& Request) = 0;
  // The request that runs before the waiting ones.
  virtual void SetPriorityRequest(const std::string& Request) = 0;
};
