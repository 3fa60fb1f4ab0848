#include "shell/readerprogram.h"

#include <string>
#include <vector>

#include "base/installnames.h"
#include "pageobjects/board/storerecorddialogs.h"
#include "pageobjects/shelf/shelfservice.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "shell/form1.h"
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
  SetApplicationTitle(std::string(installnames::ReaderLock));
  std::unique_ptr<InstanceLock> lock;
  try {
    lock = LockReaderInstance();
  } catch (const std::exception& error) {
    Current<DialogService>().ShowMessage(error.what());
  }
  if (!lock) return 0;

  SetApplicationTitle(std::string(readertexts::ApplicationName));
  ShelfFileShelves shelves;
  ScopedService<BookShelves> shelvesGuard(shelves);
  TForm1 form(std::vector<std::string>(argv + 1, argv + argc));
  if (form.AbortStart) return 0;
  // The record store's save and open dialogs of the page boards.
  StoreRecordDialogs recordDialogs;
  ScopedService<RecordDialogs> recordDialogsGuard(recordDialogs);
  form.Show();
  form.FormShow();
  // Asked to end from outside, the reader closes as its close button does.
  OnEndRequest([&form] { form.Close(); });
  return app.Run();
}
