// TSelfControlItem: the verbs on its text boxes and nested documents and its
// messages to the host (its sounds are verbs it shares, viewer/scripting/hostverbs.h).
#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolverbs.h"
#include "script/callarguments.h"

namespace {

using namespace commands;

// --- Text boxes ---

void AsPassword(VerbCall& call) {
  if (call.Control.EditBox) call.Control.EditBox->SetPassword(true);
}

void SetAsEdit(VerbCall& call) {
  if (!call.Control.EditBox) call.Control.CreateEditBox(Trim(OuterCleaned(call.Args)));
}

void SetAsMultiLine(VerbCall& call) {
  if (!call.Control.MultiLineBox) call.Control.CreateMultiLineBox(OuterCleaned(call.Args));
}

void PaintMultiLine(VerbCall& call) {
  if (call.Control.MultiLineBox) call.Control.MultiLineBox->Paint();
}

void PaintEdit(VerbCall& call) {
  if (call.Control.EditBox) call.Control.EditBox->Paint();
}

// --- Nested documents ---

void AddDocument(VerbCall& call, bool marquee) {
  const std::string args = Unquoted(call.Args);
  TSelfControlItem& control = call.Control;
  NestedDocuments* documents = control.DocumentList();
  const std::string name = Item(args, 0);
  if (!documents || name.empty()) return;
  NestedDocumentSetup setup;
  setup.Name = name;
  setup.Marquee = marquee;
  setup.X = IntItem(args, 1);
  setup.Y = IntItem(args, 2);
  setup.Width = IntItem(args, 3);
  setup.Height = IntItem(args, 4);
  setup.Canvas = control.Canvas();
  setup.OnImageRequest = control.OnImageRequest;
  setup.OnLoadScriptStream = [&control](const std::string& member, std::unique_ptr<TMemoryStream>& stream,
                                        std::uint8_t flag) { control.LoadStreamForward(member, stream, flag); };
  setup.OnSendOut = [&control](std::string& message) { control.DocMessage(message); };
  setup.OnEditFocus = [&control] { control.DocumentFocus(); };
  documents->AddDoc(setup);
}

void CreateMarquee(VerbCall& call) { AddDocument(call, true); }
void CreateDoc(VerbCall& call) { AddDocument(call, false); }

// The verbs below do nothing while the control has no documents.
template <void (*Act)(NestedDocuments&, const std::string&, VerbCall&)>
void OnDocuments(VerbCall& call) {
  if (NestedDocuments* documents = call.Control.Documents.get()) Act(*documents, Unquoted(call.Args), call);
}

void DocResize(NestedDocuments& documents, const std::string& args, VerbCall&) {
  if (!documents.Empty()) documents.ResizeDoc(Item(args, 0), IntItem(args, 1), IntItem(args, 2));
}

void ClearDoc(NestedDocuments& documents, const std::string& args, VerbCall&) { documents.ClearDoc(Item(args, 0)); }

void AddStringToDoc(NestedDocuments& documents, const std::string& args, VerbCall&) {
  const std::string text = ItemsAfter(args, 1);
  if (!text.empty()) documents.SetDocText(Item(args, 0), text);
}

void AddStreamToDoc(NestedDocuments& documents, const std::string& args, VerbCall& call) {
  std::unique_ptr<TMemoryStream> stream = call.Control.LoadMember(Item(args, 1));
  if (stream && stream->Size() > 0) documents.LoadDocStream(Item(args, 0), *stream);
}

void HideDoc(NestedDocuments& documents, const std::string& args, VerbCall&) { documents.HideDoc(Item(args, 0)); }

void ShowDoc(NestedDocuments& documents, const std::string& args, VerbCall&) { documents.ShowDoc(Item(args, 0)); }

void PaintDoc(NestedDocuments& documents, const std::string& args, VerbCall& call) {
  if (TCanvas* canvas = call.Control.DrawingCanvas()) documents.PaintDoc(Item(args, 0), 0, *canvas);
}

// The call is the rest up to its first ")" (kept), or up to its first ","
// when it has none.
void DocRun(NestedDocuments& documents, const std::string& args, VerbCall&) {
  std::string call = AfterItems(args, 1);
  if (std::size_t close = gbk::find(call, ')'); close != std::string::npos) call.erase(close + 1);
  else call = call.substr(0, gbk::find(call, ','));
  documents.RunInDoc(Item(args, 0), DecodeQuotEntity(call));
}

// --- Messages ---

// Only the routine name loses its quotes; the arguments keep theirs.
void DocumentRun(VerbCall& call) {
  const std::string rest = ItemsAfter(call.Args, 1);
  std::string message = std::string(messagenames::RunLink) + UnquotedItem(call.Args, 0) + "(" + rest + ")";
  call.Control.SendOut(message);
}

constexpr VerbWord kBoxAndDocumentVerbs[] = {
    {"ASPASSWORD", AsPassword},
    {"SETASEDIT", SetAsEdit},
    {"SETASMULTILINE", SetAsMultiLine},
    {"PAINTMULTILINE", PaintMultiLine},
    {"PAINTEDIT", PaintEdit},
    {"CREATEMARQUEE", CreateMarquee},
    {"CREATEDOC", CreateDoc},
    {"DOCRESIZE", OnDocuments<DocResize>},
    {"CLEARDOC", OnDocuments<ClearDoc>},
    {"ADDSTRINGTODOC", OnDocuments<AddStringToDoc>},
    {"ADDSTREAMTODOC", OnDocuments<AddStreamToDoc>},
    {"HIDEDOC", OnDocuments<HideDoc>},
    {"SHOWDOC", OnDocuments<ShowDoc>},
    {"PAINTDOC", OnDocuments<PaintDoc>},
    {"DOCRUN", OnDocuments<DocRun>},
    {"DOCUMENTRUN", DocumentRun},
};

}  // namespace

std::span<const VerbWord> BoxAndDocumentVerbs() { return kBoxAndDocumentVerbs; }
