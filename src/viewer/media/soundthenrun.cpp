#include "viewer/media/soundthenrun.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "base/entities.h"
#include "base/sysutils.h"
#include "platform/wavechannel.h"
#include "platform/wavefile.h"
#include "script/callarguments.h"
#include "script/stepbudget.h"

SoundCall ReadSoundCall(std::string_view Args) {
  std::string text(Args);
  std::erase(text, '"');
  std::string call = Trim(commands::AfterItems(text, 1));
  if (call.ends_with(',')) call.pop_back();
  return {commands::Item(text, 0), DecodeQuotEntity(call)};
}

std::optional<std::int64_t> WaveLength(std::string_view Bytes) {
  const std::optional<WaveInfo> info = ReadWaveHeader(Bytes);
  if (!info) return std::nullopt;
  return WaveLengthMsRounded(*info);
}

SoundThenRun::SoundThenRun() {
  timer_.SetEnabled(false);
  timer_.SetInterval(kFirstInterval);
  timer_.SetOnTimer([this] { Tick(); });
}

bool SoundThenRun::PlayWave(std::string_view Bytes, const std::string& Call) {
  const std::optional<std::int64_t> length = WaveLength(Bytes);
  if (!length) return false;
  Current<WaveChannel>().Play(Bytes);
  RunAfter(*length, Call);
  return true;
}

void SoundThenRun::RunAfter(std::int64_t LengthMs, const std::string& Call) {
  timer_.SetEnabled(false);
  pendingCall_ = Call;
  work_ = PostedWork::Now();
  if (LengthMs <= 0) return;
  timer_.SetInterval(static_cast<int>(std::min<std::int64_t>(LengthMs, INT_MAX)));
  timer_.SetEnabled(true);
}

void SoundThenRun::Tick() {
  timer_.SetEnabled(false);
  const PostedWork posted = std::exchange(work_, {});
  ScriptWorkScope work(posted.Account, ScriptWorkScope::RequestSteps());
  const SentRights sent(posted.Sender);
  if (work.Allowed() && !pendingCall_.empty() && OnRun) OnRun(pendingCall_);
}
