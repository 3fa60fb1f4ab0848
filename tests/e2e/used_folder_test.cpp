// A folder that the person already uses, as a person meets it: the wizard,
// made in this process over the built installer's own payload, asks
// before it installs there, and installs once the question is answered
// yes; the uninstaller that the installation carries, run as a process,
// then leaves exactly what stood in the folder before, and removes what
// the installation and the reader added; without its list of what stood
// there, it removes only the installation's own files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "base/streams.h"
#include "package/zippackage.h"
#include "platform/application.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakelauncher.h"
#include "platform/fakes/fakeshellfolders.h"
#include "platform/registry.h"
#include "setup/embeddedpayload.h"
#include "setup/installerform1.h"
#include "setup/setuptexts.h"
#include "setup/skin_input.h"
#include "setup/skinpage.h"
#include "setup/tishiform1.h"
#include "setup/tishiform2.h"
#include "setupart.h"
#include "support/modal_answers.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Every path below `folder` with its content ("" for a folder).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    found[fs::relative(it->path(), folder).string()] = it->is_directory() ? "" : ReadFileBytes(it->path());
  return found;
}

}  // namespace

// A scratch home with its desktop, menu, runtime folder and install
// record, as the wizard meets them.
class UsedFolder : public ::testing::Test {
protected:
  UsedFolder() {
    for (const char* made : {"home/Desktop", "share/applications", "run"}) fs::create_directories(temp.path() / made);
    ::chmod((temp.path() / "run").c_str(), 0700);
  }

  // Shows the wizard over the built installer's payload and fills in the
  // destination.
  std::unique_ptr<installer::TForm1> WizardAtTheDestination(const fs::path& folder) {
    auto wizard = std::make_unique<installer::TForm1>(pictures, payload);
    wizard->Show();
    Press(*wizard->WelcomeNext);
    Press(*wizard->LicenceAgree);
    wizard->EditDesDir->SetText(gbk::fromUtf8(folder.string()));
    return wizard;
  }

  // Installs into the folder with the wizard, answering its question yes.
  void InstallAnsweringYes(const fs::path& folder) {
    ASSERT_TRUE(payload.Ready());
    const std::unique_ptr<installer::TForm1> shown = WizardAtTheDestination(folder);
    installer::TForm1& wizard = *shown;
    ModalAnswers answers({[&] {
      EXPECT_TRUE(wizard.TishiForm2->Message->Visible());
      EXPECT_FALSE(wizard.TishiForm2->Picture->Visible());
      Press(*wizard.TishiForm2->OK);
    }});
    Press(*wizard.DestinationInstall);
    EXPECT_EQ(answers.Ran(), 1u);
    ASSERT_TRUE(wizard.Panel6->Visible()) << (dialogs.calls.empty() ? "" : dialogs.calls.front().text);
  }

  // What the reader adds: the uninstaller, which it unpacks, records and
  // downloads.
  void AddWhatTheReaderAdds(const fs::path& folder) {
    TZIPPackage uninstaller(true);
    ASSERT_TRUE(uninstaller.OpenQuiet(paths::SystemPath(folder / "system/EXT_UNI01.dat")));
    uninstaller.ExtractAll(paths::SystemPath(folder));
    ::chmod((folder / installnames::UninstallProgram).c_str(), 0755);
    WriteFileBytes(folder / "data/1.WVN", "a saved game");
    WriteFileBytes(folder / "download/part.zvk", "a download");
    WriteFileBytes(folder / "cache/page.txt", "a cached page");
  }

  // Runs the folder's uninstaller as a process, without asking.
  ProgramRun Uninstall(const fs::path& folder) {
    return RunProgram(folder / installnames::UninstallProgram, {"--yes"}, temp.path(), "",
                      {{"HOME", (temp.path() / "home").string()},
                       {"XDG_DATA_HOME", (temp.path() / "share").string()},
                       {"XDG_CONFIG_HOME", (temp.path() / "config").string()},
                       {"XDG_RUNTIME_DIR", (temp.path() / "run").string()},
                       {"GOREADER_REGISTRY", registry.File().string()},
                       {"QT_QPA_PLATFORM", "offscreen"}});
  }

  TempFolder temp;
  ScopedEnv home{"HOME", (temp.path() / "home").string()};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", (temp.path() / "run").string()};
  RegistryStore registry{temp.path() / "registry.ini"};
  ScopedService<RegistryStore> registryGuard{registry};
  FixedShellFolders shellFolders{temp.path() / "home/Desktop", temp.path() / "share/applications"};
  ScopedService<ShellFolders> shellFoldersGuard{shellFolders};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  ScopedTerminateAction end{[] {}};
  TEmbeddedPayload payload{GOREADER_INSTALLER};
  TSetupPictures pictures{SetupArt()};
};

// The person's files in the folder and in the parts that an uninstall
// removes.
constexpr const char* kPersonsFiles[] = {"thesis.txt", "data/notes.cfg", "download/photo.jpg", "system/mine.dat",
                                         "books/mine.zvk"};

