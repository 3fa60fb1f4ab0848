// The commands through which a page drives the online Go server client:
// making it, the user's name and password, host and port, connecting,
// sending lines, the list formats and single player or game records.
//
// The client is the view's own (ServerRole::MadeGameServer); the line
// writer goes through the application-wide holder's latest client,
// whichever view made it.
#include <array>

#include "base/pagerights.h"
#include "base/sysutils.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/treatemessage.h"
#include "script/callarguments.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/scripting/eventtext.h"

namespace {

using namespace commands;

std::string Argument(const ScriptCall& call) { return Cleaned(call.Args); }

void CreateServerSocket(ScriptCall& call) { call.Server.MadeGameServer(); }

// The commands on the view's own client do nothing before it exists.
template <void (*Work)(TTreateMessage&, ScriptCall&)>
void OnClient(ScriptCall& call) {
  if (TTreateMessage* client = call.Server.GameServer()) Work(*client, call);
}

// The password stays in the client's memory only; nothing logs or shows
// it.
void SetUserName(TTreateMessage& client, ScriptCall& call) {
  if (std::string name = Argument(call); client.UserName != name) client.UserName = name;
}
void SetPassword(TTreateMessage& client, ScriptCall& call) {
  if (std::string password = Argument(call); client.Password != password) client.Password = password;
}
void SetHost(TTreateMessage& client, ScriptCall& call) { client.Connection().Host = Argument(call); }
void SetPort(TTreateMessage& client, ScriptCall& call) { client.Connection().Port = StrToInt(Trim(Argument(call))); }
// The client's lines are handled with no more than the rights of the page
// that connected it (TServerMessage): the client stays the view's when that
// page goes.
void ServerConnect(TTreateMessage& client, ScriptCall& call) {
  const SentRights caller(call.Shelf.Rights());
  client.Connection().Connect();
}

// The line may go to another view's client: what the server answers to it
// is handled with no more than the writing page's rights.
void ServerWrite(ScriptCall& call) {
  if (TTreateMessage* client = Current<TGlobalRefrence>().CurrentClient.Get()) {
    const SentRights caller(call.Shelf.Rights());
    client->Connection().SendLine(Argument(call));
  }
}

void SetSchoolFormat(TTreateMessage& client, ScriptCall& call) { client.SetSchoolFormat(Argument(call)); }
void SetGameFormat(TTreateMessage& client, ScriptCall& call) { client.SetGameFormat(Argument(call)); }
void SetPlayerFormat(TTreateMessage& client, ScriptCall& call) { client.SetPlayerFormat(Argument(call)); }
void SetKeyPlayerFormat(TTreateMessage& client, ScriptCall& call) { client.SetKeyPlayerFormat(Argument(call)); }
void SetPlayerReportType(TTreateMessage& client, ScriptCall& call) {
  client.SetPlayerReportType(static_cast<unsigned char>(StrToInt(Trim(Argument(call)))));
}
void SetPlayerReportFormat(TTreateMessage& client, ScriptCall& call) { client.SetPlayerReportFormat(Argument(call)); }

// -1 shows every school; another number the members of that school.
void SetShowSchool(TTreateMessage& client, ScriptCall& call) {
  std::string school = Trim(Argument(call));
  if (StrToInt(school) == -1) client.SetShowSchool("", "");
  else client.SetShowSchool("member", school);
}

void SetPlayerBorderAndMargin(TTreateMessage& client, ScriptCall& call) {
  std::string text = Argument(call);
  const int low = StrToInt(Trim(Item(text, 0)));
  const int high = StrToInt(Trim(Item(text, 1)));
  const int width = StrToInt(Trim(AfterItems(text, 2)));
  client.SetPlayerBorderAndMargin(low, high, width);
}

// Values come from the server and other users: they are encoded so that
// the result stays one text for the script.
void ServerValues(ScriptCall& call, const std::string& values) { call.Result = "\"" + EventText(values) + "\""; }

void GetGameInfo(TTreateMessage& client, ScriptCall& call) {
  ServerValues(call, client.GetGameInfo(IntToStr(StrToInt(Trim(Argument(call))))));
}
void GetPlayerInfo(TTreateMessage& client, ScriptCall& call) {
  ServerValues(call, client.GetPlayerInfo(Argument(call)));
}

// Every word compares with the name exactly as it arrives.
constexpr std::array kServerCommands{
    CommandWord{"CREATESERVERSOCKET", CreateServerSocket, WordRule::Exact},
    CommandWord{"SETUSERNAME", OnClient<SetUserName>, WordRule::Exact},
    CommandWord{"SETPASSWORD", OnClient<SetPassword>, WordRule::Exact},
    CommandWord{"SETHOST", OnClient<SetHost>, WordRule::Exact},
    CommandWord{"SETPORT", OnClient<SetPort>, WordRule::Exact},
    CommandWord{"SERVERCONNECT", OnClient<ServerConnect>, WordRule::Exact},
    CommandWord{"SERVERWRITE", ServerWrite, WordRule::Exact},
    CommandWord{"SETSCHOOLFORMAT", OnClient<SetSchoolFormat>, WordRule::Exact},
    CommandWord{"SETGAMEFORMAT", OnClient<SetGameFormat>, WordRule::Exact},
    CommandWord{"SETPLAYERFORMAT", OnClient<SetPlayerFormat>, WordRule::Exact},
    CommandWord{"SETKEYPLAYERFORMAT", OnClient<SetKeyPlayerFormat>, WordRule::Exact},
    CommandWord{"SETPLAYERREPORTTYPE", OnClient<SetPlayerReportType>, WordRule::Exact},
    CommandWord{"SETPLAYERREPORTFORMAT", OnClient<SetPlayerReportFormat>, WordRule::Exact},
    CommandWord{"SETSHOWSCHOOL", OnClient<SetShowSchool>, WordRule::Exact},
    CommandWord{"SETPLAYERBORDERANDMARGIN", OnClient<SetPlayerBorderAndMargin>, WordRule::Exact},
    CommandWord{"GETGAMEINFO", OnClient<GetGameInfo>, WordRule::Exact},
    CommandWord{"GETPLAYERINFO", OnClient<GetPlayerInfo>, WordRule::Exact},
};

}  // namespace

std::span<const CommandWord> ServerCommands() { return kServerCommands; }
