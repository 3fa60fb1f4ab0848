// The script-built POST request: parts in command order, a text part after
// a file part kept apart from the file's bytes, the request sent to the
// pool as host and path joined, and the body kept until CLEARPOST.
#include <gtest/gtest.h>

#include <regex>

#include "base/settings.h"
#include "base/sysutils.h"
#include "command_fixture.h"
#include "sound/sound_recorder.h"
#include "support/loopback_server.h"
#include "viewer/fake_pageobjects.h"

namespace {

constexpr char kDelimiter[] = "-----------------------------7d328ac540";

std::string TextPart(const std::string& name, const std::string& value) {
  return std::string(kDelimiter) + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

std::string FilePart(const std::string& name, const std::string& bytes) {
  return "\r\n" + std::string(kDelimiter) + "\r\nContent-Disposition: form-data; name=\"" + name +
         "\"; filename=\"WVN@.WVN.tmp\"\r\nContent-Type: */*\r\n\r\n" + bytes;
}

// The body with the random file names made alike.
std::string Body(TDOCViewer& view) {
  return std::regex_replace(view.ScriptPost().Stream().Bytes(), std::regex("WVN[0-9]+\\.WVN"), "WVN@.WVN");
}

class PostCommands : public ViewCommandTest {
protected:
  PostCommands() {
    settings::Set("socket.connect_timeout_ms", "0");
    server.ServeAs("h:80");
  }
  LoopbackServer server;
};

}  // namespace

TEST_F(PostCommands, PartsFollowTheCommandsAndTheRequestGoesWhole) {
  Board("B").record = "RECORD";
  Call("ADDVALUETOPOST", "\"old\",\"1\",");
  Call("CLEARPOST");
  Call("ADDVALUETOPOST", "\"comment\",\"a,b\",");
  Call("ADDVALUETOPOST", "\"empty\",\"\",");
  Call("B.ADDQIPUTOPOST", "\"rec\",");
  Call("ADDVALUETOPOST", "\"after\",\"x\",");
  EXPECT_EQ(Body(*viewer), TextPart("comment", "a,b") + FilePart("rec", "RECORD") + "\r\n" + TextPart("after", "x"));

  Call("POST", "\"h\",");
  EXPECT_EQ(Body(*viewer).find("POST"), std::string::npos) << "no path: nothing is sent";
  Call("POST", "\"h\",\"/p.asp\",");
  const std::string request = viewer->ScriptPost().Stream().Bytes();
  EXPECT_TRUE(request.starts_with("POST /p.asp HTTP/1.1\r\n"));
  EXPECT_NE(request.find("\r\nHost: h\r\n"), std::string::npos);
  EXPECT_TRUE(request.ends_with("\r\n" + std::string(kDelimiter) + "--\r\n"));
  ASSERT_TRUE(SpinUntil([&] { return server.Connections() > 0 && server.Received(0).size() >= request.size(); }));
  EXPECT_EQ(server.Received(0), request);

  // Without CLEARPOST the next request carries the first one in its body.
  Call("ADDVALUETOPOST", "\"more\",\"y\",");
  Call("POST", "\"h\",\"/p.asp\",");
  const std::string second = viewer->ScriptPost().Stream().Bytes();
  EXPECT_NE(second.find("\r\n\r\n" + request), std::string::npos);
}

TEST_F(PostCommands, BoardsAndSoundSlotsAddOnlyWhatTheyHold) {
  Board("Empty").record = "";
  FormBoard("Empty").record = "FORM RECORD";
  Call("EMPTY.ADDQIPUTOPOST", "\"rec\",");
  EXPECT_EQ(Body(*viewer), FilePart("rec", "FORM RECORD")) << "the form's board when the page board has nothing";

  Call("CLEARPOST");
  Call("ADDSOUNDTOPOST", "\"voice\",1,");
  EXPECT_EQ(viewer->ScriptPost().Stream().Size(), 0) << "no recorder";
  viewer->Media().MadeRecorder().PrepareSlots(2);
  for (const char* slot : {"0,", "1,", "3,", ","}) {
    Call("ADDSOUNDTOPOST", std::string("\"voice\",") + slot);
    EXPECT_EQ(viewer->ScriptPost().Stream().Size(), 0) << slot;
  }
  EXPECT_THROW(Call("ADDSOUNDTOPOST", "\"voice\",\"x\","), EConvertError);

  install.write("data/s.wav", "RIFF sound");
  viewer->Media().Recorder()->LoadSlotFromFile(2, "s.wav");
  Call("ADDSOUNDTOPOST", "\"voice\",\" 2 \",");
  Call("ADDVALUETOPOST", "\"after\",\"x\",");
  EXPECT_EQ(Body(*viewer), FilePart("voice", "RIFF sound") + "\r\n" + TextPart("after", "x"));
}

TEST_F(PostCommands, LineBreaksInHostOrPathSendNothing) {
  Call("ADDVALUETOPOST", "\"a\",\"1\",");
  const std::string parts = viewer->ScriptPost().Stream().Bytes();
  Call("POST", "\"h\",\"/p\r\nX: y\",");
  Call("POST", "\"h\r\n\",\"/p\",");
  EXPECT_EQ(viewer->ScriptPost().Stream().Bytes(), parts);
  SpinFor(50);
  EXPECT_EQ(server.Connections(), 0);
}
