/*
 * Implements the pool and hint/help seams for the main window. Each pool or window is built on
 * first access and sends its outgoing messages to the owner's DocViewerSendMessage. Queries that
 * take only made windows, such as Relayout, FocusedViewer and CloseHint, return early instead of
 * building one. Command and Exists do build the pool they name.
 */
#include "shell/readerwindows.h"

#include "base/targetwords.h"
#include "shell/form1.h"
#include "viewer/docviewer.h"

ReaderWindowPools::~ReaderWindowPools() {
  // Embedded windows leave the main window before it goes.
  inbPool_.reset();
  // Reset after the embedded pool; both go before the members that hold the owner reference.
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
  // Only create and input carry a book path; other operations keep the path set by the last of
  // those.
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
  // Asking about a pool builds that pool even when the answer is no.
  return Pool == Popup ? SDIPool().WindowExists(Name) : INBPool().WindowExists(Name);
}

void ReaderWindowPools::Relayout() {
  if (!inbPool_) return;
  for (const auto& node : inbPool_->Nodes) {
    TInBedForm& window = *node->Window;
    // RefreshLayout's effect on visibility is undone by restoring the state read before it.
    const bool shown = window.Visible();
    window.RefreshLayout();
    window.SetVisible(shown);
  }
}

TDOCViewer* ReaderWindowPools::FocusedViewer() {
  if (!inbPool_) return nullptr;
  // Checks each embedded window before its sub-pool and returns the first focused viewer found.
  auto focused = [](const TDocWindow& window) { return window.Viewer && window.Viewer->Focused(); };
  for (const auto& node : inbPool_->Nodes) {
    TInBedForm& window = *node->Window;
    if (focused(window)) return window.Viewer.get();
    if (!window.SubPool) continue;
    for (const auto& sub : window.SubPool->Nodes)
      if (focused(*sub->Window)) return sub->Window->Viewer.get();
  }
  return nullptr;
}

TForm4& ReaderDocWindows::Hint() {
  if (!hint_) {
    hint_ = std::make_unique<TForm4>();
    hint_->OnSendOut = [this](std::string& msg) { owner_.DocViewerSendMessage(msg); };
  }
  return *hint_;
}

TForm5& ReaderDocWindows::Help() {
  if (!help_) {
    help_ = std::make_unique<TForm5>();
    help_->OnSendOut = [this](std::string& msg) { owner_.DocViewerSendMessage(msg); };
  }
  return *help_;
}

void ReaderDocWindows::ShowHint(const std::string& BookPath, const std::string& Document) {
  Hint().SetBookPath(BookPath);
  Hint().LoadDocument(Document);
}

void ReaderDocWindows::CloseHint() {
  // With no document loaded, the hint is left as it is.
  if (!hint_ || hint_->CurrentDoc.empty()) return;
  hint_->HideWindow();
  hint_->CurrentDoc.clear();
}

void ReaderDocWindows::ShowHelp(const std::string& BookPath, const std::string& Document) {
  Help().SetBookPath(BookPath);
  Help().LoadDocument(Document);
}

void ReaderDocWindows::ForgetHelpDocument() {
  // Clearing the document makes the next ShowHelp load it afresh even with the same name.
  if (help_) help_->CurrentDoc.clear();
}

void ReaderDocWindows::HideHintAndHelp() {
  if (hint_) hint_->HideWindow();
  if (help_) help_->HideWindow();
}
