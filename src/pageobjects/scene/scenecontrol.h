#pragma once
// The self-drawn control of a scene's SELFCONTROL node: what the scene
// reads from the node for it, and its making.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/colors.h"
#include "base/events.h"
#include "base/pagerights.h"
#include "script/values/scripthooks.h"

class TCanvas;
class TMemoryStream;
class TSelfControlItem;

// Everything a SELFCONTROL element gives its control.
struct SceneControlSettings {
  // The box in scene pixels; -1 where the layout left it open.
  int Left = -1;
  int Top = -1;
  int Width = -1;
  int Height = -1;
  TCanvas* Canvas = nullptr;
  TGetImage OnImageRequest;
  TSendOut OnSendOut;
  // Its text box took the focus: the control's name.
  TSendOut OnEditFocus;
  TLoadStream OnLoadScriptStream;
  std::optional<TColor> BackColor;
  std::optional<TColor> LineColor;
  std::optional<TColor> FontColor;
  std::optional<int> FontSize;
  std::string FontName;
  std::string Name;
  // With "&quot" and "&#59" decoded.
  std::string ParamStr;
  std::string OnClick, OnMouseMove, OnMouseDown, OnMouseUp, OnKeyPress, OnKeyDown;
  // The control's script unit (the src member), at position 0; none when
  // the element names none or the member is empty.
  TMemoryStream* ScriptUnit = nullptr;
  // The rights of where the unit was read.
  PageRights UnitSource = PageRights::None();
};

// Makes the control of a SELFCONTROL node, wired to the scene, placed, and
// with its script unit loaded (which runs the script's "init").
std::unique_ptr<TSelfControlItem> MakeSceneControl(const SceneControlSettings& Settings);
