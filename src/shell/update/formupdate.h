#pragma once
// The update dialog: fetches the outdated items one after another with the
// file downloader, each with its signature, stores each verified item in
// the install folder's system\ and installs it by the prefix of its name.
// An item that fails the verification is neither stored nor installed, and
// an item whose name is not a bare file name is skipped. A lost connection
// ends the application.
#include <functional>
#include <string>
#include <vector>

#include "net/http/loadfile.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/progressbarcontrol.h"

class TFormUpdate : public TForm {
public:
  // `ExeDir`: the install folder as system text with its trailing "\".
  explicit TFormUpdate(std::string ExeDir);

  // Fetches the items of UpdateList and closes once they are done; shows
  // the dialog modally while they are fetched.
  void Run();

  // Starts the fetching (the dialog showing); Done once it has finished.
  void FormShow();
  bool Done() const { return done_; }

  // A program it unpacked (system path), to be marked as one so that it
  // starts.
  std::function<void(const std::string& SystemPath)> OnProgramUnpacked;
  // The uninstaller came for the first time into the install folder (system
  // path): the reader's shortcuts are made for it.
  std::function<void(const std::string& Folder)> OnFirstUninstaller;

  std::string UpdateList;
  std::vector<std::string> Items;
  int CurrentItem = 0;
  bool MainFetched = false;

  TLabel Label1, lblFileCount, Label2, lblCurFile, Label3;
  TProgressBarControl PBCurFile, PBTotal;
  TLoadFile Loader;

private:
  void DownloadNext();
  void DownloadStatus(const std::string& Notice);
  void ItemFetched();
  void SignatureFetched();
  void Install(const std::string& Name);
  void CloseCentre(std::string_view Title);
  void Advance();
  void FinishUpdate();
  void Fail();

  std::string exeDir_;
  std::string name_;
  std::string path_;
  bool fetchingSignature_ = false;
  bool done_ = true;
};
