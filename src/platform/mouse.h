#pragma once
// Mouse buttons and the state of the modifier keys and buttons that come
// with pointer events, as the class library numbers them.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
enum : TShiftState {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
