#pragma once
// A scriptable self-drawn control as page scripts drive it: its text, its
// script program's variables and routines, and what the page-object queries
// read. The page-object library implements it beside SelfDrawnControl for
// page objects and scene nodes alike.
#include <string>

#include "base/pagerights.h"
#include "viewer/objects/selfdrawncontrol.h"

class TBitmap;
class TStream;

class ScriptControl : public SelfDrawnControl {
public:
  // Its top-left corner: page coordinates for a page object, scene
  // coordinates for a scene node's control.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  // Stores a text that differs, copies it into its edit part and repaints.
  virtual void SetText(const std::string& Text) = 0;
  // The text of its edit or multi-line part; empty without one.
  virtual std::string GetEditText() = 0;
  // The text of its first nested document; empty without one.
  virtual std::string GetDocText() = 0;
  // Its own picture, still owned by the control.
  virtual const TBitmap& Bitmap() = 0;
  // A variable of its script program; empty without a program.
  virtual std::string GetScriptVar(const std::string& Name) = 0;
  // Value is a script literal (a quoted text or a number); repaints.
  virtual void SetScriptVar(const std::string& Name, const std::string& Value) = 0;
  // A routine name and its arguments in parentheses; repaints.
  virtual void RunScriptCall(const std::string& Call) = 0;
  // Reads a script unit from the stream's start into its program: its
  // variables, procedures and functions; then "init" runs and it repaints.
  // `Source`: the rights of where the unit was read. What the control
  // sends its host runs with no more than the lesser of its units' rights.
  virtual void LoadScriptUnitFromStream(TStream& Stream, PageRights Source) = 0;
};
