// TDOCViewer: the script events - what boards, the scene, sound, edits,
// memos and the game server report becomes a call of the page's handler
// function, queued as a RUNSCRIPT request, only when the page defines it.
// Every text from outside goes into the call as data (eventtext.h).
#include <string_view>
#include <vector>

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "goboard/widget/boardcodes.h"
#include "net/goserver/globalrefrence.h"
#include "net/goserver/servermessage.h"
#include "net/goserver/treatemessage.h"
#include "platform/eventguard.h"
#include "platform/wavechannel.h"
#include "platform/wavefile.h"
#include "sound/soundcardnotice.h"
#include "viewer/books/bookshelf.h"
#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"
#include "viewer/objects/defineditem.h"
#include "viewer/objects/pagenames.h"
#include "viewer/scripting/eventtext.h"

namespace {

constexpr char kCoordinateMark[] = "_\xD7\xF8\xB1\xEA\xC0\xB4\xC1\xCB ";  // _坐标来了
constexpr std::string_view kSceneSize = "==";

// The text after the first blank, trimmed.
std::string argumentOf(const std::string& msg) {
  std::size_t blank = msg.find(' ');
  return blank == std::string::npos ? std::string() : Trim(std::string_view(msg).substr(blank + 1));
}

std::string percentQuoted(const std::string& text) { return "(%" + EventText(text) + "%)"; }

// The page's caption boxes with the name (case ignored), in page order.
std::vector<TDefinedItem*> captionBoxesNamed(const TVCLObject& objects, std::string_view name) {
  std::vector<TDefinedItem*> boxes;
  VisitNamed(objects.Walk(), &TVCLBoard::Name, name, [&](TVCLBoard& entry) {
    if (auto* box = dynamic_cast<TDefinedItem*>(entry.CaptionBox())) boxes.push_back(box);
    return true;
  });
  return boxes;
}

// The caption of the last caption box with the name; empty without one.
std::string lastCaption(const TVCLObject& objects, std::string_view name) {
  std::vector<TDefinedItem*> boxes = captionBoxesNamed(objects, name);
  return boxes.empty() ? std::string() : boxes.back()->Caption();
}

}  // namespace

bool TDOCViewer::RaiseEvent(const std::string& Function, const std::string& Call) {
  if (!parts_->Script.Defines(Function)) return false;
  PostRequest(messagenames::RunScript(Call));
  return true;
}

void TDOCViewer::HandleRecorderDone(std::string& Msg) {
  if (Msg == "SRDONE") RaiseEvent("WhenSounderRecorderSoundDone", "WhenSounderRecorderSoundDone(1)");
}

void TDOCViewer::HandlePlayerDone() { RaiseEvent("WhenSoundDone", "WhenSoundDone(1)"); }

void TDOCViewer::HandlePlayerPosition(std::string& Msg) {
  RaiseEvent("SoundPlaying", "SoundPlaying(" + EventText(Msg) + ")");
}

void TDOCViewer::HandleEditEnter(std::string& Name) {
  RaiseEvent("OnEditKeyPress", "OnEditKeyPress(\"" + EventText(Name) + "\")");
}

void TDOCViewer::HandleWordCount(std::string& Msg) {
  RaiseEvent("WriteWordCount", "WriteWordCount" + percentQuoted(Msg));
}

// The client is the view's own; the line writer goes through the
// application-wide holder's latest client, whichever view made it.
TTreateMessage& TDOCViewer::MadeGameServer() {
  if (parts_->GameServer) return *parts_->GameServer;
  parts_->GameServer = std::make_unique<TTreateMessage>();
  TTreateMessage& client = *parts_->GameServer;
  client.OnLineOut = [this](int code, const std::string& text) { HandleServerLine(code, text); };
  client.OnLineOutEx = [this](int code, const std::string& text) { HandleServerLineEx(code, text); };
  client.OnMessage = [this](std::string& msg) { HandleServerMessage(msg); };
  Current<TGlobalRefrence>().MakeCurrent(client);
  return client;
}

