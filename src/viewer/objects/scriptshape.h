#pragma once
// A vector drawing as page scripts drive it: its items (addressed by their
// IDNAME, case ignored), their animation and their drawing programs. The
// page-object library implements it beside VectorShape for page objects and
// scene nodes alike. An operation on an IDNAME that no item has does
// nothing.
#include <string>

#include "base/pagerights.h"

#include "viewer/objects/vectorshape.h"

class TMemoryStream;

class ScriptShape : public VectorShape {
public:
  // Paints when shown.
  virtual void SetVisible(bool Visible) = 0;
  // One IDNAME, or several each in square brackets ("[a][b]"); repaints
  // when an item was found.
  virtual void HideItems(const std::string& Names) = 0;
  virtual void ShowItems(const std::string& Names) = 0;
  virtual void PlayAll() = 0;
  virtual void PlayItem(const std::string& IdName) = 0;
  virtual void PauseAll() = 0;
  virtual void PauseItem(const std::string& IdName) = 0;
  virtual void StopAll() = 0;
  virtual void StopItem(const std::string& IdName) = 0;
  virtual void RewindAll() = 0;
  virtual void RewindItem(const std::string& IdName) = 0;
  // -1 leaves a value as it is; Rotation in degrees, Period in ms.
  virtual void SetItemParams(const std::string& IdName, int X, int Y, int Width, int Height, int Rotation, int Mode,
                             int Period, double Alpha) = 0;
  // Replaces every item by a shape text (lines separated by "|"). What the
  // drawing sends its host runs with no more than the lesser rights of its
  // texts: a text given here has those in force (SentRights), a stream
  // those of where it was read (`Source`), a file none.
  virtual void LoadFromText(const std::string& Text) = 0;
  virtual void LoadFromStream(TMemoryStream& Stream, PageRights Source) = 0;
  // Path: a file name counted from the data folder, by the path rule of
  // script file names; only when the file exists.
  virtual void LoadFromFile(const std::string& Path) = 0;
  // New bodies for an item or a bracketed list of items.
  virtual void ReplaceItemProgram(const std::string& IdNames, const std::string& Bodies) = 0;
  virtual void ReplaceItemProgramFromStream(const std::string& IdName, TMemoryStream& Stream, PageRights Source) = 0;
  // Path as for LoadFromFile.
  virtual void ReplaceItemProgramFromFile(const std::string& IdName, const std::string& Path) = 0;
};
