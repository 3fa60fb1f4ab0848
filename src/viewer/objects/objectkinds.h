#pragma once
// The kinds of the layout's object-creation call: form fields 1 to 10 and
// page objects 101 to 109.
#include <cstdint>

enum : std::uint8_t {
  okFirstField = 1,
  okTextInput = 1,
  okFileInput = 2,
  okSubmitButton = 3,
  okResetButton = 4,
  okTextArea = 5,
  okBoardInput = 6,
  okHiddenInput = 7,
  okRadio = 8,
  okPasswordInput = 9,
  okSelect = 10,
  okLastField = 10,

  okFirstObject = 101,
  okBoard = 101,
  okDefinedItem = 102,
  okSelfControl = 103,
  okGifImage = 104,
  okMemo = 105,
  okEdit = 106,
  okPasswordEdit = 107,
  okShape = 108,
  okGrid = 109,
  okLastObject = 109,
};
