#pragma once
// Window scroll bars with the class library's styles and scroll codes.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollBarKind { sbHorizontal, sbVertical };

// The codes a bar reports, numbered as the system numbers them.
enum TScrollCode {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,  // the thumb was let go at Pos
  scTrack = 5,     // the thumb is being dragged to Pos
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8,
};

struct TScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
  bool DisableNoScroll = false;
};

// The thickness of a window scroll bar in pixels, as the system draws it.
constexpr int kScrollBarExtent = 17;
