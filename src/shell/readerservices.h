#pragma once
// The services through which the reader's pages and windows reach the rest
// of the system, installed for the lifetime of this object: the real page
// objects (boards, shapes, grids), the pages' scenes, the shelf file, the record store's save
// and open dialogs, the system's printers, the sound card, looked for when a
// sound first needs it (where there is none, the user is told so once), the
// shares that the page work of every window takes together (the steps of
// recurring work each second, the bytes written each minute). The reader's own windows need no service: they
// are what ReaderParts gives unless a test installs others. The reader program
// makes one before its main window; end-to-end tests make one the same way
// and may install their own printer or dialogs over it.
#include "base/limits/workaccount.h"
#include "base/service.h"
#include "pageobjects/board/storerecorddialogs.h"
#include "pageobjects/pageobjectmakers.h"
#include "pageobjects/scene/sceneparts.h"
#include "pageobjects/shelf/shelffileshelves.h"
#include "platform/audiodevice.h"
#include "platform/deferredaudiodevice.h"
#include "platform/devicewavechannel.h"
#include "platform/nullaudiodevice.h"
#include "platform/printer.h"

struct ReaderServices {
  PageObjectMakers Makers;
  ScopedService<PageObjectMaker> MakersGuard{Makers};
  ScenePageParts SceneParts;
  ScopedService<ViewerParts> ScenePartsGuard{SceneParts};
  ShelfFileShelves Shelves;
  ScopedService<BookShelves> ShelvesGuard{Shelves};
  StoreRecordDialogs Dialogs;
  ScopedService<RecordDialogs> DialogsGuard{Dialogs};
  ScopedService<PrintTarget> PrinterGuard{QtPrinter()};
  // Stands in for the sound card of a machine without one.
  NullAudioDevice MissingCard{true};
  // The sound card is looked for when a sound first needs it.
  DeferredAudioDevice SoundCard{MachineAudioDevice, MissingCard};
  ScopedService<AudioDevice> AudioGuard{SoundCard};
  DeviceWaveChannel WaveChannel;
  ScopedService<::WaveChannel> WaveGuard{WaveChannel};
  // The shares that the page work of every page takes together.
  limits::ReaderShares Shares;
  ScopedService<limits::ReaderShares> SharesGuard{Shares};
};
