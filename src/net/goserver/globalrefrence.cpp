/*
 * Points the holder at the client and hands it any grids already set.
 */
#include "net/goserver/globalrefrence.h"

#include "net/goserver/treatemessage.h"

void TGlobalRefrence::MakeCurrent(TTreateMessage& Client) {
  CurrentClient = &Client;
  if (PlayerGrid) Client.PlayerGrid = PlayerGrid;
  if (GameGrid) Client.GameGrid = GameGrid;
}
