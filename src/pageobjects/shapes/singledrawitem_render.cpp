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
void TSingleDrawItem::Render() {
  if (rendering_ || !target_ || target_->Empty() || !ProgramLines) return;
  if (Playing) {
    if (CurrentFrame < 0 || CurrentFrame >= static_cast<int>(Frames.size())) return;
    // The item keeps the look of the last frame it drew once play ends.
    const std::string& frame = Frames[static_cast<std::size_t>(CurrentFrame)].Program;
    MainProgram = Trim(frame);
    ProgramLines->SetText(frame);
  } else {
    ProgramLines->SetText(MouseIn && !MouseInProgram.empty() ? MouseInProgram : MainProgram);
  }
  if (ProgramLines->Count() == 0) return;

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

  DrawContext context{target_->Width(), target_->Height(), OnImageRequest, &MouseInSound, &MouseOutSound};
  bool spent = false;
  Engine->SetDrawGate([&spent](std::int64_t pixels) {
    spent = spent || !Current<DrawBudget>().Take(pixels);
    return !spent;
  });
  rendering_ = true;
  try {
    RunDrawProgram(*Engine, *ProgramLines, context);
  } catch (...) {
    rendering_ = false;
    Engine->SetDrawGate(nullptr);
    throw;
  }
  rendering_ = false;
  Engine->SetDrawGate(nullptr);
}
