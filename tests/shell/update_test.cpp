// Version checks, the update verification and the update dialog against a
// loopback server that serves signed items.
#include <openssl/evp.h>

#include <map>

#include "base/settings.h"
#include "base/sysutils.h"
#include "platform/fakes/fake_dialogs.h"
#include "reader_harness.h"
#include "shell/readertexts.h"
#include "shell/update/tformupdate.h"
#include "shell/update/updateverifier.h"
#include "shell/update/versioncheck.h"
#include "support/loopback_server.h"

namespace fs = std::filesystem;

namespace {

// Puts the settings back through settings::Reset when the fixture member is destroyed.
struct SettingsGuard {
  ~SettingsGuard() { settings::Reset(); }
};

// A throwaway Ed25519 key pair.
class SigningKey {
public:
  // Generates a new Ed25519 key pair for each object, so `key`, `other` and `forger` are distinct
  // keys.
  SigningKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &key_);
    EVP_PKEY_CTX_free(context);
  }
  ~SigningKey() { EVP_PKEY_free(key_); }

  // Reads the 32-byte raw public key and writes each byte as two hex digits, giving 64 characters.
  // The non-hexadecimal case imitates that length with 64 'g's.
  std::string PublicHex() const {
    unsigned char raw[32];
    std::size_t size = sizeof raw;
    EVP_PKEY_get_raw_public_key(key_, raw, &size);
    std::string hex;
    for (unsigned char b : raw) hex += IntToHex(b, 2);
    return hex;
  }
  // Ed25519 signs in one pass with no separate digest, hence the null digest type and the single
  // EVP_DigestSign call. The result is 64 raw bytes, which may include zero bytes.
  std::string Sign(const std::string& bytes) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
    std::string signature(64, '\0');
    std::size_t size = signature.size();
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EVP_MD_CTX_free(context);
    return signature;
  }

private:
  EVP_PKEY* key_ = nullptr;
};

// Writes the members into a package at `scratch`, keeps its bytes and deletes the file before
// returning.
std::string PackageBytes(const fs::path& scratch, const std::vector<std::pair<std::string, std::string>>& members) {
  WritePackage(scratch, members);
  std::string bytes = ReadFileBytes(scratch);
  fs::remove(scratch);
  return bytes;
}

class UpdateTest : public ::testing::Test {
protected:
  // Sets the release key and routes up.test:80 to this server's port through socket.hostmap. The
  // connection test later overrides that route.
  UpdateTest() {
    settings::Set("update.public_key", key.PublicHex());
    settings::Set("socket.hostmap", "up.test:80=" + IntToStr(server.Port()));
    // Each path answers its bytes; any other answers 404.
    server.OnData = [this](int c, const std::string& got) {
      // Ignores data until the request header is complete, marked by the blank line that ends it.
      if (!got.ends_with("\r\n\r\n")) return;
      // The path is the text between the first and second space. For "GET /u/MAIN HTTP/1.0", start
      // is 4 and the path is /u/MAIN.
      const std::size_t start = got.find(' ') + 1;
      const std::string path = got.substr(start, got.find(' ', start) - start);
      // Only GETs are counted. HEAD requests are answered but leave `counts` unchanged.
      if (got.starts_with("GET ")) counts.push_back(dialog.lblFileCount.Caption());
      auto it = files.find(path);
      // A known path answers 200 with its length. Any other answers 404 with length 0, so a .sig
      // that was never served is seen as absent.
      const std::string head =
          it == files.end()
              ? "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
              : "HTTP/1.0 200 OK\r\nContent-Length: " + IntToStr(static_cast<std::int64_t>(it->second.size())) +
                    "\r\n\r\n";
      // HEAD and 404 answers carry only the header, and a GET of a known path also carries the
      // bytes. Each connection is closed after one answer.
      server.Send(c, got.starts_with("HEAD ") || it == files.end() ? head : head + it->second);
      server.Close(c);
    };
  }
  // Serves `bytes` at `path` with its signature by `signer` at path + ".sig".
  void Serve(const std::string& path, const std::string& bytes, const SigningKey& signer) {
    files[path] = bytes;
    files[path + ".sig"] = signer.Sign(bytes);
  }
  // Fills the update list, shows the dialog and spins the event loop until the dialog reports Done
  // or the 20000 limit passes.
  bool RunDialog(const std::string& list) {
    dialog.UpdateList = list;
    dialog.FormShow();
    return SpinUntil([&] { return dialog.Done(); }, 20000);
  }
  fs::path System(const std::string& name) const { return install.path() / "system" / name; }

  SettingsGuard restore;
  TempInstall install;
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogsGuard{dialogs};
  RecordingLauncher launcher;
  ScopedService<Launcher> launcherGuard{launcher};
  int terminated = 0;
  ScopedTerminateAction terminate{[this] { ++terminated; }};
  SigningKey key;
  LoopbackServer server;
  std::map<std::string, std::string> files;
  std::vector<std::string> counts;  // the dialog's file count at each GET
  TFormUpdate dialog{paths::AppDir()};
};

}  // namespace

