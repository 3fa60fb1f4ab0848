#pragma once
// The model of a frameset: the set (Tframes), its rows or columns
// (TframeGroup) and their frames (Tframenode), read from the frameset text
// that a page hands its viewer ("FRAMESET COLS=... ROWS=...>" and the
// FRAME and nested FRAMESET tags) and sized in pixels. A frame may hold a
// nested set. Each class owns what it lists.
//
// The numbers the model keeps are the sizes the text asks for, negative
// ones included when the fixed sizes exceed the extent; whoever places
// widgets from them clamps at 0.
#include <memory>
#include <string>
#include <vector>

#include "base/limits/pagelimits.h"

class TDOCViewer;
class Tframes;
class TframeGroup;

class Tframenode {
public:
  explicit Tframenode(TframeGroup* Group);
  ~Tframenode();
  // Reads the attributes of one FRAME tag (the text after "FRAME ").
  void ParseFrameTag(const std::string& Attributes);
  // Where the frame's viewer lies inside the frame: within its border's
  // line, with no side below 0.
  int ViewerInset() const { return FrameBorder != 0 ? 1 : 0; }
  int ViewerWidth() const { return Width - ViewerInset() > 0 ? Width - ViewerInset() : 0; }
  int ViewerHeight() const { return Height - ViewerInset() > 0 ? Height - ViewerInset() : 0; }

  std::string Name;    // upper-cased
  std::string Target;  // upper-cased
  std::string Src;
  std::string MarginWidth, MarginHeight;
  int FrameBorder = 0;
  bool NoResize = false;
  int Width = 0, Height = 0, Left = 0, Top = 0;
  bool HasChild = false;
  std::unique_ptr<Tframes> Child;
  // The frame's viewer, for a leaf frame once the viewers are built.
  std::unique_ptr<TDOCViewer> Viewer;
  TframeGroup* Group;
};

class TframeGroup {
public:
  // 1: the frames lie side by side (a row); 2: one below the other.
  enum : int { kRow = 1, kColumn = 2 };
  explicit TframeGroup(Tframes* Owner) : Owner(Owner) {}
  void SetFrameCount(int Direction, int Count);
  // Sizes and places the frames inside the group's box, then lays out the
  // sets nested in them.
  void Layout();
  void Clear() { Frames.clear(); }

  std::string ColsSpec, RowsSpec;
  Tframes* Owner;
  int Direction = kRow;
  int Width = 0, Height = 0, Left = 0, Top = 0;
  std::vector<std::unique_ptr<Tframenode>> Frames;
};

class Tframes {
public:
  // A group holds at most this many frames: its count is a byte.
  static constexpr int kMaxItems = 255;
  // Shown for a nested FRAMESET without content.
  static constexpr std::string_view kFrameError = "error in the define of frame";

  explicit Tframes(Tframenode* ParentNode = nullptr, int Depth = 0) : ParentNode(ParentNode), depth_(Depth) {}
  Tframes(const Tframes&) = delete;
  Tframes& operator=(const Tframes&) = delete;
  // Reads a frameset text (what follows "FRAME "); a FRAMESET without
  // COLS and ROWS builds nothing.
  void Parse(const std::string& Text);
  // Sizes the groups inside the set's box, then their frames. A size item
  // that is not a whole number throws EConvertError.
  void Layout();
  // The first frame named `Name` (any case), nested sets searched where
  // they stand; none when no frame has the name.
  Tframenode* FindFrame(const std::string& Name);
  // Replaces a COLS or ROWS size list in this set and the sets nested in it.
  void ReplaceSpec(const std::string& OldSpec, const std::string& NewSpec);
  void Clear() { Groups.clear(); }

  int ColsCount = 0, RowsCount = 0;
  std::string ColsSpec, RowsSpec;
  int Width = 0, Height = 0, Left = 0, Top = 0;
  Tframenode* ParentNode;
  std::vector<std::unique_ptr<TframeGroup>> Groups;

private:
  void ReadBody(const std::string& Body);
  // The next frame to fill, or none when all are filled.
  Tframenode* NextSlot();
  int depth_;
  std::size_t filled_ = 0;
  // The frames that the whole frameset may still make; a nested set draws
  // on its top set's count.
  int framesLeft_ = limits::kFramesetFrames;
  int* budget_ = &framesLeft_;
};

// Sizes `count` slots over `extent` pixels from a size list ("100,*,2*"
// or "25%,*,"); slots beyond its items get 0. Throws EConvertError for an
// item that is not a whole number.
std::vector<int> FrameSizes(const std::string& Spec, int count, int extent);
