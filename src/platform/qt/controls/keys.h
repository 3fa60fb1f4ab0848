#pragma once
// Qt's key numbers and the class library's virtual key codes.
#include <cstdint>

// 0 for keys that have no virtual key code here.
std::uint16_t VirtualKeyOf(int qtKey);
// Qt::Key_unknown for codes that Qt has no key for.
int QtKeyOf(std::uint16_t virtualKey);
