#include "shell/readerprogram.h"

#include <string>
#include <vector>

#include "base/installnames.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "shell/form1.h"
#include "shell/readerservices.h"
#include "shell/readertexts.h"

std::unique_ptr<InstanceLock> LockReaderInstance() {
  auto lock = std::make_unique<InstanceLock>(installnames::ReaderLock);
  if (lock->Owned()) return lock;
  Current<DialogService>().ShowMessage(readertexts::AlreadyRunning);
  return nullptr;
}

int RunReader(int argc, char** argv) {
  ScopedErrorMode errorMode;
  TApplication app(argc, argv);
  ScopedService<DialogService> dialogs(QtDialogs());
  SetProgramName(std::string(readertexts::ApplicationName));
  SetApplicationTitle(std::string(installnames::ReaderLock));
  std::unique_ptr<InstanceLock> lock;
  try {
    lock = LockReaderInstance();
  } catch (const std::exception& error) {
    Current<DialogService>().ShowMessage(error.what());
  }
  if (!lock) return 0;

  SetApplicationTitle(std::string(readertexts::ApplicationName));
  ReaderServices services;

  // Asked to end from outside, the reader closes as its close button does.
  // The request is taken before the main window is made: its start-up
  // unpacks programs, which an end in the middle would leave half written.
  TForm1* mainForm = nullptr;
  bool endRequested = false;
  OnEndRequest([&] {
    if (mainForm) mainForm->Close();
    else endRequested = true;
  });
  TForm1 form(std::vector<std::string>(argv + 1, argv + argc));
  if (form.AbortStart || endRequested) return 0;
  mainForm = &form;
  form.Show();
  form.FormShow();
  return app.Run();
}
