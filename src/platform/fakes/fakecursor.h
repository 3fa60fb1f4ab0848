#pragma once
// A cursor service for tests: remembers every number set, in order.
#include <vector>

#include "platform/cursor.h"

class RecordingCursor : public CursorService {
public:
  std::vector<int> history;

  void SetCursor(int cursor) override {
    history.push_back(cursor);
    cursor_ = cursor;
  }
  int Cursor() const override { return cursor_; }

private:
  int cursor_ = crDefault;
};
