#include "shell/readerprogram.h"

#include <string>
#include <vector>

#include "base/endrequest.h"
#include "base/gbk.h"
#include "base/installnames.h"
#include "base/paths.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "platform/homefolder.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "shell/readertexts.h"

namespace {

// Exit codes of a reader that could not start.
constexpr int kNoDisplayExit = 1;
constexpr int kUnusableFolderExit = 2;

}  // namespace

std::unique_ptr<ReaderInstance> LockReaderInstance() {
  try {
    InstanceLock user(installnames::ReaderLock);
    if (user.Owned()) {
      // Held by an installer or uninstaller of the folder while it works on it.
      InstanceLock folder = InstanceLock::ForFolder(installnames::ReaderLock, paths::ExeDir());
      if (folder.Owned())
        return std::unique_ptr<ReaderInstance>(new ReaderInstance{std::move(user), std::move(folder)});
    }
    // The folder's setup lock tells an installer or uninstaller at work
    // there apart from a running reader.
    const bool setupAtWork = InstanceLock::HeldInFolder(installnames::SetupLock, paths::ExeDir());
    Current<DialogService>().ShowMessage(setupAtWork ? readertexts::FolderBeingInstalled : readertexts::AlreadyRunning);
  } catch (const std::exception& error) {
    Current<DialogService>().ShowMessage(std::string(readertexts::LockUnusable) + "\n" + gbk::fromUtf8(error.what()));
  }
  return nullptr;
}

int RunReader(int argc, char** argv) {
  ScopedErrorMode errorMode;
  // Its shortcuts and settings live in the home folder, also where HOME
  // is unset.
  SetHomeWhereUnset();
  TApplication app(
      argc, argv, TApplication::Windows,
      {"TelvoReader.exe: the reader needs a graphical display, and none could be opened.", kNoDisplayExit});
  ScopedService<DialogService> dialogs(QtDialogs());
  SetProgramName(std::string(readertexts::ApplicationName));
  SetApplicationTitle(std::string(installnames::ReaderLock));

  // Asked to end from outside, the reader ends at any moment. Once its
  // main window is up it closes as its close button does, even when a page
  // has asked to keep the window open: the desktop's end of a session is
  // not a page's to refuse. Before, a message box that shows closes and no
  // other shows; the main window's making is not cut short, as its start-up
  // unpacks programs, which an end in the middle would leave half written,
  // and the reader ends once it is made.
  TForm1* mainForm = nullptr;
  OnEndRequest([&] {
    if (mainForm) {
      mainForm->CloseAllowed = true;
      mainForm->Close();
    } else {
      TerminateApplication();
    }
  });

  if (!paths::IsSystemNamable(paths::ExeDir())) {
    Current<DialogService>().ShowMessage(readertexts::FolderNameUnusable);
    return kUnusableFolderExit;
  }
  std::unique_ptr<ReaderInstance> lock = LockReaderInstance();
  if (!lock) return 0;

  SetApplicationTitle(std::string(readertexts::ApplicationName));
  ReaderServices services;
  TForm1 form(std::vector<std::string>(argv + 1, argv + argc));
  if (form.AbortStart || EndRequested()) return 0;
  mainForm = &form;
  form.Show();
  form.FormShow();
  return app.Run();
}
