#pragma once
// One element of a scene: its kind, attributes and content, its box in
// scene pixels, and the object it owns by kind (a bookshelf, a stack of
// item groups, a button strip, a vector shape, a self-drawn control, an
// animated GIF picture, or none). Every call on the object first checks
// that the node has it: a node whose object failed to build keeps none.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/events.h"
#include "markup/attributelist.h"
#include "platform/paintedbox.h"
#include "viewer/objects/scenenode.h"

class ShapeObject;
class TSelfControlItem;
class TBookContainer;
class TButtonContainer;
class TCanvas;
class TGIFImage;
class TVerticalListContainer;

class TSceneNodeNew : public SceneNode {
public:
  TSceneNodeNew();
  ~TSceneNodeNew() override;
  TSceneNodeNew(const TSceneNodeNew&) = delete;
  TSceneNodeNew& operator=(const TSceneNodeNew&) = delete;

  // The host canvas (not owned).
  TCanvas* Canvas = nullptr;
  std::string Kind;
  // A pair element's text up to its first nested tag.
  std::string Content;
  // None when the tag had no attribute text.
  std::unique_ptr<TAttributeList> Attributes;
  // The box; -1 where the layout leaves a value open.
  int Left = -1;
  int Top = -1;
  int Width = -1;
  int Height = -1;
  TGetImage OnImageRequest;
  bool Hover = false;
  bool Visible = true;
  // The member an animated picture was loaded from.
  std::string Src;
  // "FL", "GIFIMAGE", "BKM", "TGROUP", "BGROUP", "SELFSVG" or "SELFCONTROL".
  std::string SubKind;

  // The object, by kind; at most one is set.
  std::unique_ptr<TBookContainer> BookShelf;
  std::unique_ptr<TVerticalListContainer> ToolGroups;
  std::unique_ptr<TButtonContainer> ButtonStrip;
  std::unique_ptr<ShapeObject> SvgShape;
  std::unique_ptr<TSelfControlItem> SelfControl;
  std::unique_ptr<TGIFImage> GifPicture;
  bool HasObject() const;

  // Fills Kind, Attributes and Content from one element's text.
  void ParseTag(std::string_view Text);
  // The value of the named attribute (case ignored), empty when absent.
  std::string GetAttr(std::string_view Name) const;
  bool HasAttr(std::string_view Name) const;
  // The style a TEXT node paints its text with: its "hover" style while
  // the pointer is over it, where it has one, else its "style".
  std::string TextStyle(bool Hovered) const;
  // The font size a SELFCONTROL node gives its control; none when it gives
  // none. A value that cannot be read throws EConvertError.
  std::optional<int> ControlFontSize() const;
  // The parameter text a SELFCONTROL or SELFSVG node gives its object:
  // "&quot" and "&#59", with or without their ";", become '"' and ";".
  std::string ParamStr() const;
  void SetName(std::string Name) { name_ = std::move(Name); }

  // Stores the canvas and hands it to the object.
  void SetCanvas(TCanvas* Canvas);
  // Whether the point lies in the box, edges included; never while Left or
  // Top is open.
  bool Contains(int X, int Y) const;
  // Paints the node when visible; Area is the band the host paints and its
  // scroll offset.
  void PaintTo(const TPaintArea& Area, TCanvas& Target);
  // The pointer came over the node or left it: the hover picture or the
  // normal one is drawn at once on the node's canvas.
  void SetHover(bool Flag);

  // SceneNode.
  const std::string& Name() const override { return name_; }
  std::string_view ObjectType() const override;
  const std::string& Source() const override { return Src; }
  ScriptControl* Control() override;
  ScriptShape* Shape() override;
  void SetVisible(bool Flag) override { Visible = Flag; }

private:
  void PaintBackground(const TPaintArea& Area, TCanvas& Target);
  void PaintText(TCanvas& Target);
  void PaintRect(TCanvas& Target);
  void PaintImage(TCanvas& Target);
  // Draws a picture at the box, stretched when its size differs.
  void DrawInBox(const std::string& Picture, TCanvas& Target);
  std::unique_ptr<TBitmap> Fetch(const std::string& Picture);

  std::string name_;
};
