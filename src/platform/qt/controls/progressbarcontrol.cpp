/*
 * Backs the progress bar with a Qt progress bar fixed to a 0–100 range and showing no text.
 * Positions outside the range are clamped, so 150 reads back as 100 and -3 as 0.
 */
#include "platform/controls/progressbarcontrol.h"

#include <QProgressBar>

#include <algorithm>

#include "platform/qt/controls/controlimpl.h"

TProgressBarControl::TProgressBarControl() : TControl(MakeImpl<Bridged<QProgressBar>>()) {
  auto* bar = QtWidgetAs<QProgressBar>(*this);
  bar->setRange(0, 100);
  bar->setTextVisible(false);
  bar->setValue(0);
  SetBounds(0, 0, 150, 16);
}

int TProgressBarControl::Position() const { return QtWidgetAs<QProgressBar>(*this)->value(); }

void TProgressBarControl::SetPosition(int percent) {
  QtWidgetAs<QProgressBar>(*this)->setValue(std::clamp(percent, 0, 100));
}
