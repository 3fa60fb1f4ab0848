/*
 * Builds the pop-up document window: a fixed single frame without minimize or maximize buttons,
 * centred on the screen.
 */
#include "shell/form5.h"

#include "platform/controls/formchrome.h"
#include "platform/screen.h"

TForm5::TForm5() : TTopDocWindow(Kind::Popup) {
  SetBorderStyle(bsSingle);
  SetBorderIcons(*this, {.Minimize = false, .Maximize = false});
  ScreenService& screen = Current<ScreenService>();
  SetBounds((screen.Width() - kClientWidth) / 2, (screen.Height() - kClientHeight) / 2, kClientWidth, kClientHeight);
  MakeViewer();
}