// Listed: main at 77.5, and X.dat, which is not installed, even at version 0. Not listed: MAIN at
// 77, Y.dat with the version abc, and Z with no source in parentheses.
TEST(VersionCheck, ListsWhatIsOlderThanDemanded) {
  TempInstall install;
  WritePackage(install.path() / "system" / "Y.dat", {{"a", "b"}});
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION MAIN(h/p)*77;main(h/q)*77.5;X.dat(h/r)*0;Y.dat(h/s)*abc;Z"),
            "main(h/q);X.dat(h/r);");
  // 3.5 is above the stored 3 and is listed. 3 equals it and is not.
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION Y.dat(h/s)*3.5;Y.dat(h/t)*3;"),
            "Y.dat(h/s);");  // stored as version 3
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION MAIN(h/p)*1;"), "");
  // Only packages of system\ are looked at: other names are neither opened
  // (a pipe would hang the reader) nor listed.
  EXPECT_EQ(CheckVersions(paths::AppDir(), "VERSION ..\\system\\Y.dat(h/s)*9;/dev/null(h/t)*9;..(h/u)*9;"), "");
}

// The loop checks a given signature under each key setting. The last steps check the one-argument
// form, which needs a .sig file next to the program.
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
  // Restores the release key, which the last case replaced with 64 'g's.
  settings::Set("update.public_key", key.PublicHex());
  EXPECT_FALSE(VerifyUpdateFile(file));  // no signature beside it
  install.write("system/update.exe.sig", good);
  EXPECT_TRUE(VerifyUpdateFile(file));
}

// A package and the reader are fetched in list order, each followed by its signature.
TEST_F(UpdateTest, SignedItemsAreFetchedOneAfterAnotherStoredAndInstalled) {
  const std::string pac = PackageBytes(install.path() / "scratch.dat", {{"libnew.txt", "library"}});
  Serve("/u/EXT_PAC02.dat", pac, key);
  Serve("/u/MAIN", "new reader", key);
  ASSERT_TRUE(RunDialog("EXT_PAC02.dat(up.test/u/EXT_PAC02.dat);MAIN(up.test/u/MAIN);"));
  EXPECT_EQ(counts, (std::vector<std::string>{"1/2", "1/2", "2/2", "2/2"}));  // each item, then its signature
  EXPECT_EQ(ReadFileBytes(System("EXT_PAC02.dat")), pac);
  EXPECT_EQ(ReadFileBytes(System("libnew.txt")), "library");
  EXPECT_EQ(ReadFileBytes(System("MAIN")), "new reader");
  EXPECT_TRUE(dialog.MainFetched);
  // A new reader without the update program cannot be put in place.
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::UpdateProgramMissing)});
  EXPECT_EQ(terminated, 0);
  // No .update file may remain in cache after the run.
  for (const auto& entry : fs::directory_iterator(install.path() / "cache"))
    EXPECT_FALSE(entry.path().string().ends_with(".update")) << entry.path();
}

// MAIN has a foreign signature, X.dat has none, ..\evil points outside system\, EXT_UPD01.dat is
// served with other bytes than were signed, and nopath names no path. None of them may be stored.
TEST_F(UpdateTest, ItemsThatFailTheCheckOrNameAnotherFolderAreNotStored) {
  SigningKey other;
  Serve("/u/MAIN", "forged reader", other);
  files["/u/X.dat"] = "unsigned";
  Serve("/u/evil", "escaping", key);
  Serve("/u/EXT_UPD01.dat", "tampered", key);
  files["/u/EXT_UPD01.dat"] = "tampered!";
  ASSERT_TRUE(
      RunDialog("MAIN(up.test/u/MAIN);X.dat(up.test/u/X.dat);..\\evil(up.test/u/evil);"
                "EXT_UPD01.dat(up.test/u/EXT_UPD01.dat);nopath(up.test);"));
  EXPECT_FALSE(dialog.MainFetched);
  for (const char* name : {"MAIN", "X.dat", "EXT_UPD01.dat"}) EXPECT_FALSE(fs::exists(System(name))) << name;
  EXPECT_FALSE(fs::exists(install.path() / "evil"));
  // 3/5 and 5/5 are missing because those items are refused before any request.
  EXPECT_EQ(counts, (std::vector<std::string>{"1/5", "1/5", "2/5", "2/5", "4/5", "4/5"}));
  EXPECT_TRUE(dialogs.boxTexts().empty());
  EXPECT_EQ(terminated, 0);
}

// The dead port comes from a server that is already destroyed, so the connection fails and the
// application is ended once.
TEST_F(UpdateTest, ALostConnectionEndsTheApplication) {
  int deadPort = 0;
  {
    LoopbackServer closed;
    deadPort = closed.Port();
  }
  settings::Set("socket.hostmap", "up.test:80=" + IntToStr(deadPort));
  ASSERT_TRUE(RunDialog("MAIN(up.test/u/MAIN);"));
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{std::string(readertexts::UpdateNoConnection)});
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(dialog.MainFetched);
}
