/*
 * Keeps one audio input and one audio output under a single state byte. StartRecord writes an
 * empty WAV header, and the input's data events append samples until StopRecord or the size limit.
 * Play hands a WaveSource over a stream to the output, whose done event returns to idle and sends
 * SRDONE. Slots hold streams made from the recording by SaveToSlot or loaded from files.
 */
#include "sound/sound_recorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "base/limits/pagelimits.h"
#include "base/pagefiles.h"
#include "platform/dialogs.h"
#include "platform/wavefile.h"

namespace {

// 8000 frames a second of mono 16-bit samples, which is 16000 bytes a second.
constexpr PcmFormat kRecordFormat{8000, 1, 16};

// "系统正在处理声音，请稍候再试！"
const char kBusy[] =
    "\xCF\xB5\xCD\xB3\xD5\xFD\xD4\xDA\xB4\xA6\xC0\xED\xC9\xF9\xD2\xF4\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xD4\xD9\xCA\xD4"
    "\xA3\xA1";
const char kFormatError[] = "Sound format error";
const char kCannotPlay[] = "Sound can not be played!";
const char kFileNotFound[] = "Sound file not found!";
const char kDone[] = "SRDONE";

void Show(const char* message) { Current<DialogService>().ShowMessage(message); }

}  // namespace

TSound_Recorder::TSound_Recorder()
    : input_(Current<AudioDevice>().CreateInput()), output_(Current<AudioDevice>().CreateOutput()) {
  input_->OnData = [this](std::string_view pcm) { Capture(pcm); };
  output_->OnDone = [this] { PlaybackDone(); };
}

// The devices go first, without events.
TSound_Recorder::~TSound_Recorder() = default;

void TSound_Recorder::StartRecord() {
  if (state_ != kIdle) {
    Show(kBusy);
    return;
  }
  recording_.Clear();
  recorded_ = 0;
  // The header starts with a data size of 0 and is rewritten at each capture.
  recording_.WriteString(WaveHeader(kRecordFormat, 0));
  // When the input does not start, the recording is left empty and the state stays idle.
  if (!input_->Start(kRecordFormat)) {
    recording_.Clear();
    return;
  }
  state_ = kRecording;
}

void TSound_Recorder::StopRecord() {
  if (state_ != kRecording) return;
  input_->Stop();  // hands over what is still due
  RecordDone();
}

// Appends the samples and rewrites the header's sizes, so that the
// recording is a whole WAV file at every moment.
void TSound_Recorder::Capture(std::string_view pcm) {
  if (state_ != kRecording) return;
  // Only as many bytes as the limit still allows are kept: with 100 bytes left, a 320-byte piece
  // writes 100 and ends the recording.
  const std::uint32_t n =
      static_cast<std::uint32_t>(std::min<std::size_t>(pcm.size(), limits::kRecordingBytes - recorded_));
  recording_.Seek(0, SeekOrigin::End);
  recording_.WriteBuffer(pcm.data(), n);
  recorded_ += n;
  std::memcpy(recording_.Memory(), WaveHeader(kRecordFormat, recorded_).data(), kWaveHeaderSize);
  if (recorded_ < limits::kRecordingBytes) return;
  input_->Stop();
  RecordDone();
}

void TSound_Recorder::RecordDone() {
  recording_.SetPosition(0);
  state_ = kIdle;
}

void TSound_Recorder::PlayRecording() {
  if (state_ != kIdle) return;
  recording_.SetPosition(0);
  Play(recording_);
}

bool TSound_Recorder::Play(TMemoryStream& sound) {
  std::unique_ptr<WaveSource> source = WaveSource::Open(sound.Bytes());
  if (!source) {
    Show(kFormatError);
    return false;
  }
  playing_ = std::move(source);
  work_ = PostedWork::Now();
  if (!output_->Start(playing_->Format(), *playing_)) {
    playing_.reset();
    Show(kCannotPlay);
    return false;
  }
  state_ = kPlaying;
  return true;
}

// The source is dropped and the state goes idle before SRDONE, so its handler can record or play
// again at once.
void TSound_Recorder::PlaybackDone() {
  playing_.reset();
  recording_.SetPosition(0);
  state_ = kIdle;
  const PostedWorkScope work(std::exchange(work_, {}));
  std::string message = kDone;
  Raise(OnSendOut, message);
}

void TSound_Recorder::StopSound() { output_->Stop(); }

void TSound_Recorder::PauseSound() {
  if (state_ == kPlaying) output_->Pause();
}

void TSound_Recorder::ResumeSound() {
  if (state_ == kPlaying) output_->Resume();
}

void TSound_Recorder::Clear() {
  output_->Stop();
  state_ = kIdle;
  input_->Stop();
  slots_.clear();
  slotCount_ = 0;
  currentSlot_ = 0;
  recording_.Clear();
  recorded_ = 0;
}

void TSound_Recorder::PrepareSlots(int count) {
  // Taken as one byte: 260 becomes 4 and 256 becomes 0, which makes no slots. Once slots exist,
  // later calls change nothing until Clear.
  const auto n = static_cast<std::uint8_t>(count);
  if (n == 0 || slotCount_ > 0) return;
  slots_.resize(n);
  slotCount_ = n;
}

void TSound_Recorder::SaveToSlot(int n) {
  if (n < 1 || n > slotCount_) return;
  currentSlot_ = static_cast<std::uint8_t>(n - 1);
  // Replaces any stream the slot held; currentSlot_ counts from 0, so slot 1 is stored as 0.
  slots_[currentSlot_] = std::make_unique<TMemoryStream>(recording_.Bytes());
  recording_.SetPosition(0);
}

TMemoryStream* TSound_Recorder::PresentSlot(int n) {
  if (n < 1 || n > slotCount_) return nullptr;
  return slots_[static_cast<std::size_t>(n - 1)].get();
}

void TSound_Recorder::PlaySlot(int n) {
  if (state_ != kIdle) return;
  TMemoryStream* slot = PresentSlot(n);
  if (!slot) return;
  slot->SetPosition(0);
  Play(*slot);
}

void TSound_Recorder::SaveSlotToFile(int n, std::string_view path) {
  const TMemoryStream* slot = PresentSlot(n);
  if (!slot) return;
  // A path that pagefiles refuses writes nothing and shows no message.
  if (const auto file = pagefiles::InFolder(pagefiles::kData, path, pagefiles::Use::Write))
    ReplaceFileBytes(*file, slot->Bytes());
}

void TSound_Recorder::LoadSlotFromFile(int n, std::string_view path) {
  const auto file = pagefiles::InFolder(pagefiles::kData, path, pagefiles::Use::Read);
  std::error_code ec;
  // The file is checked before the slot number, so a missing file shows its message even when the
  // slot number is out of range.
  if (!file || !std::filesystem::is_regular_file(*file, ec)) {
    Show(kFileNotFound);
    return;
  }
  if (n < 1 || n > slotCount_) return;
  auto& slot = slots_[static_cast<std::size_t>(n - 1)];
  // A slot that was never saved to gets its stream here, before loading.
  if (!slot) slot = std::make_unique<TMemoryStream>();
  slot->LoadFromFile(*file);
}

void TSound_Recorder::SaveSlotToStream(int n, TStream& stream) {
  TMemoryStream* slot = PresentSlot(n);
  if (!slot) return;
  slot->SetPosition(0);
  // `stream` is rewound afterwards, so a reader starts at its beginning and also reads whatever
  // came before the written slot.
  stream.WriteString(slot->Bytes());
  stream.SetPosition(0);
}
