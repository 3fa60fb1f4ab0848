#include "platform/cursor.h"

namespace {

class QuietCursor : public CursorService {
public:
  void SetCursor(int cursor) override { cursor_ = cursor; }
  int Cursor() const override { return cursor_; }

private:
  int cursor_ = crDefault;
};

CursorService*& current() {
  static QuietCursor quiet;
  static CursorService* service = &quiet;
  return service;
}

}  // namespace

CursorService& ScreenCursor() { return *current(); }

ScopedCursorService::ScopedCursorService(CursorService& service) : previous_(current()) { current() = &service; }

ScopedCursorService::~ScopedCursorService() { current() = previous_; }
