#pragma once
// The self-drawn control of a scene's SELFCONTROL node, as the scene drives
// it, and what the scene reads from the node for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/colors.h"
#include "base/events.h"
#include "base/geometry.h"
#include "script/script_hooks.h"
#include "viewer/scriptcontrol.h"

class TCanvas;
class TMemoryStream;

// A scene node's control: the script-facing control with the calls that
// only its scene makes.
class SceneControl : public ScriptControl {
public:
  virtual void SetHeight(int Height) = 0;
  // The host canvas (not owned); paints when not none.
  virtual void SetCanvas(TCanvas* Canvas) = 0;
};

// Everything a SELFCONTROL element gives its control.
struct SceneControlSettings {
  // The box in scene pixels; -1 where the layout left it open.
  int Left = -1;
  int Top = -1;
  int Width = -1;
  int Height = -1;
  // The host's drawing origin.
  TPoint Origin;
  TCanvas* Canvas = nullptr;
  TGetImage OnImageRequest;
  TSendOut OnSendOut;
  TLoadStream OnLoadScriptStream;
  std::optional<TColor> BackColor;
  std::optional<TColor> LineColor;
  std::optional<TColor> FontColor;
  std::string FillDefs;
  std::optional<int> FontSize;
  std::string FontName;
  std::string Name;
  // With "&quot" and "&#59" decoded.
  std::string ParamStr;
  std::string OnClick, OnMouseMove, OnMouseDown, OnMouseUp, OnKeyPress, OnKeyDown;
  // The control's script unit (the src member), at position 0; none when
  // the element names none or the member is empty.
  TMemoryStream* ScriptUnit = nullptr;
};

// Makes the control of a SELFCONTROL node; none while this library has no
// self-drawn control class (the node then stays without its object).
std::unique_ptr<SceneControl> MakeSceneControl(const SceneControlSettings& Settings);
