// The commands on the page itself and on the view's own controls: layout
// and painting, appended mark-up, links, self-drawn controls, marked
// paragraphs, the floating panel, the mouse, the popup menu and dialogs.
#include <array>
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/popupmenu.h"
#include "platform/dialogs.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/pointerwork.h"

namespace {

using namespace commands;

// Paints at once unless requests wait; then after the running request.
void RepaintSoon(PageRole& page) {
  if (!page.RequestsWaiting()) page.Redraw();
  else page.SetFollowUp(std::string(messagenames::QueuedPaint));
}

// --- The page ---

// Named as the request it queues while requests wait.
void DocRewrite(ScriptCall& call) {
  if (!call.Page.RequestsWaiting()) call.Page.DocRewrite();
  else call.Page.SetFollowUp(std::string(messagenames::DocRewriteRequest));
}

void Paint(ScriptCall& call) { call.Page.Redraw(); }

// As if a link with the text had been clicked.
void SendOutMsg(ScriptCall& call) {
  const bool quotesOnly = call.InDocumentUnder(DocumentRule::DecodesQuotesOnly);
  std::string link = quotesOnly ? TextArgument(call.Args) : DecodeAmpersand(DecodeQuotEntity(Cleaned(call.Args)));
  call.Page.HandleLink(link);
}

// What a script block prints goes into the page in the block's place.
void Echo(ScriptCall& call) {
  const bool quotesOnly = call.InDocumentUnder(DocumentRule::DecodesQuotesOnly);
  call.Script.Echo(quotesOnly ? TextArgument(call.Args) : EchoedText(call.Args));
}

void AddStr(ScriptCall& call) {
  std::string markup = Cleaned(call.Args);
  if (!Trim(markup).empty()) call.Page.AppendPageText(markup);
}

template <bool Visible>
void SetItemsVisible(ScriptCall& call) {
  std::string names = Cleaned(call.Args);
  call.Objects.SetObjectsVisible(names, Visible);
  call.Page.SetFollowUp(std::string(messagenames::QueuedPaint));
}

// Scrolls as little as shows the whole paragraph, its top first.
void BringToView(ScriptCall& call) {
  PageRole& page = call.Page;
  if (!page.HasText()) return;
  int height = 0;
  const int top = page.FindIdRange(Trim(Cleaned(call.Args)), height);
  if (top == 0) return;
  int scroll = page.ScrollY();
  if (top < scroll) scroll = top;
  else if (top + height >= scroll + page.ViewHeight()) scroll = top + height - page.ViewHeight();
  else return;
  page.SetScrollY(scroll);
  RepaintSoon(page);
}

template <bool On>
void SetArbiFont(ScriptCall& call) {
  if (!call.Page.HasText()) return;
  call.Page.SetArbiFont(Trim(Cleaned(call.Args)), On);
  RepaintSoon(call.Page);
}

// --- The floating panel ---

int Number(const std::string& text) { return StrToInt(Trim(text)); }

// Each value takes effect as soon as it is read, so a bad one later keeps
// the ones before it.
void SetPanelPlace(ScriptCall& call) {
  std::string text = Trim(Cleaned(call.Args));
  for (PanelEdge edge : {PanelEdge::Left, PanelEdge::Top, PanelEdge::Width, PanelEdge::Height})
    call.Window.SetPanelEdge(edge, Number(CutBlankItem(text)));
}

template <PanelEdge Edge>
void SetPanelEdge(ScriptCall& call) {
  call.Window.SetPanelEdge(Edge, Number(Cleaned(call.Args)));
}

template <bool Visible>
void ShowPanel(ScriptCall& call) {
  call.Window.SetPanelVisible(Visible);
}

// --- Pointer, mouse and menu ---

void SetCursorPos(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  const int x = Number(Item(text, 0));
  const int y = Number(AfterItems(text, 1));
  pointerwork::Move(x, y);
}

template <bool Disabled>
void SetMouseDisabled(ScriptCall& call) {
  call.Window.SetMouseDisabled(Disabled);
}

void AddMenuItem(ScriptCall& call) { call.Window.AddMenuItem(Cleaned(call.Args)); }

// --- Dialogs ---

// "caption%prompt"; without "%" the whole text is the prompt.
void InputQuery(ScriptCall& call) {
  const bool asTyped = call.InDocumentUnder(DocumentRule::CaptionFirstValueAsTyped);
  std::string text = Cleaned(call.Args);
  std::string caption;
  if (std::size_t mark = gbk::find(text, '%'); mark != std::string::npos) {
    caption = text.substr(0, mark);
    text.erase(0, mark + 1);
  } else if (asTyped) {
    caption = std::exchange(text, {});
  }
  std::string value;
  if (!Current<DialogService>().InputQuery(caption, text, value)) value.clear();
  call.Result = asTyped ? "\"" + value + "\"" : Quoted(value);
}

constexpr std::array kPageCommands{
    CommandWord{messagenames::DocRewriteRequest, DocRewrite},
    CommandWord{"PAINT", Paint},
    CommandWord{"SENDOUTMSG", SendOutMsg, {}, {kPageVerb | kDocumentVerb, DocumentRule::DecodesQuotesOnly}},
    CommandWord{"ECHO", Echo, {}, {kPageVerb | kDocumentVerb, DocumentRule::DecodesQuotesOnly}},
    CommandWord{"ADDSTR", AddStr},
    CommandWord{"HIDEITEM", SetItemsVisible<false>, WordRule::Exact},
    CommandWord{"SHOWITEM", SetItemsVisible<true>, WordRule::Exact},
    CommandWord{"BRINGTOVIEW", BringToView},
    CommandWord{"SETARBITOTRUE", SetArbiFont<true>},
    CommandWord{"SETARBITOFALSE", SetArbiFont<false>},
    CommandWord{"SETPANELP", SetPanelPlace},
    CommandWord{"SETPANELX", SetPanelEdge<PanelEdge::Left>},
    CommandWord{"SETPANELY", SetPanelEdge<PanelEdge::Top>},
    CommandWord{"SETPANELW", SetPanelEdge<PanelEdge::Width>},
    CommandWord{"SETPANELH", SetPanelEdge<PanelEdge::Height>},
    CommandWord{"SHOWPANEL", ShowPanel<true>},
    CommandWord{"HIDEPANEL", ShowPanel<false>},
    CommandWord{"SETCURSORPOS", SetCursorPos},
    CommandWord{"DISABLEMOUSE", SetMouseDisabled<true>, WordRule::Exact},
    CommandWord{"ENABLEMOUSE", SetMouseDisabled<false>, WordRule::Exact},
    CommandWord{"ADDMENUITEM", AddMenuItem, WordRule::Exact},
    CommandWord{"INPUTQUERY", InputQuery, {}, {kPageVerb | kDocumentVerb, DocumentRule::CaptionFirstValueAsTyped}},
};

}  // namespace

std::span<const CommandWord> PageCommands() { return kPageCommands; }
