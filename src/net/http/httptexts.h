#pragma once
// Status texts that both HTTP clients show in the host's status line.

// 正常: the transfer ended normally.
inline constexpr char kStatusNormal[] = "\xD5\xFD\xB3\xA3";
