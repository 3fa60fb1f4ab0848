// The commands on the page itself and on the view's own controls: layout
// and painting, appended mark-up, links, self-drawn controls, marked
// paragraphs, the floating panel, the mouse, the popup menu and dialogs.
#include <array>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "platform/controls/popupmenu.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "script/callarguments.h"
#include "viewer/commandhost.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/floatingpanel.h"
#include "viewer/pagecore.h"
#include "viewer/requestqueue.h"
#include "viewer/scripthost.h"

namespace {

using namespace commands;

// Paints at once unless requests wait; then after the running request.
void RepaintSoon(CommandHost& view) {
  if (view.Requests().Waiting().empty()) view.Redraw();
  else view.Requests().SetFollowUp("paint");
}

// --- The page ---

void DocRewrite(ScriptCall& call) {
  if (call.View.Requests().Waiting().empty()) call.View.DocRewrite();
  else call.View.Requests().SetFollowUp("DOCREWRITE");
}

void Paint(ScriptCall& call) { call.View.Redraw(); }

// As if a link with the text had been clicked.
void SendOutMsg(ScriptCall& call) {
  std::string link = DecodeAmpersand(DecodeQuotEntity(Cleaned(call.Args)));
  call.View.HandleLink(link);
}

// What a script block prints goes into the page in the block's place.
void Echo(ScriptCall& call) {
  call.View.Script().Echo(
      DecodeCloseParen(DecodeOpenParen(DecodeAmpersand(DecodeQuotEntity(commands::Cleaned(call.Args))))));
}

void AddStr(ScriptCall& call) {
  std::string markup = Cleaned(call.Args);
  if (!Trim(markup).empty()) call.View.AppendPageText(markup);
}

template <bool Visible>
void SetItemsVisible(ScriptCall& call) {
  std::string names = Cleaned(call.Args);
  if (Visible) call.View.Page().Objects().ShowItems(names);
  else call.View.Page().Objects().HideItems(names);
  call.View.Requests().SetFollowUp("paint");
}

// Scrolls as little as shows the whole paragraph, its top first.
void BringToView(ScriptCall& call) {
  CommandHost& view = call.View;
  if (view.Page().Content().Count() == 0) return;
  int height = 0;
  const int top = view.Page().Content().FindIdRange(Trim(Cleaned(call.Args)), height);
  if (top == 0) return;
  int scroll = view.ScrollY();
  if (top < scroll) scroll = top;
  else if (top + height >= scroll + view.ViewHeight()) scroll = top + height - view.ViewHeight();
  else return;
  view.SetScrollY(scroll);
  RepaintSoon(view);
}

template <bool On>
void SetArbiFont(ScriptCall& call) {
  if (call.View.Page().Content().Count() == 0) return;
  call.View.Page().Content().SetArbiFont(Trim(Cleaned(call.Args)), On);
  RepaintSoon(call.View);
}

// --- The floating panel ---

int Number(const std::string& text) { return StrToInt(Trim(text)); }

// Each value takes effect as soon as it is read, so a bad one later keeps
// the ones before it.
void SetPanelPlace(ScriptCall& call) {
  FloatingPanel& panel = call.View.Panel();
  std::string text = Trim(Cleaned(call.Args));
  panel.SetLeft(Number(CutBlankItem(text)));
  panel.SetTop(Number(CutBlankItem(text)));
  panel.SetWidth(Number(CutBlankItem(text)));
  panel.SetHeight(Number(CutBlankItem(text)));
}

template <void (FloatingPanel::*Set)(int)>
void SetPanelEdge(ScriptCall& call) {
  (call.View.Panel().*Set)(Number(Cleaned(call.Args)));
}

template <bool Visible>
void ShowPanel(ScriptCall& call) {
  call.View.Panel().SetVisible(Visible);
}

// --- Pointer, mouse and menu ---

void SetCursorPos(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  const int x = Number(Item(text, 0));
  const int y = Number(AfterItems(text, 1));
  Current<ScreenService>().SetCursorPos(x, y);
}

template <bool Disabled>
void SetMouseDisabled(ScriptCall& call) {
  call.View.SetMouseDisabled(Disabled);
}

void AddMenuItem(ScriptCall& call) { call.View.AddMenuItem(Cleaned(call.Args)); }

// --- Dialogs ---

// "caption%prompt"; without "%" the whole text is the prompt.
void InputQuery(ScriptCall& call) {
  std::string text = Cleaned(call.Args);
  std::string caption;
  if (std::size_t mark = gbk::find(text, '%'); mark != std::string::npos) {
    caption = text.substr(0, mark);
    text.erase(0, mark + 1);
  }
  std::string value;
  if (!Current<DialogService>().InputQuery(caption, text, value)) value.clear();
  call.Result = Quoted(value);
}

constexpr std::array kPageCommands{
    CommandWord{"DOCREWRITE", DocRewrite},
    CommandWord{"PAINT", Paint},
    CommandWord{"SENDOUTMSG", SendOutMsg},
    CommandWord{"ECHO", Echo},
    CommandWord{"ADDSTR", AddStr},
    CommandWord{"HIDEITEM", SetItemsVisible<false>, true},
    CommandWord{"SHOWITEM", SetItemsVisible<true>, true},
    CommandWord{"BRINGTOVIEW", BringToView},
    CommandWord{"SETARBITOTRUE", SetArbiFont<true>},
    CommandWord{"SETARBITOFALSE", SetArbiFont<false>},
    CommandWord{"SETPANELP", SetPanelPlace},
    CommandWord{"SETPANELX", SetPanelEdge<&FloatingPanel::SetLeft>},
    CommandWord{"SETPANELY", SetPanelEdge<&FloatingPanel::SetTop>},
    CommandWord{"SETPANELW", SetPanelEdge<&FloatingPanel::SetWidth>},
    CommandWord{"SETPANELH", SetPanelEdge<&FloatingPanel::SetHeight>},
    CommandWord{"SHOWPANEL", ShowPanel<true>},
    CommandWord{"HIDEPANEL", ShowPanel<false>},
    CommandWord{"SETCURSORPOS", SetCursorPos},
    CommandWord{"DISABLEMOUSE", SetMouseDisabled<true>, true},
    CommandWord{"ENABLEMOUSE", SetMouseDisabled<false>, true},
    CommandWord{"ADDMENUITEM", AddMenuItem, true},
    CommandWord{"INPUTQUERY", InputQuery},
};

}  // namespace

std::span<const CommandWord> PageCommands() { return kPageCommands; }
