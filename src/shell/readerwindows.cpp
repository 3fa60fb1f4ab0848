#include "shell/readerwindows.h"

#include "base/targetwords.h"
#include "shell/form1.h"

ReaderWindowPools::~ReaderWindowPools() {
  // Embedded windows leave the main window before it goes.
  inbPool_.reset();
  sdiPool_.reset();
}

TSDIPool& ReaderWindowPools::SDIPool() {
  if (!sdiPool_) {
    sdiPool_ = std::make_unique<TSDIPool>();
    sdiPool_->OnSendOut = [this](std::string& msg) { owner_.DocViewerSendMessage(msg); };
  }
  return *sdiPool_;
}

TINBPool& ReaderWindowPools::INBPool() {
  if (!inbPool_) {
    inbPool_ = std::make_unique<TINBPool>(owner_);
    inbPool_->OnSendOut = [this](std::string& msg) { owner_.DocViewerSendMessage(msg); };
  }
  return *inbPool_;
}

void ReaderWindowPools::Command(Kind Pool, const std::string& Operation, const std::string& Argument,
                                const std::string& BookPath) {
  const bool setsPath = Operation == targetwords::PoolCreate || Operation == targetwords::PoolInput;
  if (Pool == Popup) {
    if (setsPath) SDIPool().BookPath = BookPath;
    SDIPool().Command(Operation, Argument);
  } else {
    if (setsPath) INBPool().BookPath = BookPath;
    INBPool().Command(Operation, Argument);
  }
}

bool ReaderWindowPools::Exists(Kind Pool, const std::string& Name) {
  return Pool == Popup ? SDIPool().WindowExists(Name) : INBPool().WindowExists(Name);
}

void ReaderWindowPools::Relayout() {
  if (!inbPool_) return;
  for (const auto& node : inbPool_->Nodes) {
    TInBedForm& window = *node->Window;
    const bool shown = window.Visible();
    window.RefreshLayout();
    window.SetVisible(shown);
  }
}

ReaderDocWindows::ReaderDocWindows(TForm1& Owner) {
  auto toMain = [&Owner](std::string& msg) { Owner.DocViewerSendMessage(msg); };
  Hint.OnSendOut = toMain;
  Help.OnSendOut = toMain;
}

void ReaderDocWindows::ShowHint(const std::string& BookPath, const std::string& Document) {
  Hint.SetBookPath(BookPath);
  Hint.LoadDocument(Document);
}

void ReaderDocWindows::CloseHint() {
  if (Hint.CurrentDoc.empty()) return;
  Hint.HideWindow();
  Hint.CurrentDoc.clear();
}

void ReaderDocWindows::ShowHelp(const std::string& BookPath, const std::string& Document) {
  Help.SetBookPath(BookPath);
  Help.LoadDocument(Document);
}

void ReaderDocWindows::HideHintAndHelp() {
  Hint.HideWindow();
  Help.HideWindow();
}
