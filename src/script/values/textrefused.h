#pragma once
// The script error of a text that would pass the scripts' text budget
// (TextLease::Resize): a conversion error as every script error is, told
// apart where a host that drops its other failures must still stop the
// script that asked.
#include "base/sysutils.h"

class ETextRefused : public EConvertError {
public:
  using EConvertError::EConvertError;
};
