/*
 * Supplies the fallback cursor service: a function-local static that keeps the last cursor number
 * set and shows nothing on screen.
 */
#include "platform/cursor.h"

namespace {

class QuietCursor : public CursorService {
public:
  void SetCursor(int cursor) override { cursor_ = cursor; }
  int Cursor() const override { return cursor_; }

private:
  int cursor_ = crDefault;
};

}  // namespace

CursorService& CursorService::Fallback() {
  static QuietCursor quiet;
  return quiet;
}
