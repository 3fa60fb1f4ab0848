// TSelfControlItem: the verbs on its named memos. Its string lists and
// timers serve the page's words through the page's handlers
// (controlroles.h); starting and stopping a timer and clearing a list are
// shared verbs (viewer/scripting/hostverbs.h).

#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// --- Memos ---

void CreateMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  TMemoList& memos = call.Control.MemoRegistry();
  const std::string name = Item(args, 0);
  if (name.empty()) return;
  auto memo = std::make_unique<TSingleMemo>();
  memo->Name = name;
  memo->SetBounds(IntItem(args, 1), IntItem(args, 2), IntItem(args, 3), IntItem(args, 4));
  memos.AddMemo(std::move(memo));
}

void ClearMemo(VerbCall& call) {
  if (TMemoList* memos = call.Control.Memos.get()) memos->ClearMemo(Item(Unquoted(call.Args), 0));
}

void AddStringToMemo(VerbCall& call) {
  const std::string args = Unquoted(call.Args);
  if (TMemoList* memos = call.Control.Memos.get()) memos->SetMemoText(Item(args, 0), Item(args, 1));
}

void PaintMemo(VerbCall& call) {
  TMemoList* memos = call.Control.Memos.get();
  TCanvas* canvas = call.Control.DrawingCanvas();
  if (memos && canvas) memos->PaintMemo(Item(Unquoted(call.Args), 0), 0, *canvas);
}

constexpr VerbWord kRegistryVerbs[] = {
    {"CREATEMEMO", CreateMemo},
    {"CLEARMEMO", ClearMemo},
    {"ADDSTRINGTOMEMO", AddStringToMemo},
    {"PAINTMEMO", PaintMemo},
};

}  // namespace

std::span<const VerbWord> RegistryVerbs() { return kRegistryVerbs; }
