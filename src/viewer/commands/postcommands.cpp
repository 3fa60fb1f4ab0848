// The commands with which a page script builds a multipart POST request of
// its own, part by part, in the view's ScriptPost, and sends it to a web
// server through the HTTP pool. The body keeps the finished request until
// CLEARPOST, so a script clears it before every new request.
#include <array>

#include "base/streams.h"
#include "base/sysutils.h"
#include "script/callarguments.h"
#include "sound/sound_recorder.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/commands/targets.h"
#include "viewer/media/viewmedia.h"
#include "viewer/objects/objectkinds.h"
#include "viewer/objects/pageboard.h"
#include "viewer/requests/postbody.h"

namespace {

using namespace commands;

// The text after the first item, trimmed, without one trailing comma.
std::string Rest(const std::string& text) {
  std::string rest = Trim(AfterItems(text, 1));
  if (rest.ends_with(',')) rest.pop_back();
  return rest;
}

void AppendFile(ServerRole& server, const std::string& name, TMemoryStream& stream) {
  if (stream.Size() == 0) return;
  stream.SetPosition(0);
  AddPostFilePart(name, server.ScriptPost(), stream);
}

// The value may hold commas; an empty one adds no part.
void AddValueToPost(ScriptCall& call) {
  std::string text = Unquoted(call.Args);
  std::string value = Rest(text);
  if (!value.empty()) AddPostTextPart(Trim(Item(text, 0)), value, call.Server.ScriptPost());
}

// Slot numbers outside the recorder's slots and empty slots add nothing.
void AddSoundToPost(ScriptCall& call) {
  TSound_Recorder* recorder = call.Sounds.Media().Recorder();
  if (!recorder) return;
  std::string text = Unquoted(call.Args);
  std::string slot = Trim(Rest(text));
  if (slot.empty()) return;
  TMemoryStream sound;
  recorder->SaveSlotToStream(StrToInt(slot), sound);
  AppendFile(call.Server, Trim(Item(text, 0)), sound);
}

// The page board's record, else the form board's of that name.
void AddRecordToPost(ScriptCall& call) {
  std::string name = Trim(Cleaned(call.Args));
  TMemoryStream record;
  if (TVCLBoard* entry = FirstEntryOf(call.Objects, call.Object, kTypeBoard); entry && entry->Board())
    entry->Board()->WriteRecordToStream(record);
  if (record.Size() == 0)
    if (PageBoard* board = call.Objects.FormBoardNamed(call.Object)) board->WriteRecordToStream(record);
  AppendFile(call.Server, name, record);
}

// The pool gets the host and the path joined as they stand; a host or
// path with a line break sends nothing.
void Post(ScriptCall& call) {
  ServerRole& server = call.Server;
  if (server.ScriptPost().Stream().Size() == 0) return;
  std::string text = Unquoted(call.Args);
  std::string host = Item(text, 0);
  std::string path = Rest(text);
  if (path.empty() || !FinishPostRequest(server.ScriptPost(), host, path)) return;
  server.SendScriptPost(host + path);
}

void ClearPost(ScriptCall& call) { call.Server.ScriptPost().Clear(); }

constexpr std::array kPostCommands{
    CommandWord{"ADDVALUETOPOST", AddValueToPost, WordRule::Exact},
    CommandWord{"ADDSOUNDTOPOST", AddSoundToPost, WordRule::Exact},
    CommandWord{"POST", Post, WordRule::Exact},
    CommandWord{"CLEARPOST", ClearPost, WordRule::Exact},
};

constexpr std::array kPostMethods{
    CommandWord{"ADDQIPUTOPOST", AddRecordToPost},
};

}  // namespace

std::span<const CommandWord> PostCommands() { return kPostCommands; }
std::span<const CommandWord> PostMethods() { return kPostMethods; }
