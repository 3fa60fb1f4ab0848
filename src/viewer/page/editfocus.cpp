/*
 * Has every self-drawn text box among the page's objects, then among the scene's nodes when there
 * is a scene, give up its focus unless its name matches Focused.
 */
#include "viewer/page/editfocus.h"

#include "base/gbk.h"
#include "viewer/objects/pagescene.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/objects/vclobject.h"

namespace {

// A control is touched only if it is non-null, has the self-control type, is a text box and has a
// different name, ignoring case.
void dropFocus(SelfDrawnControl* control, std::string_view type, std::string_view name, std::string_view focused) {
  if (control && type == kTypeSelfControl && !gbk::equalsNoCase(name, focused) && control->IsTextBox())
    control->KillFocus();
}

}  // namespace

void KeepOneEditFocus(TVCLObject& Objects, PageScene* Scene, std::string_view Focused) {
  for (int i = 0; i < Objects.Count(); ++i) {
    TVCLBoard& entry = Objects.Items(i);
    dropFocus(entry.Control(), entry.TypeName, entry.Name, Focused);
  }
  if (!Scene) return;
  for (int i = 0; i < Scene->NodeCount(); ++i) {
    SceneNode& node = Scene->Nodes(i);
    dropFocus(node.Control(), node.ObjectType(), node.Name(), Focused);
  }
}
