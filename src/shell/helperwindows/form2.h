#pragma once
// The debug window: pages' debug lines collect in its memo while it shows;
// "clear" empties the memo. Above the other windows.
#include "platform/controls/button.h"
#include "platform/controls/custommemo.h"
#include "platform/controls/form.h"
#include "platform/controls/panel.h"

class TForm2 : public TForm {
public:
  TForm2();

  TCustomMemo Memo1;
  TPanel Panel1;
  TButton Button1;
};
