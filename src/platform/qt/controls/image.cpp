/*
 * Backs the image control with a plain widget that paints the control's picture, either scaled to
 * the whole widget or unscaled at the top-left. Any change to the picture's canvas schedules a
 * repaint of the widget.
 */
#include "platform/controls/image.h"

#include <QPainter>

#include "platform/canvas.h"
#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/qtgraphics.h"

namespace {

class ImageWidget : public Bridged<QWidget> {
protected:
  void paintEvent(QPaintEvent*) override {
    // The destructor clears control, so a paint after that draws nothing.
    auto* image = static_cast<TImage*>(control);
    if (!image || image->Picture().Empty()) return;
    QPainter painter(this);
    const QImage& picture = QtImage(image->Picture());
    if (image->Stretch()) painter.drawImage(rect(), picture);
    else painter.drawImage(0, 0, picture);
  }
};

}  // namespace

TImage::TImage() : TControl(MakeImpl<ImageWidget>()) {
  QWidget* w = Native().widget;
  picture_.Canvas().OnChange = [w] { w->update(); };
  SetBounds(0, 0, 105, 105);
}

// The back-pointer is cleared first, so paintEvent no longer casts to or reads a TImage that is
// being destroyed.
TImage::~TImage() { Native().bridge->control = nullptr; }

void TImage::SetStretch(bool Stretch) {
  stretch_ = Stretch;
  Invalidate();
}
