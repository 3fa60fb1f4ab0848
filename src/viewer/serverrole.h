#pragma once
// What the server and post command families ask of the page view: its
// online Go server client and the POST request that page scripts build.
#include <string>

class TPostBody;
class TTreateMessage;

class ServerRole {
public:
  virtual ~ServerRole() = default;

  // The client of the online Go server; none until a command makes it.
  virtual TTreateMessage* GameServer() = 0;
  // The client, made and wired to the view on the first call; the
  // application-wide holder takes the newest client as the current one.
  virtual TTreateMessage& MadeGameServer() = 0;
  // The request that page scripts build part by part, and its sending to
  // `Target` (host and path joined) once it is finished.
  virtual TPostBody& ScriptPost() = 0;
  virtual void SendScriptPost(const std::string& Target) = 0;
};
