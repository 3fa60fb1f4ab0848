#include "viewer/scripting/pointerwork.h"

#include <utility>

#include "base/postedwork.h"
#include "base/service.h"
#include "platform/screen.h"

namespace pointerwork {

namespace {

// The work that last moved the pointer and where it put it.
struct Moved {
  PostedWork work;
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
  LastMove() = {PostedWork::Now(), {x, y}};
  Current<ScreenService>().SetCursorPos(x, y);
}

EventScope::EventScope() {
  Moved& moved = LastMove();
  if (!moved.work.Account) return;
  const ScreenPoint now = Current<ScreenService>().CursorPos();
  if (now.x != moved.at.x || now.y != moved.at.y) {
    moved = {};
    return;
  }
  work_.emplace(moved.work.Account, ScriptWorkScope::RequestSteps());
  sent_.emplace(moved.work.Sender);
}

}  // namespace pointerwork
