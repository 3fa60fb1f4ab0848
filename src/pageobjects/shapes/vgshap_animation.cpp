// TVGShap: the timer, item messages, frame play and new parameters of a vector
// shape.
#include <algorithm>
#include <exception>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/textcutters.h"
#include "pageobjects/shapes/vgshap.h"
#include "script/stepbudget.h"

namespace {

constexpr std::string_view kNoName = "NONAME";

}  // namespace

void TVGShap::SwitchTimerOn() {
  timerOn_ = true;
  // What starts while the shape ticks runs with what ticks already.
  if (ticker_.Enabled()) rights_.Join();
  Wake();
}

void TVGShap::SwitchTimerOff() {
  timerOn_ = false;
  ticker_.SetEnabled(false);
}

// Ticks that start anew run with no more than the rights in force now.
void TVGShap::UpdateTicking() {
  const bool wanted = timerOn_ && TickMayChange();
  if (wanted && !ticker_.Enabled()) rights_.Start();
  ticker_.SetEnabled(wanted);
}

void TVGShap::Wake() {
  if (!ticker_.Enabled()) UpdateTicking();
}

// With no items a tick switches the timer off.
bool TVGShap::TickMayChange() const {
  if (items_.Empty() || (Changed && !outOfSight_)) return true;
  return std::ranges::any_of(items_, [](const auto& item) { return item->TickMayChange(); });
}

bool TVGShap::TimerTick() {
  // A frame of the animation is recurring work: the tick itself and the
  // page events its items raise run on the tick's account, within the
  // reader's share each second; without room the frame waits for the next
  // tick.
  ScriptWorkScope tick(ScriptWorkScope::kRecurring);
  const SentRights sent(rights_.Held());
  if (ticking_) return true;
  if (!tick.Allowed() || !limits::Charge(limits::kShapeTickSteps + limits::kShapeItemTickSteps * items_.Count()))
    return false;
  if (items_.Empty()) {
    SwitchTimerOff();
    return true;
  }
  // The timer runs on through the tick: stopping and starting it at every
  // tick would register a new clock timer each time. A tick that a page
  // event's wait lets in meanwhile does nothing; a failure leaves the timer
  // off until the next load, play or new parameters.
  TickScope ticking(*this);
  BusyScope busy(*this);
  const unsigned generation = generation_;
  int count = Changed ? 1 : 0;
  for (TSingleDrawItem* item : ItemsNow()) {
    if (Reloaded(generation)) break;
    if (item->Tick()) ++count;
  }
  if (count > 0) {
    Changed = true;
    Repaint();
  }
  UpdateTicking();
  return true;
}

TVGShap::TickScope::~TickScope() {
  shape_.ticking_ = false;
  if (std::uncaught_exceptions() > failures_) shape_.SwitchTimerOff();
}

void TVGShap::ItemEvent(std::string& text) {
  if (text == "PLAY") {
    SwitchTimerOn();
    return;
  }
  BusyScope busy(*this);
  if (text == "PAINT") {
    Changed = true;
    Repaint();
    return;
  }
  const std::string shape = Name.empty() ? std::string(kNoName) : Name;
  if (text.starts_with("CHANGE ") || text.starts_with("PLAYSTOP ")) {
    std::string rest = text;
    std::string word = CutItem(rest, ' ');
    text = (word == "CHANGE" ? "CHANGE " : "SVGSTOP ") + shape + " " + rest;
  }
  SendOut(text);
}

void TVGShap::PlayAll() {
  for (TSingleDrawItem* item : ItemsNow()) item->Play();
}

void TVGShap::PauseAll() {
  for (const auto& item : items_) item->Pause();
}

void TVGShap::RewindAll() {
  for (const auto& item : items_) item->Rewind();
}

void TVGShap::StopAll() {
  for (const auto& item : items_) item->Stop();
}

void TVGShap::PlayItem(const std::string& name) {
  if (TSingleDrawItem* item = items_.Find(name)) item->Play();
}

void TVGShap::PauseItem(const std::string& name) {
  if (TSingleDrawItem* item = items_.Find(name)) item->Pause();
}

void TVGShap::RewindItem(const std::string& name) {
  if (TSingleDrawItem* item = items_.Find(name)) item->Rewind();
}

void TVGShap::StopItem(const std::string& name) {
  if (TSingleDrawItem* item = items_.Find(name)) item->Stop();
}

void TVGShap::SetItemParams(const std::string& name, int x, int y, int width, int height, int angle, int mode,
                            int period, double alpha) {
  TSingleDrawItem* item = items_.Find(name);
  if (!item) return;
  constexpr int kKeep = -1;
  if (x != kKeep) item->X = x;
  if (y != kKeep) item->Y = y;
  if (width != kKeep) item->WIDTH = width;
  if (height != kKeep) item->HEIGHT = height;
  if (angle != kKeep) item->Rotation = angle;
  if (mode != kKeep) item->ANIMATIONMODE = static_cast<std::uint8_t>(mode);
  if (period != kKeep) item->ANIMATIOND = period;
  if (alpha != kKeep) item->MasterAlpha = alpha;
  // Also for -1: any mode but 0 starts the timer.
  if (mode != 0) SwitchTimerOn();
  Changed = true;
  Repaint();
}
