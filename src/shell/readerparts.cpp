#include "shell/readerparts.h"

#include "shell/update/updateverifier.h"

namespace {

// Parts not built yet: they show nothing, keep nothing and refuse what
// would need them (no verification passes, no update is due).
class NoFrames : public ReaderFrames {
public:
  bool Up() const override { return false; }
  void Build(const std::string&) override {}
  void TearDown(const std::string&, PathOrigin) override {}
  bool OpenInFrame(const std::string&, const std::string&) override { return false; }
  void ChangeSize(const std::string&, const std::string&) override {}
  void Relayout() override {}
  TDOCViewer* FocusedViewer() override { return nullptr; }
};

class NoPools : public WindowPools {
public:
  void Command(Kind, const std::string&, const std::string&, const std::string&) override {}
  bool Exists(Kind, const std::string&) override { return false; }
  void Relayout() override {}
};

class NoWindows : public ReaderWindows {
public:
  std::string HintDocument() override { return {}; }
  bool HintVisible() override { return false; }
  void ShowHint(const std::string&, const std::string&) override {}
  void CloseHint() override {}
  void ShowHelp(const std::string&, const std::string&) override {}
  void ForgetHelpDocument() override {}
  void HideHintAndHelp() override {}
};

class NoToolWindows : public ToolWindows {
public:
  bool DebugVisible() override { return false; }
  void AddDebugLine(const std::string&) override {}
  void Animate(const std::string&, const std::string&) override {}
};

class NoSoundList : public BackgroundSounds {
public:
  bool LoadList() override { return false; }
  bool AddEntry(const std::string&) override { return false; }
  void SaveList() override {}
  void Clear() override {}
  void SetLevelImage(TImage*) override {}
  void EnableButtons() override {}
};

class NoSelfUpdate : public SelfUpdate {
public:
  std::string CheckVersions(const std::string&) override { return {}; }
  bool RunUpdateDialog(const std::string&) override { return false; }
  UpdateSignature VerifyProgram(const std::string&) override { return UpdateSignature::Missing; }
};

class UnbuiltParts : public ReaderParts {
public:
  std::unique_ptr<ReaderFrames> MakeFrames(TForm1&) override { return std::make_unique<NoFrames>(); }
  std::unique_ptr<WindowPools> MakeWindowPools(TForm1&) override { return std::make_unique<NoPools>(); }
  std::unique_ptr<ReaderWindows> MakeWindows(TForm1&) override { return std::make_unique<NoWindows>(); }
  std::unique_ptr<ToolWindows> MakeToolWindows(TForm1&) override { return std::make_unique<NoToolWindows>(); }
  std::unique_ptr<BackgroundSounds> MakeSoundList(TForm1&) override { return std::make_unique<NoSoundList>(); }
  std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1&) override { return std::make_unique<NoSelfUpdate>(); }
};

}  // namespace

ReaderParts& ReaderParts::Fallback() {
  static UnbuiltParts parts;
  return parts;
}