void TDOCViewer::HandleServerMessage(std::string& Msg) {
  if (Msg.starts_with(messagenames::UpdateRequest)) {
    // The host may answer with a dialog: it comes once the server's line
    // has been handled, so that the answer to the server does not wait for
    // it and the lines that come meanwhile wait their turn.
    if (auto send = OnSendMessage) {
      auto pass = [send, text = Msg]() mutable { send(text); };
      if (parts_->GameServer) parts_->GameServer->Connection().AfterLine(pass);
      else pass();
    }
    Msg = "TRUE";
    return;
  }
  RaiseEvent("OnServerMessage", "OnServerMessage(\"" + EventText(Msg) + "\")");
}

void TDOCViewer::HandleServerLine(int Code, const std::string& Text) {
  RaiseEvent("OnServerLineOut", "OnServerLineOut(" + IntToStr(Code) + ",%" + EventText(Text) + "%)");
}

void TDOCViewer::HandleServerLineEx(int Code, const std::string& Text) {
  RaiseEvent("OnServerLineOut_EX", "OnServerLineOut_EX(" + IntToStr(Code) + ",%" + EventText(Text) + "%)");
}

void TDOCViewer::HandleBoardEvent(std::string& Msg) {
  RunDroppingErrors([&] {
    std::string x = argumentOf(Msg);
    auto setIf = [&](const std::string& function) {
      if (parts_->Script.Defines(function)) SetRequest(messagenames::RunScript(function));
    };
    if (Msg.starts_with(messagenames::PlaySoundWord)) {
      PlayBoardSound(Msg);
    } else if (Msg.starts_with(boardcode::Captured)) {
      RaiseEvent("OnBoardDead", "OnBoardDead" + percentQuoted(x));
    } else if (Msg.starts_with(boardcode::TotalSteps)) {
      RaiseEvent("OnBoardTotalStep", "OnBoardTotalStep(" + EventText(x) + ")");
    } else if (Msg.starts_with(boardcode::CurrentStep)) {
      RaiseEvent("OnBoardCurrentStep", "OnBoardCurrentStep(" + EventText(x) + ")");
    } else if (Msg.starts_with(boardcode::Coordinate) || Msg.starts_with(boardcode::NetworkCoordinate)) {
      RaiseEvent("OnNetWorkBoardCoord", "OnNetWorkBoardCoord" + percentQuoted(x));
    } else if (Msg.starts_with(boardcode::Comment)) {
      if (gbk::find(x, kCoordinateMark) != std::string::npos)
        RaiseEvent("OnBoardCoord", "OnBoardCoord" + percentQuoted(x));
      else RaiseEvent("OnBoardMessage", "OnBoardMessage" + percentQuoted(x));
    } else if (Msg == "STOPTIMER") {
      SetRequest(messagenames::RunScript("stopalltimer"));
    } else if (Msg.starts_with(boardcode::NextColour)) {
      setIf(x == "1" ? "startblacktimer" : "startwhitetimer");
    } else if (Msg.starts_with(messagenames::PrintWord) || Msg.starts_with(messagenames::NetMessageWord)) {
      SendToHost(Msg);
    } else if (Msg.starts_with(boardcode::Caption)) {
      if (parts_->Script.Defines("changecap"))
        SetRequest(messagenames::RunScript("changecap(\"" + EventText(Msg.substr(boardcode::Caption.size())) + "\")"));
    } else if (Msg.starts_with(messagenames::CountWord)) {
      CountRequest(Msg);
    }
  });
}

void TDOCViewer::PlayBoardSound(std::string& Msg) {
  std::string name = Msg.substr(messagenames::PlaySoundWord.size());
  if (!parts_->Media.LoadSound(name)) {
    Msg.clear();
    return;
  }
  std::string upper = gbk::upper(name);
  if (gbk::find(upper, ".WAV") != std::string::npos) {
    std::optional<WaveInfo> wave = ReadWaveHeader(parts_->Media.SoundBytes());
    if (!wave) return;
    Msg = IntToStr(WaveLengthMs(*wave));
    TellIfNoSoundCard();
    Current<WaveChannel>().Play(parts_->Media.SoundBytes());
  } else if (gbk::find(upper, ".OGG") != std::string::npos) {
    if (std::optional<std::int64_t> length = parts_->Media.PlayOggSoundForLength()) Msg = IntToStr(*length);
  }
}

