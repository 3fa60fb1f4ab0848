/*
 * Maps between Qt key numbers and the library's virtual key codes. Letters and digits share their
 * numbers, and F1–F12 map by their offset from F1. Other keys are looked up in one shared table,
 * and a key found nowhere gives 0 or Qt::Key_unknown.
 */
#include "platform/qt/controls/keys.h"

#include <Qt>
#include <array>
#include <utility>

#include "platform/controls/keycodes.h"

namespace {

// Return and Enter both map to VK_RETURN, and Tab and Backtab both to VK_TAB. The reverse lookup
// takes the first match, so VK_RETURN gives Key_Return and VK_TAB gives Key_Tab.
constexpr std::array<std::pair<int, std::uint16_t>, 22> kNamed{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},   {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Backtab, VK_TAB},
}};

}  // namespace

std::uint16_t VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<std::uint16_t>(qtKey);  // Qt numbers them by their ASCII codes, as the system does
  // F5 is Key_F1 + 4, so it maps to VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<std::uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  for (auto [qt, vk] : kNamed)
    if (qt == qtKey) return vk;
  return 0;
}

int QtKeyOf(std::uint16_t virtualKey) {
  // Only upper-case letters are accepted. 'a' (97) is not in the table either, so it gives
  // Qt::Key_unknown.
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) return virtualKey;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return Qt::Key_F1 + (virtualKey - VK_F1);
  for (auto [qt, vk] : kNamed)
    if (vk == virtualKey) return qt;
  return Qt::Key_unknown;
}
