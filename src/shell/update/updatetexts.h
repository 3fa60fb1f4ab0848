#pragma once
// The texts of the reader's update dialog and of the hand-over to a new
// reader (GBK), with their Chinese in the comment above.
#include <string_view>

namespace updatetexts {

// "LumekaReader-自动升级": the update dialog's caption.
inline constexpr std::string_view UpdateCaption = "LumekaReader-\xD7\xD4\xB6\xAF\xC9\xFD\xBC\xB6";
// "文 件 数：", "当前文件：", "总的进度：": the update dialog's labels.
inline constexpr std::string_view UpdateFileCount = "\xCE\xC4 \xBC\xFE \xCA\xFD\xA3\xBA";
inline constexpr std::string_view UpdateCurrentFile = "\xB5\xB1\xC7\xB0\xCE\xC4\xBC\xFE\xA3\xBA";
inline constexpr std::string_view UpdateTotal = "\xD7\xDC\xB5\xC4\xBD\xF8\xB6\xC8\xA3\xBA";
// "无法连接到目标服务器，请检查您的网络连接和网络设置！": an update download failed.
inline constexpr std::string_view UpdateNoConnection =
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB5\xBD\xC4\xBF\xB1\xEA\xB7\xFE\xCE\xF1\xC6\xF7\xA3\xAC\xC7\xEB"
    "\xBC\xEC\xB2\xE9\xC4\xFA\xB5\xC4\xCD\xF8\xC2\xE7\xC1\xAC\xBD\xD3\xBA\xCD\xCD\xF8\xC2\xE7\xC9\xE8"
    "\xD6\xC3\xA3\xA1";
// "未找到指定的升级程序，升级被中止，请重新下载安装文件进行安装": a new reader
// was fetched but the update program is missing.
inline constexpr std::string_view UpdateProgramMissing =
    "\xCE\xB4\xD5\xD2\xB5\xBD\xD6\xB8\xB6\xA8\xB5\xC4\xC9\xFD\xBC\xB6\xB3\xCC\xD0\xF2\xA3\xAC\xC9\xFD"
    "\xBC\xB6\xB1\xBB\xD6\xD0\xD6\xB9\xA3\xAC\xC7\xEB\xD6\xD8\xD0\xC2\xCF\xC2\xD4\xD8\xB0\xB2\xD7\xB0"
    "\xCE\xC4\xBC\xFE\xBD\xF8\xD0\xD0\xB0\xB2\xD7\xB0";
// "目标窗口没找到！": the window to send to has gone.
inline constexpr std::string_view TargetWindowMissing =
    "\xC4\xBF\xB1\xEA\xB4\xB0\xBF\xDA\xC3\xBB\xD5\xD2\xB5\xBD\xA3\xA1";

}  // namespace updatetexts
