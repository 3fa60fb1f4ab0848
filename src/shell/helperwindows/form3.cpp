/*
 * Sets up the wait window. Its centered progress bar advances on a 300 ms timer, which starts
 * disabled and is turned on elsewhere.
 */
#include "shell/helperwindows/form3.h"

#include <algorithm>

#include "base/gbk.h"

namespace {

constexpr int kClientWidth = 301;
constexpr int kClientHeight = 54;
constexpr int kTickMs = 300;
constexpr int kStep = 5;
constexpr int kTicksShown = 20;
// "书籍准备中，请等待": the wait window's caption.
constexpr std::string_view kCaption = "\xCA\xE9\xBC\xAE\xD7\xBC\xB1\xB8\xD6\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD";

}  // namespace

TForm3::TForm3() {
  SetCaption(std::string(kCaption));
  SetBorderStyle(bsSingle);
  SetPosition(poScreenCenter);
  SetBounds(0, 0, kClientWidth, kClientHeight);
  ProgressBar1.SetParent(this);
  ProgressBar1.SetBounds(8, 16, kClientWidth - 16, 20);
  Timer1.SetEnabled(false);
  Timer1.SetInterval(kTickMs);
  Timer1.SetOnTimer([this] { Timer1Timer(); });
}

// The bar is capped at 100; from 0, twenty steps of 5 reach exactly 100 after 6 s. The tick count
// then resets, but the bar's position does not.
void TForm3::Timer1Timer() {
  ProgressBar1.SetPosition(std::min(ProgressBar1.Position() + kStep, 100));
  if (++ticks_ >= kTicksShown) {
    ticks_ = 0;
    Timer1.SetEnabled(false);
    Hide();
  }
}
