#include "shell/readerprogram.h"

#include <string>
#include <vector>

#include "base/installnames.h"
#include "base/paths.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "shell/readertexts.h"

std::unique_ptr<ReaderInstance> LockReaderInstance() {
  InstanceLock user(installnames::ReaderLock);
  if (user.Owned()) {
    // Held by an uninstaller of the folder while it removes it.
    InstanceLock folder = InstanceLock::ForFolder(installnames::ReaderLock, paths::ExeDir());
    if (folder.Owned()) return std::unique_ptr<ReaderInstance>(new ReaderInstance{std::move(user), std::move(folder)});
  }
  Current<DialogService>().ShowMessage(readertexts::AlreadyRunning);
  return nullptr;
}

int RunReader(int argc, char** argv) {
  ScopedErrorMode errorMode;
  TApplication app(argc, argv);
  ScopedService<DialogService> dialogs(QtDialogs());
  SetProgramName(std::string(readertexts::ApplicationName));
  SetApplicationTitle(std::string(installnames::ReaderLock));
  std::unique_ptr<ReaderInstance> lock;
  try {
    lock = LockReaderInstance();
  } catch (const std::exception& error) {
    Current<DialogService>().ShowMessage(error.what());
  }
  if (!lock) return 0;

  SetApplicationTitle(std::string(readertexts::ApplicationName));
  ReaderServices services;

  // Asked to end from outside, the reader closes as its close button does,
  // even when a page has asked to keep the window open: the desktop's end
  // of a session is not a page's to refuse. The request is taken before the
  // main window is made: its start-up unpacks programs, which an end in the
  // middle would leave half written.
  TForm1* mainForm = nullptr;
  bool endRequested = false;
  OnEndRequest([&] {
    if (mainForm) {
      mainForm->CloseAllowed = true;
      mainForm->Close();
    } else {
      endRequested = true;
    }
  });
  TForm1 form(std::vector<std::string>(argv + 1, argv + argc));
  if (form.AbortStart || endRequested) return 0;
  mainForm = &form;
  form.Show();
  form.FormShow();
  return app.Run();
}
