// Version checks, the update verification and the update dialog against a
// loopback server that serves signed items.
#include <functional>
#include <map>

#include "base/installnames.h"
#include "base/paths.h"
#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/missingmodules.h"
#include "shell/reader_harness.h"
#include "shell/readertexts.h"
#include "shell/readerupdate.h"
#include "shell/update/formupdate.h"
#include "shell/update/updatetexts.h"
#include "shell/update/updateverifier.h"
#include "shell/update/versioncheck.h"
#include "support/file_server.h"
#include "support/signing_key.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// Calls settings::Reset when destroyed, so the public key and host map a test sets do not reach
// later tests.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

// Builds the package at `scratch`, keeps its bytes and deletes the file, so the same scratch path
// can serve a second package, as the shortcut test does, and nothing extra stays in the install.
std::string PackageBytes(const fs::path& scratch, const std::vector<std::pair<std::string, std::string>>& members) {
  WriteBook(scratch, members);
  std::string bytes = ReadFileBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

class UpdateTest : public ::testing::Test {
protected:
  // The release key's hex becomes update.public_key, so items signed with `key` pass and any other
  // signer fails. up.test:80 is answered by the loopback server from `files`.
  UpdateTest() {
    settings::Set("update.public_key", key.PublicHex());
    server.ServeAs("up.test:80");
    ServeFiles(server, files, [this](const std::string& request) {
      // Records the dialog's file count caption at every GET, so tests see which item was current
      // when each request, item or signature, went out. Other requests are not recorded.
      if (request.starts_with("GET ")) counts.push_back(dialog.lblFileCount.Caption());
    });
  }
  // Serves `bytes` at `path` with its signature by `signer` at path + ".sig".
  void Serve(const std::string& path, const std::string& bytes, const SigningKey& signer) {
    files[path] = bytes;
    files[path + ".sig"] = signer.Sign(bytes);
  }
  // Fills the update list, shows the form and pumps events until Done(). A false result means the
  // 20000 limit ran out, and the tests assert on it so a stalled download fails instead of
  // hanging.
  bool RunDialog(const std::string& list) {
    dialog.UpdateList = list;
    dialog.FormShow();
    return SpinUntil([&] { return dialog.Done(); }, 20000);
  }
  fs::path System(const std::string& name) const { return install.path() / "system" / name; }

  // Declared first so it is destroyed last, after the dialog, server and services that might still
  // read settings.
  SettingsGuard restore;
  TempInstall install;
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  int terminated = 0;
  // Ending the application only increments `terminated`, so a test can check that it was ended
  // exactly once or not at all.
  ScopedTerminateAction terminate{[this] { ++terminated; }};
  SigningKey key;
  LoopbackServer server;
  std::map<std::string, std::string> files;
  std::vector<std::string> counts;  // the dialog's file count at each GET
  TFormUpdate dialog{paths::AppDir()};
};

}  // namespace

// Entries are name(source)*version separated by semicolons after VERSION, and the result lists
// name(source) of each entry found older. Listed here: main at 77.5, and X.dat, which is not
// installed, even at version 0. Not listed: MAIN at 77, Y.dat with the version abc, and the bare
// Z.
TEST(VersionCheck, ListsWhatIsOlderThanDemanded) {
  TempInstall install;
  WriteBook(install.path() / "system" / "Y.dat", {{"a", "b"}});
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION MAIN(h/p)*77;main(h/q)*77.5;X.dat(h/r)*0;Y.dat(h/s)*abc;Z"),
            "main(h/q);X.dat(h/r);");
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION Y.dat(h/s)*3.5;Y.dat(h/t)*3;"),
            "Y.dat(h/s);");  // stored as version 3
  // MAIN demanded at version 1 is not older, so the result is the empty string.
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION MAIN(h/p)*1;"), "");
  // Only packages of system\ are looked at: other names are neither opened
  // (a pipe would hang the reader) nor listed.
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION ..\\system\\Y.dat(h/s)*9;/dev/null(h/t)*9;..(h/u)*9;"), "");
}

