#include "viewer/scripting/pointerwork.h"

#include <utility>

#include "base/service.h"
#include "platform/screen.h"

namespace pointerwork {

namespace {

// The work that last moved the pointer and where it put it.
struct Moved {
  limits::AccountRef work;
  ScreenPoint at;
};

Moved& LastMove() {
  static Moved moved;
  return moved;
}

}  // namespace

void Move(int x, int y) {
  // Moved outside page work, the pointer's events are nobody's but the
  // person's.
  LastMove() = {limits::Posting(), {x, y}};
  Current<ScreenService>().SetCursorPos(x, y);
}

EventScope::EventScope() {
  Moved& moved = LastMove();
  if (!moved.work) return;
  const ScreenPoint now = Current<ScreenService>().CursorPos();
  if (now.x != moved.at.x || now.y != moved.at.y) {
    moved = {};
    return;
  }
  work_.emplace(moved.work, ScriptWorkScope::RequestSteps());
}

}  // namespace pointerwork
