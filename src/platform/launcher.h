#pragma once
// Starting other programs and opening web pages. A program gets its
// arguments as a list, never through a shell, so no text in them can change
// what runs; a web page goes to the desktop's URL opener. Texts are GBK.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/service.h"

class Launcher {
public:
  virtual ~Launcher() = default;
  // Starts `program` with `arguments` in `folder` and does not wait for it;
  // false when it could not be started.
  virtual bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder) = 0;
  // Opens `url` with the desktop's web browser; false when nothing opened it.
  virtual bool OpenWebPage(std::string_view url) = 0;

  // The Qt launcher.
  static Launcher& Fallback();
};
