#pragma once
// The installer's payload carried inside its own program file: the payload
// package's bytes are appended to the program, followed by a tail of 16
// decimal digits (the package's length) and the mark "ZVKSETUP". The
// program still loads as before; the package is copied out into a private
// temporary folder to be read, and the copy goes with this object.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "setup/payload.h"

inline constexpr std::string_view kPayloadMark = "ZVKSETUP";
inline constexpr int kPayloadLengthDigits = 16;

class TEmbeddedPayload : public TPayload {
public:
  // Reads the payload carried by `program`. Ready() is false when the file
  // carries none, its tail does not fit the file, or the package cannot be
  // read.
  explicit TEmbeddedPayload(const std::filesystem::path& program);
  ~TEmbeddedPayload() override;
  TEmbeddedPayload(const TEmbeddedPayload&) = delete;
  TEmbeddedPayload& operator=(const TEmbeddedPayload&) = delete;

  bool Ready() const { return package_ && package_->Ready(); }
  void Write(std::string_view target, const std::filesystem::path& file) override;

private:
  std::filesystem::path folder_;
  std::unique_ptr<TPackagePayload> package_;
};
