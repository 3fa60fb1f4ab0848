#include "platform/deferredaudiodevice.h"

#include <algorithm>

class DeferredAudioDevice::Output : public AudioOutput {
public:
  explicit Output(const DeferredAudioDevice& device) : device_(device) {}

  // Start is the only call that creates the card; Stop, Pause and Resume before it do nothing.
  bool Start(const PcmFormat& format, PcmSource& source, int bufferFrames) override {
    return Card().Start(format, source, bufferFrames);
  }
  void Stop() override {
    if (card_) card_->Stop();
  }
  void Pause() override {
    if (card_) card_->Pause();
  }
  void Resume() override {
    if (card_) card_->Resume();
  }
  AudioStatus Status() override { return card_ ? card_->Status() : AudioStatus::Idle; }
  std::int64_t Position() override { return card_ ? card_->Position() : 0; }
  // Before the card exists, the volume is clamped to the silent-to-full range and kept here;
  // Card() passes it on when it creates the card.
  void SetVolume(int centibels) override {
    if (card_) card_->SetVolume(centibels);
    else volume_ = std::clamp(centibels, kSilentVolume, kFullVolume);
  }
  int Volume() const override { return card_ ? card_->Volume() : volume_; }

private:
  AudioOutput& Card() {
    if (!card_) {
      card_ = device_.Device().CreateOutput();
      card_->SetVolume(volume_);
      // Forwards the card's completion to whatever OnDone this wrapper holds when it fires;
      // copying it first keeps the handler alive even if it reassigns OnDone.
      card_->OnDone = [this] {
        if (auto done = OnDone) done();
      };
    }
    return *card_;
  }

  const DeferredAudioDevice& device_;
  int volume_ = kFullVolume;
  std::unique_ptr<AudioOutput> card_;
};

class DeferredAudioDevice::Input : public AudioInput {
public:
  explicit Input(const DeferredAudioDevice& device) : device_(device) {}

  bool Start(const PcmFormat& format) override {
    if (!card_) {
      card_ = device_.Device().CreateInput();
      card_->OnData = [this](std::string_view pcm) {
        if (auto handler = OnData) handler(pcm);
      };
    }
    return card_->Start(format);
  }
  void Stop() override {
    if (card_) card_->Stop();
  }

private:
  const DeferredAudioDevice& device_;
  std::unique_ptr<AudioInput> card_;
};

std::unique_ptr<AudioOutput> DeferredAudioDevice::CreateOutput() { return std::make_unique<Output>(*this); }

std::unique_ptr<AudioInput> DeferredAudioDevice::CreateInput() { return std::make_unique<Input>(*this); }

AudioDevice& DeferredAudioDevice::Device() const {
  if (!device_) {
    AudioDevice* card = find_();
    device_ = card ? card : &missingCard_;
    // A wave volume set before the device was found reaches it here; later changes reach it
    // through WaveVolumeChanged.
    device_->SetWaveVolume(WaveVolume());
  }
  return *device_;
}
