// Arbitrary bytes as a record: read, write back, switch lines, export SGF.
// What the writer produces must read again without any complaint and give
// the same bytes, and every SGF export must be valid.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "goboard/sgf_reader.h"
#include "platform/dialogs.h"

namespace {

class CountingDialogs : public DialogService {
public:
  int boxes = 0;
  int MessageBox(std::string_view, std::string_view, unsigned) override { return ++boxes, IDOK; }
  bool InputQuery(std::string_view, std::string_view, std::string&) override { return false; }
  std::optional<std::string> OpenFileName(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(std::string_view, std::string_view, std::string_view,
                                          std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_records: %s\n", what);
    std::abort();
  }
}

void CheckSgf(TQipu& record) {
  const std::string sgf = record.SgfText();
  if (sgf.empty()) return;
  SgfReader reader;
  if (!reader.Read(sgf)) {
    std::fprintf(stderr, "%s\n%s\n", reader.Error().c_str(), sgf.c_str());
    Require(false, "the SGF export does not read");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CountingDialogs dialogs;
  static ScopedService<DialogService> guard(dialogs);

  TQipu record;
  try {
    record.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const EConvertError&) {
    // Damaged input: what was read before the damage stays.
  }
  const std::string written = record.FileText();

  TQipu again;
  const int boxes = dialogs.boxes;
  try {
    again.LoadFromText(written);
  } catch (const EConvertError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "a written record does not read");
  }
  Require(dialogs.boxes == boxes, "a written record shows a message");
  Require(again.FileText() == written, "a written record reads back differently");
  CheckSgf(again);

  // The stored lines are read only when they are loaded.
  try {
    again.GotoMainSolution();
    for (int i = 0; i < again.RefCount; ++i) again.NextRef();
    again.PrevRef();
    again.GotoMain();
  } catch (const EConvertError&) {
  }
  CheckSgf(again);
  return 0;
}
