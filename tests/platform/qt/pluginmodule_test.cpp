// The plug-in modules: each module of the install folder loads and gives
// its interface; one that cannot be used gives nothing and is told once;
// the platform's services go without a missing module.
#include "platform/pluginmodule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/streams.h"
#include "platform/audiodevice.h"
#include "platform/bitmap.h"
#include "platform/clientsocket.h"
#include "platform/connectivity.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/missingmodules.h"
#include "platform/printer.h"
#include "platform/qt/jpegmodule.h"
#include "platform/qt/mediamodule.h"
#include "platform/qt/networkmodule.h"
#include "platform/qt/printmodule.h"
#include "platform/signaturemodule.h"
#include "platform/vorbismodule.h"
#include "support/loopback_server.h"

// Each of the six module classes must yield a non-null interface while a recording dialog service
// is installed, and the dialog calls must stay empty, so loading a good module shows no box.
TEST(PluginModules, EveryModuleOfTheInstallFolderGivesItsInterface) {
  RecordingDialogs dialogs;
  ScopedService<DialogService> scoped(dialogs);
  EXPECT_NE(PluginInterface<MediaModule>(), nullptr);
  EXPECT_NE(PluginInterface<PrintModule>(), nullptr);
  EXPECT_NE(PluginInterface<NetworkModule>(), nullptr);
  EXPECT_NE(PluginInterface<JpegModule>(), nullptr);
  EXPECT_NE(PluginInterface<VorbisModule>(), nullptr);
  EXPECT_NE(PluginInterface<SignatureModule>(), nullptr);
  // UnorderedElementsAreArray compares the two lists as sets, so a module added to
  // installnames::ProgramModules without a module class here, or the reverse, fails this check.
  const std::vector<std::string_view> served = {MediaModule::File, PrintModule::File,  NetworkModule::File,
                                                JpegModule::File,  VorbisModule::File, SignatureModule::File};
  EXPECT_THAT(served, testing::UnorderedElementsAreArray(installnames::ProgramModules));
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST(PluginModules, AModuleThatCannotBeUsedIsToldOnceAndGivesNothing) {
  struct Case {
    const char* what;
    std::string_view file;
    const char* entry;
    int version;
  } cases[] = {
      {"missing", "goreader-nowhere.so", "goreader_nowhere_module", 1},
      {"without that entry", JpegModule::File, "goreader_other_module", JpegModule::Version},
      {"of another version", JpegModule::File, JpegModule::Entry, JpegModule::Version + 1},
  };
  for (const Case& c : cases) {
    RecordingDialogs dialogs;
    ScopedService<DialogService> scoped(dialogs);
    // The interface is asked for twice, yet exactly one box is required, so a repeated failure for
    // the same module stays silent.
    for (int ask = 0; ask < 2; ++ask)
      EXPECT_EQ(PluginModules::Fallback().Interface(c.file, c.entry, c.version), nullptr) << c.what;
    ASSERT_EQ(dialogs.boxTexts().size(), 1u) << c.what;
    // The box's text must contain the module's file name.
    EXPECT_NE(dialogs.boxTexts()[0].find(c.file), std::string::npos) << c.what;
  }
}

TEST(PluginModules, ThePlatformsServicesGoWithoutAMissingModule) {
  TBitmap picture(3, 2);
  TMemoryStream jpeg;
  // The JPEG is encoded before MissingModules takes over the service, so the stream holds a valid
  // picture and a later failure to read it comes only from the missing module.
  picture.SaveToStream(jpeg, TPictureFormat::Jpeg);
  MissingModules missing(
      {installnames::JpegModule, installnames::PrintModule, installnames::NetworkModule, installnames::MediaModule});
  ScopedService<PluginModules> scoped(missing);

  TBitmap read;
  jpeg.SetPosition(0);
  // With the JPEG module missing, reading throws EInvalidGraphic and leaves the target bitmap
  // empty; saving throws the same.
  EXPECT_THROW(read.LoadFromStream(jpeg), EInvalidGraphic);
  EXPECT_TRUE(read.Empty());
  EXPECT_THROW(picture.SaveToStream(jpeg, TPictureFormat::Jpeg), EInvalidGraphic);

  // Without the print module, Execute answers false and BeginDoc throws EPrinter.
  EXPECT_FALSE(QtPrinter().Execute());
  EXPECT_THROW(QtPrinter().BeginDoc(), EPrinter);

  TClientSocket socket;
  int error = 0;
  socket.OnError = [&](int code) { error = code; };
  socket.SetAddress("127.0.0.1");
  socket.SetPort(80);
  socket.Open();
  // Open does not report the failure at once; SpinUntil runs the event loop until the OnError
  // callback sets a code, which must be kNetworkDown, with the socket left inactive.
  EXPECT_EQ(error, 0);  // reported from the event loop, as every failure
  ASSERT_TRUE(SpinUntil([&] { return error != 0; }));
  EXPECT_EQ(error, socketerror::kNetworkDown);
  EXPECT_FALSE(socket.Active());
  EXPECT_FALSE(ConnectivityService::Fallback().CheckOnline("example.com", 1000));

  EXPECT_EQ(MachineAudioDevice(), nullptr);
  // IsSupersetOf only requires each of the four names to have been asked for at least once; other
  // names may appear too.
  EXPECT_THAT(missing.asked, testing::IsSupersetOf(
                                 {std::string(installnames::JpegModule), std::string(installnames::PrintModule),
                                  std::string(installnames::NetworkModule), std::string(installnames::MediaModule)}));
}
