// TSingleDrawItem: the drawing pass of a vector-shape item.
#include "base/service.h"
#include "base/sysutils.h"
#include "pageobjects/shapes/drawprogram.h"
#include "pageobjects/shapes/singledrawitem.h"
#include "platform/bitmap.h"
#include "platform/drawbudget.h"

// Each drawing of the pass counts what it covers of the bitmap against the
// paint, so that many small items cost what they draw: once a drawing finds
// no pixels left, the rest of the pass is left out.
void TSingleDrawItem::PrepareMain() {
  Program->Prepare(MainProgram);
  prepared_ = Prepared::Main;
}

void TSingleDrawItem::ForgetPrepared(Prepared source) {
  if (prepared_ == source) prepared_ = Prepared::None;
}

void TSingleDrawItem::Render() {
  if (rendering_ || !target_ || target_->Empty() || !Program) return;
  std::string_view text;
  if (Playing) {
    if (CurrentFrame < 0 || CurrentFrame >= static_cast<int>(Frames.size())) return;
    // The item keeps the look of the last frame it drew once play ends.
    const std::string& frame = Frames[static_cast<std::size_t>(CurrentFrame)].Program;
    MainProgram = Trim(frame);
    ForgetPrepared(Prepared::Main);
    if (prepared_ != Prepared::Frame || preparedFrame_ != CurrentFrame) {
      Program->Prepare(frame);
      prepared_ = Prepared::Frame;
      preparedFrame_ = CurrentFrame;
    }
    text = frame;
  } else if (MouseIn && !MouseInProgram.empty()) {
    if (prepared_ != Prepared::MouseIn) {
      Program->Prepare(MouseInProgram);
      prepared_ = Prepared::MouseIn;
    }
    text = MouseInProgram;
  } else {
    if (prepared_ != Prepared::Main) PrepareMain();
    text = MainProgram;
  }
  if (Program->LineCount() == 0) return;

  // The item's own space fitted into its box, then turned about the box's
  // centre (the picture's centre for an item without a box).
  const std::int64_t width = WIDTH, height = HEIGHT;
  Engine->ResetTransformations();
  if (width + height != 0)
    Engine->Viewport(0, 0, SELFWIDTH, SELFHEIGHT, X, Y, static_cast<double>(X) + width, static_cast<double>(Y) + height,
                     VectorEngine::ViewportOption::XMidYMid);
  Engine->MasterAlpha(MasterAlpha);
  if (Rotation != 0) {
    double cx = width + height != 0 ? X + width / 2 : target_->Width() / 2;
    double cy = width + height != 0 ? Y + height / 2 : target_->Height() / 2;
    Engine->Translate(-cx, -cy);
    Engine->Rotate(Deg2Rad(Rotation));
    Engine->Translate(cx, cy);
  }

  const PassInputs inputs{.program = Program->Version(),
                          .x = X,
                          .y = Y,
                          .width = WIDTH,
                          .height = HEIGHT,
                          .selfWidth = SELFWIDTH,
                          .selfHeight = SELFHEIGHT,
                          .alpha = MasterAlpha,
                          .rotation = Rotation,
                          .target = target_,
                          .targetWidth = target_->Width(),
                          .targetHeight = target_->Height()};
  const bool repeated = lastPass_ == inputs;
  lastPass_ = inputs;
  if (!repeated) Engine->ForgetKeptPass();

  DrawContext context{target_->Width(), target_->Height(), OnImageRequest, &MouseInSound, &MouseOutSound};
  bool spent = false;
  Engine->SetDrawGate([&spent](std::int64_t pixels) {
    spent = spent || !Current<DrawBudget>().Take(pixels);
    return !spent;
  });
  if (repeated && Engine->DrawKeptPass()) {
    Engine->SetDrawGate(nullptr);
    return;
  }
  if (repeated) Engine->KeepPass();
  rendering_ = true;
  bool whole = false;
  try {
    whole = Program->Run(*Engine, text, context);
  } catch (...) {
    rendering_ = false;
    Engine->EndKeptPass(false);
    Engine->SetDrawGate(nullptr);
    throw;
  }
  rendering_ = false;
  Engine->EndKeptPass(whole);
  Engine->SetDrawGate(nullptr);
}
