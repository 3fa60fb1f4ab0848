/*
 * Makes the embedded and nested document windows. An embedded window routes its nested-window
 * sub-commands to a pool that it makes on first use, and passes every other sub-command on. It
 * lays out each nested window along with its own page.
 */
#include "shell/inbedform.h"

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "shell/windowpool.h"
#include "viewer/docviewer.h"

namespace {

using messagenames::TargetMark;
using targetwords::NestedWindows;

bool isSubWindowWord(const std::string& msg) {
  const std::string upper = gbk::upper(msg);
  return upper.starts_with(TargetMark) && std::string_view(upper).substr(TargetMark.size()).starts_with(NestedWindows);
}

}  // namespace

TSubInBedForm::TSubInBedForm() : TChildDocWindow(Kind::Nested) {
  SetBorderStyle(bsSizeable);
  SetBounds(0, 0, kWidth, kHeight);
  MakeViewer();
}

TInBedForm::TInBedForm() : TChildDocWindow(Kind::Embedded) {
  SetBorderStyle(bsNone);
  SetBounds(0, 0, kClientWidth, kClientHeight);
  MakeViewer();
}

TInBedForm::~TInBedForm() {
  // The nested windows go before the window that holds them.
  SubPool.reset();
}

// Each nested window's visibility is read before its layout and set back after it.
void TInBedForm::RefreshLayout() {
  TDocWindow::RefreshLayout();
  if (!SubPool) return;
  for (const auto& node : SubPool->Nodes) {
    TSubInBedForm& window = *node->Window;
    const bool shown = window.Visible();
    window.RefreshLayout();
    window.SetVisible(shown);
  }
}

// The operation is the first blank-separated word after the second target mark, upper-cased; the
// argument is the rest. When the text has no blank, the argument is the whole text. If no second
// mark is found, both are empty.
void TInBedForm::SubCommand(std::string& Msg) {
  if (!isSubWindowWord(Msg)) {
    PassOn(Msg);
    return;
  }
  const std::size_t second = Msg.find(TargetMark, TargetMark.size() + NestedWindows.size());
  const std::string text = second == std::string::npos ? "" : Trim(Msg.substr(second + TargetMark.size()));
  const std::size_t blank = text.find(' ');
  const std::string operation = gbk::upper(Trim(text.substr(0, blank)));
  const std::string argument = blank == std::string::npos ? text : text.substr(blank + 1);
  if (!SubPool) {
    SubPool = std::make_unique<TSUBINBPool>();
    SubPool->OwnerForm = this;
    SubPool->OwnerHandler = [this](std::string& msg) { DocViewerSendMessage(msg); };
  }
  // Create and input operations first copy the main view's book path and parent title into the
  // pool, or empty strings when there is no viewer.
  if (TSUBINBPool::IsOperation(operation)) {
    if (operation == targetwords::PoolCreate || operation == targetwords::PoolInput) {
      SubPool->BookPath = Viewer ? Viewer->ArchiveName : "";
      SubPool->ParentTitle = Viewer ? Viewer->ParentTitle : "";
    }
    SubPool->Command(operation, argument);
    return;
  }
  // Any other operation is an existence query: one trailing value bar is stripped, and Msg is
  // overwritten with the found or missing word as the reply.
  std::string name = argument;
  if (name.ends_with(targetwords::ValueBar)) name.pop_back();
  Msg = SubPool->WindowExists(name) ? targetwords::WindowFound : targetwords::WindowMissing;
}
