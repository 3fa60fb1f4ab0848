#pragma once
// What the page, object and host command families ask of the view's window:
// the floating panel, the mouse, the popup menu and the host window.
#include <string>

class TBitmap;

// An edge or size of the floating panel.
enum class PanelEdge { Left, Top, Width, Height };

class WindowRole {
public:
  virtual ~WindowRole() = default;

  // --- The floating panel; each takes effect at once ---
  virtual void SetPanelEdge(PanelEdge Edge, int Value) = 0;
  virtual void SetPanelVisible(bool Visible) = 0;
  // The picture fills the panel, which turns white.
  virtual void ShowPanelPicture(const TBitmap& Picture) = 0;
  // The picture is drawn into the panel as it is.
  virtual void DrawPanelPicture(const TBitmap& Picture) = 0;

  // --- Mouse, menu and host window ---
  // While disabled, the mouse reaches nothing on the page.
  virtual void SetMouseDisabled(bool Disabled) = 0;
  // An item of the view's popup menu; choosing it runs the page's
  // OnMenuClick with its caption.
  virtual void AddMenuItem(const std::string& Caption) = 0;
  // Gives the host window the message, which it may answer in place; false
  // when no host listens.
  virtual bool SendToHost(std::string& Msg) = 0;
};
