#pragma once
// The installer's payload carried inside its own program file: the payload
// package's bytes are appended to the program, followed by a tail of 16
// decimal digits (the package's length) and the mark "ZVKSETUP". The
// program still loads as before; the package is copied out into a private
// temporary folder, read into memory and removed at once, so that no exit,
// however abrupt, leaves the copy behind for long; copies that killed
// installers left are swept.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "setup/payload.h"

inline constexpr std::string_view kPayloadMark = "ZVKSETUP";
inline constexpr int kPayloadLengthDigits = 16;
// The name of the temporary folders of the copies: the prefix, the
// installer's process id, "-" and six letters or digits
// (base/scratchnames.h).
inline constexpr std::string_view kPayloadFolderPrefix = "goreader-setup-";

enum class TPayloadState {
  Ready,
  Missing,      // the program carries no whole payload
  NoTempSpace,  // the temporary folder is full, missing or not writable
};

class TEmbeddedPayload : public TPayload {
public:
  // Reads the payload carried by `program`. Missing when the file carries
  // none, its tail does not fit the file, or the package cannot be read;
  // NoTempSpace when its copy cannot be made.
  explicit TEmbeddedPayload(const std::filesystem::path& program);

  TPayloadState State() const { return state_; }
  bool Ready() const { return state_ == TPayloadState::Ready; }
  void Write(std::string_view target, const std::filesystem::path& file) override;

private:
  TPayloadState state_ = TPayloadState::Missing;
  std::unique_ptr<TPackagePayload> package_;
};