// The table checks VerifyUpdateFile with an explicit signature under each key setting. The later
// part checks CheckUpdateSignature, which takes the signature from the .sig file beside the
// program.
TEST_F(UpdateTest, VerificationNeedsTheReleaseKeysSignatureOfTheWholeFile) {
  const fs::path file = install.write("system/update.exe", "program bytes");
  const std::string good = key.Sign("program bytes");
  SigningKey other;
  struct Case {
    const char* what;
    std::string signature;
    std::string keyHex;
    bool passes;
  } cases[] = {
      {"release key", good, key.PublicHex(), true},
      {"another key's signature", other.Sign("program bytes"), key.PublicHex(), false},
      {"signature of other bytes", key.Sign("program byteS"), key.PublicHex(), false},
      {"cut signature", good.substr(0, 63), key.PublicHex(), false},
      {"no key", good, "", false},
      {"key not hexadecimal", good, std::string(64, 'g'), false},
  };
  for (const Case& c : cases) {
    settings::Set("update.public_key", c.keyHex);
    EXPECT_EQ(VerifyUpdateFile(file, c.signature), c.passes) << c.what;
  }
  // The last case left a non-hexadecimal key in place, so the release key is put back before the
  // .sig checks.
  settings::Set("update.public_key", key.PublicHex());
  // No update.exe.sig exists yet, which is reported as Missing rather than Wrong.
  EXPECT_EQ(CheckUpdateSignature(file), UpdateSignature::Missing);
  // A signature of the same bytes by the wrong key gives Wrong. The release key's signature then
  // gives Good.
  install.write("system/update.exe.sig", other.Sign("program bytes"));
  EXPECT_EQ(CheckUpdateSignature(file), UpdateSignature::Wrong);
  install.write("system/update.exe.sig", good);
  EXPECT_EQ(CheckUpdateSignature(file), UpdateSignature::Good);
  // Without the module that checks signatures nothing passes.
  MissingModules missing({installnames::SignatureModule});
  ScopedService<PluginModules> scoped(missing);
  // The .sig file still holds the good signature here, so Wrong comes only from the module being
  // absent while `scoped` lives.
  EXPECT_EQ(CheckUpdateSignature(file), UpdateSignature::Wrong);
}

TEST_F(UpdateTest, SignedItemsAreFetchedOneAfterAnotherStoredAndInstalled) {
  const std::string pac = PackageBytes(install.path() / "scratch.dat", {{"libnew.txt", "library"}});
  Serve("/u/EXT_PAC02.dat", pac, key);
  Serve("/u/MAIN", "new reader", key);
  ASSERT_TRUE(RunDialog("EXT_PAC02.dat(up.test/u/EXT_PAC02.dat);MAIN(up.test/u/MAIN);"));
  // Two GETs per item give four entries. The caption shows the item's place in the list, 1/2 and
  // then 2/2, for both the item and its signature.
  EXPECT_EQ(counts, (std::vector<std::string>{"1/2", "1/2", "2/2", "2/2"}));  // each item, then its signature
  EXPECT_EQ(ReadFileBytes(System("EXT_PAC02.dat")), pac);
  EXPECT_EQ(ReadFileBytes(System("libnew.txt")), "library");
  EXPECT_EQ(ReadFileBytes(System("MAIN")), "new reader");
  EXPECT_TRUE(dialog.MainFetched);
  // A new reader without the update program cannot be put in place.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(updatetexts::UpdateProgramMissing)});
  // A missing update program shows the box but does not end the application.
  EXPECT_EQ(terminated, 0);
  // Nothing ending in .update may stay in cache after the run. The loop passes at once if the
  // folder is empty.
  for (const auto& entry : fs::directory_iterator(install.path() / "cache"))
    EXPECT_FALSE(entry.path().string().ends_with(".update")) << entry.path();
}

// OnProgramUnpacked gets the full path of each program a package unpacks, in list order.
// OnFirstUninstaller gets the folder only when the uninstaller is new there.
TEST_F(UpdateTest, ProgramsItUnpacksGoToItsOwnerAndAFirstUninstallerGetsShortcuts) {
  std::vector<std::string> programs, shortcutFolders;
  dialog.OnProgramUnpacked = [&](const std::string& path) { programs.push_back(path); };
  dialog.OnFirstUninstaller = [&](const std::string& folder) { shortcutFolders.push_back(folder); };
  const std::string updater(installnames::UpdateProgram), uninstaller(installnames::UninstallProgram);
  Serve("/u/EXT_UPD01.dat", PackageBytes(install.path() / "scratch.dat", {{updater, "updater"}}), key);
  Serve("/u/EXT_UNI01.dat", PackageBytes(install.path() / "scratch.dat", {{uninstaller, "uninstaller"}}), key);
  const std::string list = "EXT_UPD01.dat(up.test/u/EXT_UPD01.dat);EXT_UNI01.dat(up.test/u/EXT_UNI01.dat);";
  ASSERT_TRUE(RunDialog(list));
  const std::string folder = paths::AppDir();
  EXPECT_EQ(programs, (std::vector<std::string>{folder + updater, folder + uninstaller}));
  EXPECT_EQ(shortcutFolders, std::vector<std::string>{folder});

  // An uninstaller that was already there gets no shortcuts again.
  programs.clear();
  ASSERT_TRUE(RunDialog("EXT_UNI01.dat(up.test/u/EXT_UNI01.dat);"));
  EXPECT_EQ(programs, std::vector<std::string>{folder + uninstaller});
  EXPECT_EQ(shortcutFolders.size(), 1u);
}

