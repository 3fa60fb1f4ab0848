/*
 * Builds the control for a SELFCONTROL node from SceneControlSettings. The scene's hooks and the
 * box are always set. The look values are set only where the settings carry them. The name,
 * parameter text and event script texts follow, and the script unit is loaded last.
 */
#include "pageobjects/scene/scenecontrol.h"

#include "markup/styles/fontsize.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/nesteddoc/doclist.h"

std::unique_ptr<TSelfControlItem> MakeSceneControl(const SceneControlSettings& Settings) {
  auto control = std::make_unique<TSelfControlItem>();
  control->MakeDocuments = MakeNestedDocuments;
  control->OnImageRequest = Settings.OnImageRequest;
  control->OnSendOut = Settings.OnSendOut;
  control->OnEditFocus = Settings.OnEditFocus;
  control->OnLoadScriptStream = Settings.OnLoadScriptStream;
  control->SetLeft(Settings.Left);
  control->SetTop(Settings.Top);
  control->SetWidth(Settings.Width);
  control->SetHeight(Settings.Height);
  // A null canvas leaves the control's own canvas as it is; an empty FontName likewise keeps the
  // control's font name.
  if (Settings.Canvas) control->SetCanvas(Settings.Canvas);
  if (Settings.BackColor) control->BrushColor = *Settings.BackColor;
  if (Settings.LineColor) control->PenColor = *Settings.LineColor;
  if (Settings.FontColor) control->FontColor = *Settings.FontColor;
  if (Settings.FontSize) control->FontSize = PageFontSize(*Settings.FontSize, control->FontSize);
  if (!Settings.FontName.empty()) control->FontName = Settings.FontName;
  control->SetName(Settings.Name);
  control->SetParamStr(Settings.ParamStr);
  control->OnClickText = Settings.OnClick;
  control->OnMouseMoveText = Settings.OnMouseMove;
  control->OnMouseDownText = Settings.OnMouseDown;
  control->OnMouseUpText = Settings.OnMouseUp;
  control->OnKeyPressText = Settings.OnKeyPress;
  control->OnKeyDownText = Settings.OnKeyDown;
  // The unit is loaded after every other setting, so the script's init, which loading runs,
  // already finds the control placed, named and given its event texts; with no ScriptUnit nothing
  // is loaded.
  if (Settings.ScriptUnit) control->LoadScriptUnitFromStream(*Settings.ScriptUnit, Settings.UnitSource);
  return control;
}
