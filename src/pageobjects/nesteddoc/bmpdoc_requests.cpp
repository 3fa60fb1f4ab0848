// TBMPDOC: the request queue worked off by the 50 ms timer, the messages of
// the scene, the flow and the objects, and running calls.
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/pagerights.h"
#include "base/sysutils.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "platform/eventguard.h"
#include "script/stepbudget.h"
#include "viewer/requests/callprogram.h"
#include "viewer/requests/requestwords.h"

namespace {

using messagenames::RunLink;
using messagenames::RunScriptRequest;

bool isRunLink(const std::string& msg) {
  return msg.size() >= RunLink.size() && gbk::upper(msg.substr(0, RunLink.size())) == RunLink;
}

}  // namespace

void TBMPDOC::PostRequest(const std::string& Request) { requests_.Post(Request); }

void TBMPDOC::RequestTimerTick() {
  // A request runs on the account of the work that posted it; one posted
  // from outside page work is a piece of work of its own.
  ScriptWorkScope budget(requests_.PendingAccount(), ScriptWorkScope::RequestSteps());
  requests_.Stop();
  // Taken out of its place before it runs: what the call posts waits
  // behind it instead of being overwritten when it ends. Spent work's
  // request is dropped. A call that another page or window sent left it:
  // it may do no more than its sender.
  PostedRequest posted = requests_.TakePending();
  const SentRights sent(posted.Sender);
  std::string request = std::move(posted.Text);
  if (!budget.Allowed()) request.clear();
  static constexpr RequestWord<TBMPDOC> kWords[] = {
      {messagenames::PaintRequest, [](TBMPDOC& d, const std::string&) { RunShowingErrors([&d] { d.Repaint(); }); }},
      {RunScriptRequest,
       [](TBMPDOC& d, const std::string& call) {
         const TWeakRef<TBMPDOC> alive(&d);
         // Requests the call posts wait behind it.
         d.requests_.SetHeld(true);
         if (!d.script_.Defines(CallName(call))) d.SendOut(std::string(RunLink) + call);
         else d.script_.RunCall(call);
         if (alive) d.requests_.SetHeld(false);
       }},
  };
  const TWeakRef<TBMPDOC> alive(this);
  // Any other request is dropped, so that the queue goes on.
  RunRequestWord(*this, kWords, request);
  if (!alive) return;
  if (!requests_.Ticking()) requests_.TakeNext();
}

// A failing call simply ends; the document goes on.
void TBMPDOC::RunCall(const std::string& Call) { script_.RunCall(Trim(Call)); }

void TBMPDOC::RouteMessage(std::string Msg) {
  if (isRunLink(Msg)) PostRequest(messagenames::RunScript(Msg.substr(RunLink.size())));
  else SendOut(std::move(Msg));
}

void TBMPDOC::SceneMessage(std::string& Msg) { RouteMessage(std::exchange(Msg, std::string())); }

void TBMPDOC::ObjectMessage(std::string& Msg) {
  std::string msg = std::exchange(Msg, std::string());
  if (isRunLink(msg))
    msg = std::string(RunLink) + DecodeCloseParen(DecodeOpenParen(std::string_view(msg).substr(RunLink.size())));
  RouteMessage(std::move(msg));
}
