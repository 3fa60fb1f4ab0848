#pragma once
// The application-wide holder through which every viewer reaches the latest
// game-server client and the player and game grids that pages named. It owns
// none of them; each reference empties when what it names is freed. Viewers
// reach it with Current<TGlobalRefrence>().
#include "base/service.h"
#include "base/weakref.h"
#include "net/goserver/recordgrid.h"

class TTreateMessage;

struct TGlobalRefrence {
  // The program's one holder; tests install their own.
  static TGlobalRefrence& Fallback() {
    static TGlobalRefrence holder;
    return holder;
  }

  // Makes the client the current one; it takes the grids that pages gave
  // the holder before it was made.
  void MakeCurrent(TTreateMessage& Client);

  TWeakRef<TTreateMessage> CurrentClient;
  TWeakRef<TRecordGrid> PlayerGrid;
  TWeakRef<TRecordGrid> GameGrid;
};