void TDOCViewer::HandleSceneEvent(std::string& Msg) {
  RunDroppingErrors([&] {
    if (Msg.starts_with("CHANGE ")) {
      if (!parts_->Script.Defines("OnSVGChange")) return;
      std::string rest = Msg;
      CutItem(rest, ' ');
      RunScriptCall("OnSVGChange" + percentQuoted(rest));
      // The scene reads the handler's answer back.
      Msg = GetScriptVariable("SVGPP");
      std::erase(Msg, '"');
      return;
    }
    if (Msg.starts_with("SVGSTOP ")) {
      if (!parts_->Script.Defines("OnSVGPLAYEND")) return;
      std::string rest = Msg;
      CutItem(rest, ' ');
      RunScriptCall("OnSVGPLAYEND" + percentQuoted(rest));
      return;
    }
    if (Msg.starts_with("CLICK ")) {
      std::string rest = Msg;
      CutItem(rest, ' ');
      std::string function = CutItem(rest, ' ');
      if (!parts_->Script.Defines(function)) return;
      Msg = std::string(messagenames::RunLink) + function + percentQuoted(rest);
    }
    SceneLink(Msg);
  });
}

void TDOCViewer::SceneLink(std::string Text) {
  if (gbk::find(Text, messagenames::RunLink) == std::string::npos && !InFrame && Text == lastLink_) return;
  lastLink_ = Text;
  Text = messagenames::SceneLinkText(Text);
  std::string upper = gbk::upper(Text);
  if (upper.starts_with(messagenames::RunLink))
    return PostRequest(messagenames::RunScript(Text.substr(messagenames::RunLink.size())));
  if (upper.starts_with(messagenames::OpenBookRequest)) return SetRequest(Text);
  bool button = upper.starts_with("B ");
  if (button) {
    Text.erase(0, 2);
    upper.erase(0, 2);
  }
  auto rest = [&](std::string_view scheme) { return Text.substr(scheme.size()); };
  if (upper.starts_with(messagenames::HttpLink))
    return OpenSchemeLink(Text, std::string(messagenames::ServerHttpRequest) + rest(messagenames::HttpLink));
  if (upper.starts_with(messagenames::FileLink))
    return OpenSchemeLink(Text, messagenames::LocalOpen(rest(messagenames::FileLink)));
  if (upper.starts_with(messagenames::BookLink)) return SceneBookLink(Text);
  SendToHost(upper);
}

void TDOCViewer::SceneBookLink(const std::string& Text) {
  std::size_t mark = gbk::find(Text, kSceneSize);
  if (mark == std::string::npos) return;
  std::string numbers = Text.substr(mark + kSceneSize.size());
  std::size_t semicolon = gbk::find(numbers, ';');
  int size = 0;
  int id = 0;
  try {
    size = StrToInt(numbers.substr(0, semicolon));
    id = StrToInt(semicolon == std::string::npos ? std::string() : numbers.substr(semicolon + 1));
  } catch (const EConvertError&) {
    return;  // a bad size or id asks for nothing
  }
  // Shown at once, a book on a shelf leaves a book request still waiting
  // its own size and id.
  if (std::optional<std::string> page = ShelvedBookPage(id, true)) {
    ShowContent(*page);
    return;
  }
  parts_->Downloads.ExpectBook(size, id);
  const std::size_t name = messagenames::BookLink.size();
  SetRequest(std::string(messagenames::ServerBookRequest) + Text.substr(name, mark + 1 - name));
}

// The host counts the game with the players' names from the page's caption
// boxes WHITEF and BLACKF; what it leaves in the message is shown in the
// caption box RESULT1.
void TDOCViewer::CountRequest(std::string& Msg) {
  std::string counted = Msg.substr(messagenames::CountWord.size());
  Msg = std::string(messagenames::CountWord) + lastCaption(parts_->Page.Objects(), "WHITEF") + " " +
        lastCaption(parts_->Page.Objects(), "BLACKF") + " " + counted;
  SendToHost(Msg);
  if (Msg.empty()) return;
  std::vector<TDefinedItem*> results = captionBoxesNamed(parts_->Page.Objects(), "RESULT1");
  if (!results.empty()) results.front()->SetCaption(Msg);
  if (parts_->Script.Defines("changePuResult")) SetRequest(messagenames::RunScript("changePuResult"));
}
