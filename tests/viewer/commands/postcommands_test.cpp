// The script-built POST request: parts in command order, a text part after
// a file part kept apart from the file's bytes, the finished request sent
// as host and path joined, and the body kept until CLEARPOST.
#include <gtest/gtest.h>

#include <regex>

#include "base/service.h"
#include "base/sysutils.h"
#include "command_fixture.h"
#include "script/values/textbudget.h"
#include "sound/sound_recorder.h"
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
std::string Body(TPostBody& post) {
  return std::regex_replace(post.Stream().Bytes(), std::regex("WVN[0-9]+\\.WVN"), "WVN@.WVN");
}

// The recorder's slot files are in the install folder's data\.
class PostCommands : public CommandTest {
protected:
  TempInstall install;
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
  EXPECT_EQ(Body(view.post), TextPart("comment", "a,b") + FilePart("rec", "RECORD") + "\r\n" + TextPart("after", "x"));

  Take();
  Call("POST", "\"h\",");
  EXPECT_EQ(Body(view.post).find("POST"), std::string::npos);
  EXPECT_TRUE(Take().empty()) << "no path: nothing is sent";
  Call("POST", "\"h\",\"/p.asp\",");
  const std::string request = view.post.Stream().Bytes();
  EXPECT_TRUE(request.starts_with("POST /p.asp HTTP/1.1\r\n"));
  EXPECT_NE(request.find("\r\nHost: h\r\n"), std::string::npos);
  EXPECT_TRUE(request.ends_with("\r\n" + std::string(kDelimiter) + "--\r\n"));
  EXPECT_EQ(Take(), CallLog{"view post to h/p.asp"}) << "the finished request goes whole";

  // Without CLEARPOST the next request carries the first one in its body.
  Call("ADDVALUETOPOST", "\"more\",\"y\",");
  Call("POST", "\"h\",\"/p.asp\",");
  const std::string second = view.post.Stream().Bytes();
  EXPECT_NE(second.find("\r\n\r\n" + request), std::string::npos);
}

TEST_F(PostCommands, BoardsAndSoundSlotsAddOnlyWhatTheyHold) {
  Board("Empty").record = "";
  FormBoard("Empty").record = "FORM RECORD";
  Call("EMPTY.ADDQIPUTOPOST", "\"rec\",");
  EXPECT_EQ(Body(view.post), FilePart("rec", "FORM RECORD")) << "the form's board when the page board has nothing";

  Call("CLEARPOST");
  Call("ADDSOUNDTOPOST", "\"voice\",1,");
  EXPECT_EQ(view.post.Stream().Size(), 0) << "no recorder";
  view.media->MadeRecorder().PrepareSlots(2);
  for (const char* slot : {"0,", "1,", "3,", ","}) {
    Call("ADDSOUNDTOPOST", std::string("\"voice\",") + slot);
    EXPECT_EQ(view.post.Stream().Size(), 0) << slot;
  }
  EXPECT_THROW(Call("ADDSOUNDTOPOST", "\"voice\",\"x\","), EConvertError);

  install.write("data/s.wav", "RIFF sound");
  view.media->Recorder()->LoadSlotFromFile(2, "s.wav");
  Call("ADDSOUNDTOPOST", "\"voice\",\" 2 \",");
  Call("ADDVALUETOPOST", "\"after\",\"x\",");
  EXPECT_EQ(Body(view.post), FilePart("voice", "RIFF sound") + "\r\n" + TextPart("after", "x"));
}

TEST_F(PostCommands, LineBreaksInHostOrPathSendNothing) {
  Call("ADDVALUETOPOST", "\"a\",\"1\",");
  const std::string parts = view.post.Stream().Bytes();
  Call("POST", "\"h\",\"/p\r\nX: y\",");
  Call("POST", "\"h\r\n\",\"/p\",");
  EXPECT_EQ(view.post.Stream().Bytes(), parts);
  EXPECT_TRUE(Take().empty()) << "nothing is sent";
}

namespace {

// Made before the view, whose body gives its bytes back to it.
struct SmallTextBudget {
  TextBudget budget{1 << 20};
  ScopedService<TextBudget> installed{budget};
};

class LeasedPostCommands : public SmallTextBudget, public CommandTest {};

}  // namespace

// The body comes out of the text budget: a board's record copied in again
// and again is refused once it would pass it, as a script error, and the
// body keeps the parts it had; finishing and clearing the body count too.
TEST_F(LeasedPostCommands, TheBodyHoldsItsBytesInTheBudget) {
  Board("B").record = std::string(200 << 10, 'r');
  int parts = 0;
  try {
    for (; parts < 100; ++parts) Call("B.ADDQIPUTOPOST", "\"rec\",");
  } catch (const EConvertError&) {
  }
  EXPECT_EQ(parts, 5);
  const std::int64_t size = view.post.Stream().Size();
  EXPECT_GT(size, 5 * (200 << 10));
  EXPECT_EQ(budget.Held(), size);
  EXPECT_THROW(Call("ADDVALUETOPOST", "\"v\",\"" + std::string(200 << 10, 'v') + "\","), EConvertError);
  EXPECT_EQ(view.post.Stream().Size(), size);
  Call("POST", "\"h\",\"/p.asp\",");
  EXPECT_EQ(budget.Held(), view.post.Stream().Size());
  Call("CLEARPOST");
  EXPECT_EQ(budget.Held(), 0);
}
