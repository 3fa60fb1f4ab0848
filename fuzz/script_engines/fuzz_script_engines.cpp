// Runs a script text on the reference engine and on the fast engine and
// stops at the first difference in what a host or the program's globals
// could show. An input whose first byte is odd seeds the script generator
// instead of being the text, and its second bit chooses between a
// recording host and none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/script_sandbox.h"
#include "script/engine_comparison.h"
#include "script/script_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScriptSandbox sandbox;
  sandbox.Reset();
  std::string text;
  engine_comparison::Host host = engine_comparison::Host::Recording;
  if (size >= 9 && (data[0] & 1)) {
    std::uint64_t seed = 0;
    std::memcpy(&seed, data + 1, sizeof seed);
    text = engine_comparison::ScriptGenerator(seed).Program();
    if (data[0] & 2) host = engine_comparison::Host::None;
  } else {
    text.assign(reinterpret_cast<const char*>(data), size);
  }
  std::string difference = engine_comparison::Compare(text, 3000, host);
  if (!difference.empty()) {
    std::fprintf(stderr, "engines differ: %s\ntext: %s\n", difference.c_str(), text.c_str());
    std::abort();
  }
  return 0;
}
