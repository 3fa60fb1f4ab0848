/*
 * Builds test outputs and inputs on top of the null device's, which supply the real-time pacing.
 * FakeOutput stands between the inner output and the caller's source, so every byte read is
 * appended to the Playback record it adds on Start. FakeInput rewrites each block of silence with
 * the device's capture pattern.
 */
#include "platform/fakes/fakeaudiodevice.h"

#include "platform/nullaudiodevice.h"

namespace {

class FakeOutput : public AudioOutput, private PcmSource {
public:
  explicit FakeOutput(FakeAudioDevice& device) : device_(device), inner_(NullAudioDevice().CreateOutput()) {
    inner_->OnDone = [this] {
      // Completion marks this playback as ended before the caller's OnDone runs.
      device_.Playbacks[index_].Ended = true;
      if (auto done = OnDone) done();
    };
  }
  ~FakeOutput() override {
    // An output destroyed while its inner output is not idle counts its playback as ended.
    if (inner_->Status() != AudioStatus::Idle) device_.Playbacks[index_].Ended = true;
  }

  bool Start(const PcmFormat& format, PcmSource& source, int bufferFrames) override {
    // A restart stops the previous playback first. A record is added only when the inner start
    // succeeds, so index_ always names the latest one.
    Stop();
    source_ = &source;
    // The inner output reads through this object's ReadPcm rather than straight from the caller's
    // source.
    if (!inner_->Start(format, *this, bufferFrames)) return false;
    index_ = device_.Playbacks.size();
    device_.Playbacks.push_back({format, {}, false});
    return true;
  }
  void Stop() override { inner_->Stop(); }
  void Pause() override { inner_->Pause(); }
  void Resume() override { inner_->Resume(); }
  AudioStatus Status() override { return inner_->Status(); }
  std::int64_t Position() override { return inner_->Position(); }
  void SetVolume(int centibels) override { inner_->SetVolume(centibels); }
  int Volume() const override { return inner_->Volume(); }

private:
  std::int64_t ReadPcm(char* buffer, std::int64_t count) override {
    const std::int64_t got = source_->ReadPcm(buffer, count);
    // Only bytes actually delivered are recorded; a read of zero or less adds nothing.
    if (got > 0) device_.Playbacks[index_].Played.append(buffer, static_cast<std::size_t>(got));
    return got;
  }

  FakeAudioDevice& device_;
  std::unique_ptr<AudioOutput> inner_;
  PcmSource* source_ = nullptr;
  std::size_t index_ = 0;
};

class FakeInput : public AudioInput {
public:
  explicit FakeInput(const std::string& pattern) : pattern_(pattern), inner_(NullAudioDevice().CreateInput()) {
    inner_->OnData = [this](std::string_view silence) {
      std::string bytes(silence);
      if (!pattern_.empty())
        for (char& c : bytes) c = pattern_[next_++ % pattern_.size()];
      if (auto handler = OnData) handler(bytes);
    };
  }

  bool Start(const PcmFormat& format) override {
    next_ = 0;
    return inner_->Start(format);
  }
  void Stop() override { inner_->Stop(); }

private:
  // A reference to the device's CapturePattern, so a test that changes it after creating the input
  // affects the next block.
  const std::string& pattern_;
  std::unique_ptr<AudioInput> inner_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> FakeAudioDevice::CreateOutput() { return std::make_unique<FakeOutput>(*this); }

std::unique_ptr<AudioInput> FakeAudioDevice::CreateInput() { return std::make_unique<FakeInput>(CapturePattern); }
