/*
 * ScriptedControl adds to the recorded control a position, a picture and script fields whose
 * getters answer from what the test stores, while its setters only write log lines, so a value
 * written is never read back. ScriptedShape turns each script command on a drawing into one line
 * that names the item and its values. FakeGrid is not built on Recording, so it keeps its own
 * name, log and Note. FakeNode owns an optional control and drawing and hands them out as raw
 * pointers, which stay valid only while the node lives.
 */
#pragma once
// Recording stand-ins for the page objects as scripts drive them:
// self-drawn controls, vector drawings, record grids and scene nodes. Each
// writes its calls, with its name, into a shared log.
#include <map>
#include <string>

#include "fake_pageobjects.h"
#include "platform/bitmap.h"
#include "platform/controls/panel.h"
#include "viewer/objects/pagegrid.h"
#include "viewer/objects/scenenode.h"
#include "viewer/objects/scriptcontrol.h"
#include "viewer/objects/scriptshape.h"

class ScriptedControl : public FakeControlOf<ScriptControl> {
public:
  using FakeControlOf::FakeControlOf;
  int left = 0;
  int top = 0;
  std::string editText;
  std::string docText;
  std::map<std::string, std::string> vars;
  TBitmap picture;

  // Sets position and size in one step with no log line, unlike SetWidth; Left, Top, Width and
  // Height then answer these values.
  void Place(int x, int y, int w, int h) {
    left = x;
    top = y;
    width_ = w;
    height_ = h;
  }
  int Left() const override { return left; }
  int Top() const override { return top; }
  void SetText(const std::string& Text) override { Note("text " + Text); }
  std::string GetEditText() override { return editText; }
  std::string GetDocText() override { return docText; }
  const TBitmap& Bitmap() override { return picture; }
  // An unset name is inserted empty by operator[], so it reads as an empty string.
  std::string GetScriptVar(const std::string& Name) override { return vars[Name]; }
  void SetScriptVar(const std::string& Name, const std::string& Value) override { Note("var " + Name + "=" + Value); }
  void RunScriptCall(const std::string& Call) override { Note("run " + Call); }
  // Copies the whole stream into a memory stream only to note its bytes; the rights argument is
  // ignored.
  void LoadScriptUnitFromStream(TStream& Stream, PageRights) override {
    TMemoryStream unit;
    unit.LoadFromStream(Stream);
    Note("unit " + unit.Bytes());
  }
};

class ScriptedShape : public FakeShapeOf<ScriptShape> {
public:
  using FakeShapeOf::FakeShapeOf;
  void SetVisible(bool Visible) override { Note(Visible ? "show" : "hide"); }
  void HideItems(const std::string& Names) override { Note("hide " + Names); }
  void ShowItems(const std::string& Names) override { Note("show " + Names); }
  void PlayAll() override { Note("play all"); }
  void PlayItem(const std::string& IdName) override { Note("play " + IdName); }
  void PauseAll() override { Note("pause all"); }
  void PauseItem(const std::string& IdName) override { Note("pause " + IdName); }
  void StopAll() override { Note("stop all"); }
  void StopItem(const std::string& IdName) override { Note("stop " + IdName); }
  void RewindAll() override { Note("rewind all"); }
  void RewindItem(const std::string& IdName) override { Note("rewind " + IdName); }
  // Joins the seven integers with spaces and cuts std::to_string of Alpha, which has six decimals,
  // to four characters: for a shape named s, item star and Alpha 0.5, "0.500000" becomes "0.50"
  // and the line is "s params star 1 2 3 4 5 6 7 0.50", while 12.5 gives "12.5".
  void SetItemParams(const std::string& IdName, int X, int Y, int Width, int Height, int Rotation, int Mode, int Period,
                     double Alpha) override {
    std::string values;
    for (int v : {X, Y, Width, Height, Rotation, Mode, Period}) values += " " + std::to_string(v);
    Note("params " + IdName + values + " " + std::to_string(Alpha).substr(0, 4));
  }
  void LoadFromText(const std::string& Text) override { Note("text " + Text); }
  // The rights argument is ignored here and in the stream form of the replace below.
  void LoadFromStream(TMemoryStream& Stream, PageRights) override { Note("stream " + Stream.Bytes()); }
  void LoadFromFile(const std::string& Path) override { Note("file " + Path); }
  void ReplaceItemProgram(const std::string& IdNames, const std::string& Bodies) override {
    Note("replace " + IdNames + " " + Bodies);
  }
  void ReplaceItemProgramFromStream(const std::string& IdName, TMemoryStream& Stream, PageRights) override {
    Note("replace " + IdName + " stream " + Stream.Bytes());
  }
  void ReplaceItemProgramFromFile(const std::string& IdName, const std::string& Path) override {
    Note("replace " + IdName + " file " + Path);
  }
};

// A grid is a window control, as the real one is.
class FakeGrid : public TPanel, public PageGrid {
public:
  FakeGrid(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
  void AddData(const std::string& record, bool repaint) override {
    Note("add " + record + (repaint ? " repaint" : ""));
  }
  // Always reports a deletion, whether or not any row matched.
  bool DeleteNode(const std::string& attribute, const std::string& value) override {
    Note("delete " + attribute + "|" + value);
    return true;
  }
  void ChangeNodeByAttName(const std::string& attribute, const std::string& value, const std::string& field,
                           const std::string& newValue) override {
    // The four strings are joined with "|", so an empty one still shows its place, as in "change
    // id|7|title|New".
    Note("change " + attribute + "|" + value + "|" + field + "|" + newValue);
  }
  void ListComplete() override { Note("complete"); }
  void SetFormatString(const std::string& Template) override { Note("format " + Template); }
  void SetKeyValue(const std::string& Attribute, const std::string& Value) override {
    Note("key " + Attribute + "|" + Value);
  }
  void SetOnlyField(const std::string& Attribute) override { Note("only " + Attribute); }
  void SetSortName(const std::string& Attribute) override { Note("sort " + Attribute); }

private:
  void Note(const std::string& what) { log_.push_back(name_ + " " + what); }
  std::string name_;
  CallLog& log_;
};

// A scene node holding a control, a drawing or nothing.
class FakeNode : public SceneNode {
public:
  FakeNode(std::string name, std::string type, CallLog& log)
      : name_(std::move(name)), type_(std::move(type)), log_(log) {}
  // Both stay null unless the test fills them, and Control and Shape then return null; the node
  // owns what it holds.
  std::unique_ptr<ScriptedControl> control;
  std::unique_ptr<ScriptedShape> shape;
  std::string source;

  const std::string& Name() const override { return name_; }
  std::string_view ObjectType() const override { return type_; }
  const std::string& Source() const override { return source; }
  ScriptControl* Control() override { return control.get(); }
  ScriptShape* Shape() override { return shape.get(); }
  // Logged as "node shown" or "node hidden", apart from the held control's "show" and "hide", so a
  // test can tell whether the node or its object was switched.
  void SetVisible(bool Visible) override { log_.push_back(name_ + (Visible ? " node shown" : " node hidden")); }

private:
  std::string name_;
  std::string type_;
  CallLog& log_;
};