TEST_F(UsedFolder, TheUninstallLeavesWhatStoodInTheFolderBeforeTheInstall) {
  const fs::path folder = temp.path() / "Documents";
  for (const char* file : kPersonsFiles)
    temp.write("Documents/" + std::string(file), std::string("the person's ") + file);
  fs::create_directories(folder / "cache");
  const std::map<std::string, std::string> before = Contents(folder);

  InstallAnsweringYes(folder);
  EXPECT_EQ(Contents(folder).at("thesis.txt"), "the person's thesis.txt");
  AddWhatTheReaderAdds(folder);

  const ProgramRun removed = Uninstall(folder);
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(Contents(folder), before);
  EXPECT_TRUE(fs::is_empty(temp.path() / "home/Desktop"));
  EXPECT_FALSE(fs::exists(registry.File()));
}

// The list of what stood in the folder deleted by hand, or damaged: the
// uninstaller cannot tell the person's files in the parts it removes from
// the installation's, so it removes only the installation's own files,
// leaves those parts with all they hold, and names them.
TEST_F(UsedFolder, AnUninstallWithoutTheListOfWhatStoodLosesNothingOfThePersons) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"deleted", [](const fs::path& list) { fs::remove(list); }},
      {"another file's", [](const fs::path& list) { WriteFileBytes(list, "not a list\nsystem/mine.dat"); }},
      {"empty", [](const fs::path& list) { WriteFileBytes(list, ""); }},
      {"cut short in an entry",
       [](const fs::path& list) {
         std::string bytes = ReadFileBytes(list);
         bytes.resize(bytes.find("download/photo.jpg") + 4);
         WriteFileBytes(list, bytes);
       }},
      {"a folder in its place",
       [](const fs::path& list) {
         fs::remove(list);
         fs::create_directory(list);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = temp.path() / "Documents";
    for (const char* file : kPersonsFiles)
      temp.write("Documents/" + std::string(file), std::string("the person's ") + file);
    InstallAnsweringYes(folder);
    AddWhatTheReaderAdds(folder);
    c.damage(folder / installnames::KeptListFile);

    const ProgramRun removed = Uninstall(folder);
    EXPECT_EQ(removed.status, 0) << removed.err;
    for (const char* file : kPersonsFiles) {
      const bool kept = fs::exists(folder / file);
      EXPECT_TRUE(kept) << file << " was removed";
      if (kept) {
        EXPECT_EQ(ReadFileBytes(folder / file), std::string("the person's ") + file) << file;
      }
    }
    for (std::string_view item :
         {installnames::ReaderProgram, installnames::UninstallProgram, installnames::DownloadCentreProgram,
          std::string_view("system/MAIN"), std::string_view("system/help.zvk"), std::string_view("books/gobook.zvk")})
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder / item))) << item;
    EXPECT_NE(removed.err.find("\ndata cache system download\n"), std::string::npos) << removed.err;
    EXPECT_TRUE(fs::is_empty(temp.path() / "home/Desktop"));
    EXPECT_FALSE(fs::exists(registry.File()));
    fs::remove_all(folder);
  }
}

// A file or link of the person's where the installation writes one, or
// where it needs a folder, would be lost to the install (the uninstall
// would then keep the installation's file in its place): the wizard
// refuses such a folder, names what stands in the way, asks nothing and
// changes nothing.
TEST_F(UsedFolder, AFolderWhoseFilesTheInstallWouldReplaceIsRefused) {
  ASSERT_TRUE(payload.Ready());
  const struct {
    const char* entry;
    bool link;  // a link to a folder of the person's elsewhere, else a file
  } cases[] = {
      {"update.exe", false}, {"books/gobook.zvk", false}, {"System/Help.zvk", false}, {"cache", false},
      {"books", true},       {"uninstall.exe", false},
  };
  temp.write("elsewhere/mine.zvk", "the person's book");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    if (c.link) {
      fs::create_directories(temp.path() / "in-use");
      fs::create_directory_symlink(temp.path() / "elsewhere", temp.path() / "in-use" / c.entry);
    } else {
      temp.write("in-use/" + std::string(c.entry), "the person's own");
    }
    temp.write("in-use/thesis.txt", "the person's thesis");
    const std::map<std::string, std::string> before = Contents(temp.path() / "in-use");
    std::string tip;
    {
      const std::unique_ptr<installer::TForm1> wizard = WizardAtTheDestination(temp.path() / "in-use");
      // A question is answered yes, as by a person who wants the install.
      ModalAnswers answers({[&] {
        if (wizard->TishiForm2->Visible()) {
          tip = "asked";
          Press(*wizard->TishiForm2->OK);
        } else {
          tip = wizard->TishiForm1->Tip();
          Press(*wizard->TishiForm1->OK);
        }
      }});
      Press(*wizard->DestinationInstall);
      EXPECT_FALSE(wizard->Panel6->Visible());
    }
    EXPECT_TRUE(Contents(temp.path() / "in-use") == before) << "the install changed the folder";
    EXPECT_EQ(tip, std::string(setuptexts::FolderHoldsOurNames) + "\n" + c.entry) << gbk::toUtf8(tip);
    fs::remove_all(temp.path() / "in-use");
  }
}
