#pragma once
// One drawing item of a vector shape: a box on the shape's picture, its own
// coordinate space fitted into the box, a main drawing program, a second
// program shown while the pointer is over it, an optional list of frames
// that it plays, and its own drawing engine, which keeps its attributes
// from one drawing pass to the next.
//
// A body is a list of lines: "<ANI>" ... "</ANI>" holds the name of the
// book member with the frame list, "<MOUSEIN>" ... "</MOUSEIN>" the
// mouse-in program, every other line belongs to the main program. A frame
// list member holds the markers "<LOOP>" and "<AUTOPLAY>" and frame lines
// "start-ms member", the member holding that frame's program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/events.h"
#include "base/limits/pagelimits.h"
#include "base/stringlist.h"
#include "pageobjects/shapes/drawprogram.h"
#include "platform/vectorengine.h"
#include "script/values/scripthooks.h"

class TBitmap;
class TMemoryStream;

// One frame: when it starts after the start of play, and its program
// (lines each followed by CR LF).
struct TFrameNode {
  std::int32_t StartTime = 0;
  std::string Program;
};

class TSingleDrawItem {
public:
  explicit TSingleDrawItem(std::unique_ptr<VectorEngine> engine = NewVectorEngine());
  ~TSingleDrawItem();
  TSingleDrawItem(const TSingleDrawItem&) = delete;
  TSingleDrawItem& operator=(const TSingleDrawItem&) = delete;

  // Draws into `bitmap` from now on; the engine starts afresh on it.
  void AttachBitmap(TBitmap& bitmap);
  bool HasTarget() const { return target_ != nullptr; }
  void SetIdName(std::string text) { IDNAME = std::move(text); }
  // Reads the attributes of a "<NEWITEM ...>" line.
  void ReadAttributes(std::string openingLine);

  bool Visible() const { return visible_; }
  // Showing draws the item at once when it changed.
  void SetVisible(bool value);
  void RenderIfChanged();
  // One drawing pass into the target (the frame while playing, else the
  // mouse-in program while the pointer is in, else the main program).
  void Render();

  // A body whose lines are separated by "|"; an empty text changes nothing.
  void SetProgram(const std::string& body);
  // The lines of a stream (from its start) or of a file as a body.
  void SetProgramFromStream(TMemoryStream& stream);
  void SetProgramFromFile(const std::filesystem::path& file);
  void LoadFrameList(const std::string& name);
  void ClearFrames();

  // One 10 ms tick: animation requests and frames. True when the item
  // must be drawn again.
  bool Tick();
  // Whether a tick may change the item or send a message: it is shown and
  // asks for new values every period, or plays its frames.
  bool TickMayChange() const;
  void Play();
  void Pause();
  void Rewind();
  void Stop();
  // The pointer enters or leaves the item.
  void SetMouseIn(bool value);

  // What the items of the shape hold as frame lists and frames
  // (limits::kShapeFrameBytes); wired by the shape.
  std::size_t* ShapeFrameBytes = nullptr;

  // Owner events, wired by the shape.
  TGetImage OnImageRequest;
  TSendOut OnItemEvent;
  TLoadStream OnLoadStream;

  std::unique_ptr<VectorEngine> Engine;
  bool MouseIn = false;
  bool Changed = true;
  std::vector<TFrameNode> Frames;
  int CurrentFrame = 0;
  bool Playing = false;
  std::int64_t Elapsed = 0;
  bool Looping = false;
  bool AutoPlay = false;
  std::string MouseInSound;
  std::string MouseOutSound;
  // The program of the passes, prepared from the main program when a body
  // is read and again whenever a pass draws another text; made by the
  // first body read.
  std::unique_ptr<PreparedDrawProgram> Program;
  std::uint8_t ANIMATIONMODE = 0;
  int ANIMATIOND = 0;
  int AnimCounter = 0;
  bool MOUSEFOLLOWX = false;
  bool MOUSEFOLLOWY = false;
  bool MOUSEFOLLOWFULL = false;
  double MOUSEFOLLOWRATIO = 1.0;
  // Follow movement not yet turned into whole pixels.
  double FollowRestX = 0;
  double FollowRestY = 0;
  std::string ONCLICK;
  std::string MainProgram;
  std::string MouseInProgram;
  double MasterAlpha = 1.0;
  int Rotation = 0;  // whole degrees
  int X = 0;
  int Y = 0;
  int WIDTH = 0;
  int HEIGHT = 0;
  double SELFWIDTH = 0;
  double SELFHEIGHT = 0;
  bool CANDRAG = false;
  bool Pressed = false;
  std::string IDNAME;

private:
  // This item's part of *ShapeFrameBytes: its frame list and frames.
  std::size_t frameBytes_ = 0;
  void HoldFrameBytes(std::size_t bytes);
  // Sorts body lines into the frame section, the mouse-in and the main
  // program, draws the new look and loads the frames.
  void ReadBody(const std::vector<std::string>& lines);
  // Sends `text` through the item event; gives back what the owner left.
  std::string SendItemEvent(std::string text);
  // The animation request of modes 1 to 3; true when the reply changed the
  // item, which then skips its frames for this tick.
  bool AnimationRequest(bool& skipFrames);
  bool NextFrame();
  void ShowFirstFrame();
  void PlaySound(const std::string& member);

  // The text Program was prepared from: which program, and for a frame
  // which one. The programs change only through this class, which forgets
  // it then.
  enum class Prepared { None, Main, MouseIn, Frame };
  Prepared prepared_ = Prepared::None;
  int preparedFrame_ = 0;
  void PrepareMain();
  void ForgetPrepared(Prepared source);

  // Everything a pass draws from beside the engine's state: the lines it
  // runs, the box, space, turn and opacity, and the picture. A pass with
  // the same inputs as the pass before is kept by the engine and drawn
  // again from what it kept while they stay the same.
  struct PassInputs {
    std::uint64_t program = 0;
    int x = 0, y = 0, width = 0, height = 0;
    double selfWidth = 0, selfHeight = 0, alpha = 0;
    int rotation = 0;
    const TBitmap* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    friend bool operator==(const PassInputs&, const PassInputs&) = default;
  };
  std::optional<PassInputs> lastPass_;

  bool visible_ = true;
  TBitmap* target_ = nullptr;
  // A pass that showed a message box is not entered again from the box's
  // own message loop.
  bool rendering_ = false;
};
