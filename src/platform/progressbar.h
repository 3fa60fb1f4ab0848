#pragma once
// A host window's progress bar, as the downloaders see it: a position from
// 0 to 100.
class TProgressBar {
public:
  virtual ~TProgressBar() = default;
  virtual void SetPosition(int percent) = 0;
};