// Five items, each refused for its own reason: MAIN signed by another key, X.dat with no signature
// served, ..\evil naming the parent folder, EXT_UPD01.dat whose bytes differ from what was signed,
// and nopath with a host but no path.
TEST_F(UpdateTest, ItemsThatFailTheCheckOrNameAnotherFolderAreNotStored) {
  SigningKey other;
  Serve("/u/MAIN", "forged reader", other);
  files["/u/X.dat"] = "unsigned";
  Serve("/u/evil", "escaping", key);
  Serve("/u/EXT_UPD01.dat", "tampered", key);
  // Overwrites the bytes after Serve, so the stored signature is of "tampered" while "tampered!"
  // is served.
  files["/u/EXT_UPD01.dat"] = "tampered!";
  ASSERT_TRUE(
      RunDialog("MAIN(up.test/u/MAIN);X.dat(up.test/u/X.dat);..\\evil(up.test/u/evil);"
                "EXT_UPD01.dat(up.test/u/EXT_UPD01.dat);nopath(up.test);"));
  EXPECT_FALSE(dialog.MainFetched);
  for (const char* name : {"MAIN", "X.dat", "EXT_UPD01.dat"}) EXPECT_FALSE(fs::exists(System(name))) << name;
  EXPECT_FALSE(fs::exists(install.path() / "evil"));
  // Items 3 and 5 are refused before any request, so no 3/5 or 5/5 appears. Each of the other
  // three has its item and its signature requested.
  EXPECT_EQ(counts, (std::vector<std::string>{"1/5", "1/5", "2/5", "2/5", "4/5", "4/5"}));
  // Refused items raise no message box and do not end the application.
  EXPECT_TRUE(dialogs.boxTexts().empty());
  EXPECT_EQ(terminated, 0);
}

// A server created and destroyed at once leaves a port with nothing listening, and the host map
// then points up.test:80 at it.
TEST_F(UpdateTest, ALostConnectionEndsTheApplication) {
  int deadPort = 0;
  {
    LoopbackServer closed;
    deadPort = closed.Port();
  }
  settings::Set("socket.hostmap", "up.test:80=" + IntToStr(deadPort));
  ASSERT_TRUE(RunDialog("MAIN(up.test/u/MAIN);"));
  // The failure shows UpdateNoConnection and ends the application once, and MAIN is not marked as
  // fetched.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(updatetexts::UpdateNoConnection)});
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(dialog.MainFetched);
}

namespace {

// The main window with its real viewer and update part: a page's update
// request is fetched from a loopback server and handed to the main window.
class PageUpdateTest : public ReaderTest {
protected:
  // Replaces only the self-update part with the real ReaderUpdate, so the page's UPDATE call
  // reaches the real download, check and launch path while the rest comes from RecordingParts.
  class UpdatingParts : public RecordingParts {
  public:
    std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1& o) override { return std::make_unique<ReaderUpdate>(o); }
  };

  // Same key and server set-up as UpdateTest, without the request hook.
  PageUpdateTest() {
    settings::Set("update.public_key", key.PublicHex());
    server.ServeAs("up.test:80");
    ServeFiles(server, files);
  }
  // Runs the reader's timers and the event loop until `done`.
  bool RunUntil(const std::function<bool()>& done) {
    return SpinUntil(
        [&] {
          // Each spin moves the fake clock on by 100, so the reader's timers fire while the
          // loopback server answers.
          clock.Advance(100);
          return done();
        },
        20000);
  }

  SettingsGuard restore;
  UpdatingParts updating;
  ScopedService<ReaderParts> updatingGuard{updating};
  SigningKey key;
  LoopbackServer server;
  std::map<std::string, std::string> files;
};

}  // namespace

TEST_F(PageUpdateTest, APagesUpdateStartsOnlyWithTheReleaseSignatureAndThenTheReaderCloses) {
  // Quoted script texts arrive in capitals; the reader adds the
  // signature's ending.
  const std::string page = ":<SCRIPT>procedure Go; begin UPDATE(\"up.test/u/update.exe\"); end;</SCRIPT>page";
  const std::string program = "the new update program";
  const fs::path installed = install.path() / "system" / "update.exe";
  auto reader = MakeReader();
  reader->FormShow();
  // Lets the reader's timers run after FormShow. The viewer must exist before a page can be loaded
  // into it.
  clock.Advance(600);
  ASSERT_NE(reader->MainViewer, nullptr);
  SigningKey forger;
  // The forger goes first. Its pass must leave no installed file, no cached copy and no launch,
  // and the release pass after it must still succeed.
  for (const SigningKey* signer : {&forger, &key}) {
    files["/U/UPDATE.EXE"] = program;
    files["/U/UPDATE.EXE.sig"] = signer->Sign(program);
    // Clearing the recorded calls makes the wait below depend on this pass only.
    dialogs.calls.clear();
    reader->MainViewer->StartLoad(page);
    reader->MainViewer->RunScriptCall("Go");
    // Waits until either a program is launched or a box is shown, whichever the signature leads
    // to.
    ASSERT_TRUE(RunUntil([&] { return !launcher.starts.empty() || !dialogs.calls.empty(); }));
    if (signer == &forger) {
      EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::UpdateSignatureWrong)});
      EXPECT_TRUE(launcher.starts.empty());
      EXPECT_EQ(terminated, 0);
      EXPECT_FALSE(fs::exists(installed));
      EXPECT_FALSE(fs::exists(install.path() / "cache" / "update.exe"));
      continue;
    }
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].Program, installed);
    EXPECT_EQ(ReadFileBytes(installed), program);
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_EQ(terminated, 1);
  }
}
