#include "shell/readerprogram.h"

#include <string>
#include <vector>

#include "base/installnames.h"
#include "pageobjects/board/storerecorddialogs.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/shelf/shelfservice.h"
#include "platform/application.h"
#include "platform/audiodevice.h"
#include "platform/devicewavechannel.h"
#include "platform/dialogs.h"
#include "platform/errormode.h"
#include "platform/printer.h"
#include "shell/builtparts.h"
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
  // What the pages' objects use: the real boards, shapes and grids, the
  // shelf file, the record store's save and open dialogs, the system's
  // printers and the sound card (nothing plays where there is none).
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makersGuard(makers);
  ShelfFileShelves shelves;
  ScopedService<BookShelves> shelvesGuard(shelves);
  StoreRecordDialogs recordDialogs;
  ScopedService<RecordDialogs> recordDialogsGuard(recordDialogs);
  ScopedService<PrintTarget> printerGuard(QtPrinter());
  AudioDevice* soundCard = MachineAudioDevice();
  ScopedService<AudioDevice> audioGuard(soundCard ? *soundCard : AudioDevice::Fallback());
  DeviceWaveChannel waveChannel;
  ScopedService<WaveChannel> waveGuard(waveChannel);
  BuiltReaderParts parts;
  ScopedService<ReaderParts> partsGuard(parts);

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
