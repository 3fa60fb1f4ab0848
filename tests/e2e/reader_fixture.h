#pragma once
// The real reader made in the test program for the end-to-end tests: a
// scratch install folder with the files the reader looks for when it
// starts, the reader's own services over it, and fakes for the dialogs,
// the programs it starts, the windows of other programs and its own end.
// `Dialogs` is the dialog fake: RecordingDialogs or a kind of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/installnames.h"
#include "base/service.h"
#include "base/settings.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "platform/application.h"
#include "platform/fakes/fakeaudiodevice.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakelauncher.h"
#include "platform/windowdirectory.h"
#include "shell/readerservices.h"
#include "support/temp_folder.h"

// The members of a book package, name and bytes, in their order.
using BookMembers = std::vector<std::pair<std::string, std::string>>;

// Writes a book package of `members` (folders made).
inline void WriteBook(const std::filesystem::path& file, const BookMembers& members) {
  std::filesystem::create_directories(file.parent_path());
  TFileStream out(file, FileMode::Create);
  TPackageWriter writer(out);
  for (const auto& [name, bytes] : members) writer.AddMember(name, bytes);
  writer.Finish(3);
}

template <class Dialogs = RecordingDialogs>
class ReaderFixture : public ::testing::Test {
protected:
  ReaderFixture() {
    install.write("system/EXT_PAC01.dat", "package");
    for (const char* library : {"vorbis.dll", "ogg.dll", "vorbisfile.dll", "vorbisenc.dll"})
      install.write(std::string("system/") + library, "marker");
    install.write(std::string(installnames::UninstallProgram), "program");
  }
  ~ReaderFixture() override { settings::Reset(); }

  // The start book shows `page`, with `members` beside it.
  void StartPage(const std::string& page, const BookMembers& members = {}) {
    BookMembers book{{"default.txt", page}};
    book.insert(book.end(), members.begin(), members.end());
    WriteBook(install.path() / "system" / "open.zvk", book);
  }

  TempInstall install;
  Dialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  // A sound card for a test to install with ScopedService<AudioDevice>;
  // made before the reader's services so that it outlives their players.
  FakeAudioDevice audio;
  ReaderServices services;
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  std::unique_ptr<WindowDirectory> windows = OpenWindowDirectory(install.path() / "windows");
  ScopedService<WindowDirectory> windowsGuard{*windows};
  bool ended = false;
  ScopedTerminateAction end{[this] { ended = true; }};
};
