#include "platform/pluginmodule.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace {

// "阅读器缺少组件 " + the file + "，或者它已经损坏，请重新安装阅读器。"
constexpr std::string_view kMissingBefore = "\xD4\xC4\xB6\xC1\xC6\xF7\xC8\xB1\xC9\xD9\xD7\xE9\xBC\xFE ";
constexpr std::string_view kMissingAfter =
    "\xA3\xAC\xBB\xF2\xD5\xDF\xCB\xFC\xD2\xD1\xBE\xAD\xCB\xF0\xBB\xB5\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xB0\xB2\xD7\xB0"
    "\xD4\xC4\xB6\xC1\xC6\xF7\xA1\xA3";

// The folders where the dynamic loader looks for the program's own
// libraries, in its order: the program's run path (with $ORIGIN made its
// folder), LD_LIBRARY_PATH and the system's folders. The modules are looked
// for there by their full paths, since a loader asked for a bare name looks
// in the run path of whoever asked it, which a sanitizer's wrapper changes.
std::vector<std::string> searchFolders() {
  std::vector<std::string> folders;
  void* program = dlopen(nullptr, RTLD_LAZY);
  if (!program) return folders;
  Dl_serinfo size;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0) {
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(program, RTLD_DI_SERINFO, info) == 0)
      for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
  }
  dlclose(program);
  return folders;
}

// Loads the module; the reason it cannot, in `why`.
const void* Load(const std::string& file, const char* entry, int version, std::string& why) {
  void* module = nullptr;
  for (const std::string& folder : searchFolders()) {
    const std::string path = folder + "/" + file;
    if (access(path.c_str(), F_OK) != 0) continue;
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* error = dlerror();
      why = error ? error : "it cannot be loaded";
      return nullptr;
    }
    break;
  }
  if (!module) {
    why = "no folder of the program's library path holds it";
    return nullptr;
  }
  // The module stays loaded: its interface lives as long as the program.
  const auto function = reinterpret_cast<PluginEntry>(dlsym(module, entry));
  if (!function) {
    why = std::string("it has no entry ") + entry;
    return nullptr;
  }
  const void* interface = function(version);
  if (!interface) why = "it was built for another version of the program";
  return interface;
}

class Loader : public PluginModules {
public:
  const void* Interface(std::string_view file, const char* entry, int version) override {
    const Key key{std::string(file), entry, version};
    if (const auto known = loaded_.find(key); known != loaded_.end()) return known->second;
    std::string why;
    const void* interface = Load(key.file, entry, version, why);
    loaded_.emplace(key, interface);
    if (!interface) {
      std::fprintf(stderr, "The module %s cannot be used: %s\n", key.file.c_str(), why.c_str());
      Current<DialogService>().ShowMessage(std::string(kMissingBefore) + key.file + std::string(kMissingAfter));
    }
    return interface;
  }

private:
  struct Key {
    std::string file, entry;
    int version;
    auto operator<=>(const Key&) const = default;
  };
  std::map<Key, const void*> loaded_;
};

}  // namespace

PluginModules& PluginModules::Fallback() {
  static Loader loader;
  return loader;
}
