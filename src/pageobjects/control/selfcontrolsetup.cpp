#include "pageobjects/control/selfcontrolsetup.h"

#include "markup/styles/fontsize.h"
#include "pageobjects/control/selfcontrolitem.h"

void PlaceSelfControl(TSelfControlItem& Control, const PageObjectPlace& Place, const SelfControlSettings& Settings) {
  Control.SetLeft(Place.X);
  Control.SetTop(Place.Y);
  Control.SetWidth(Place.Width);
  Control.SetHeight(Place.Height);
  Control.Prepare();
  Control.SetName(Place.Name);
  if (Settings.BackColor) Control.BrushColor = *Settings.BackColor;
  if (Settings.LineColor) Control.PenColor = *Settings.LineColor;
  if (Settings.FontColor) Control.FontColor = *Settings.FontColor;
  if (Settings.FontName) Control.FontName = *Settings.FontName;
  if (Settings.FontSize) Control.FontSize = PageFontSize(*Settings.FontSize, Control.FontSize);
  const std::string& function = Settings.Handler.Function;
  switch (Settings.Handler.Event) {
    case ObjectEvent::Click: Control.OnClickText = function; break;
    case ObjectEvent::MouseMove: Control.OnMouseMoveText = function; break;
    case ObjectEvent::MouseDown: Control.OnMouseDownText = function; break;
    case ObjectEvent::MouseUp: Control.OnMouseUpText = function; break;
    case ObjectEvent::KeyPress: Control.OnKeyPressText = function; break;
    case ObjectEvent::KeyDown: Control.OnKeyDownText = function; break;
    case ObjectEvent::None: break;
  }
  Control.SetParamStr(Settings.ParamStr);
  if (Settings.ScriptUnit) Control.LoadScriptUnitFromStream(*Settings.ScriptUnit, Settings.UnitSource);
}
