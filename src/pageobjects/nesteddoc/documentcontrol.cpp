#include "pageobjects/nesteddoc/documentcontrol.h"

#include "pageobjects/nesteddoc/bmpdoc.h"
#include "viewer/scriptcontrol.h"

// TO WIRE when the self-drawn control joins the library: make a
// TSelfControlItem and set it up for the document, in this order:
//   ArchiveName := Doc.PackagePath; HostShown := Doc.ShownFlag();
//   HostOffset := Doc.DocOrigin();
//   stream requests -> Doc.ForwardLoadScriptStream;
//   image requests -> Doc.ForwardGetImage;
//   messages -> Doc.ObjectMessage; focus reports -> Doc.EditFocusChanged;
//   canvas Doc.Canvas(); left Place.X, top Place.Y, width Place.Width,
//   height Place.Height; scroll offset -> Doc.GetScrollOffset; Prepare;
//   name Place.Name;
//   then Settings: BackColor (brush), LineColor (pen), FontColor, FontName,
//   FontSize, the Handler's text, SetParamStr(ParamStr) when not empty, and
//   the script unit from Settings.ScriptUnit when set.
std::unique_ptr<ScriptControl> MakeDocumentControl(TBMPDOC& Doc, const PageObjectPlace& Place,
                                                   const SelfControlSettings& Settings) {
  (void)Doc;
  (void)Place;
  (void)Settings;
  return nullptr;
}
