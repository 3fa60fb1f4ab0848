#pragma once
// Texts and names that the installer and the uninstaller share: the
// registry key of the installation, the installer's prompt pictures and
// the messages (GBK).
#include <string_view>

namespace setuptexts {

inline constexpr std::string_view InstallKey = "SOFTWARE\\wvnreg";
// The reader's program file in the install folder.
inline constexpr std::string_view FileNameValue = "filename";
inline constexpr std::string_view GameVersionValue = "gamever";

// The installer's prompt pictures: no root folder, a folder that cannot be
// used, a failure while writing.
inline constexpr std::string_view NoRootPrompt = "panfu";
inline constexpr std::string_view FolderPrompt = "lujin";
inline constexpr std::string_view FailurePrompt = "guanbi";
// Asked before the installer ends on the user's wish.
inline constexpr std::string_view QuitPrompt = "quxiao";
// "墨舟阅读器正在运行，请先关闭它再安装！": a reader started from the
// destination runs.
inline constexpr std::string_view CloseReaderBeforeInstall =
    "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7\xD5\xFD\xD4\xDA\xD4\xCB\xD0\xD0\xA3\xAC\xC7\xEB\xCF\xC8\xB9\xD8\xB1\xD5"
    "\xCB\xFC\xD4\xD9\xB0\xB2\xD7\xB0\xA3\xA1";
// "另一个安装或卸载程序正在处理这个文件夹，请等它结束后再试！": another
// installer or uninstaller works on the folder.
inline constexpr std::string_view SetupAtWork =
    "\xC1\xED\xD2\xBB\xB8\xF6\xB0\xB2\xD7\xB0\xBB\xF2\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xB4\xA6\xC0\xED"
    "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xAC\xC7\xEB\xB5\xC8\xCB\xFC\xBD\xE1\xCA\xF8\xBA\xF3\xD4\xD9\xCA\xD4"
    "\xA3\xA1";
// "这个文件夹无法写入，请选择其他目录！": the destination cannot be written.
inline constexpr std::string_view FolderNotWritable =
    "\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC6\xE4"
    "\xCB\xFB\xC4\xBF\xC2\xBC\xA3\xA1";
// "安装路径中含有本软件无法识别的字符或“\”，请选择其他目录！": the
// destination's name has characters that the system's texts cannot hold.
inline constexpr std::string_view FolderNameUnusable =
    "\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6\xD6\xD0\xBA\xAC\xD3\xD0\xB1\xBE\xC8\xED\xBC\xFE\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0"
    "\xB5\xC4\xD7\xD6\xB7\xFB\xBB\xF2\xA1\xB0\\\xA1\xB1\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC6\xE4\xCB\xFB\xC4\xBF\xC2\xBC"
    "\xA3\xA1";
// "安装记录文件无法写入，安装没有进行。": the registry store's file is no
// file that can be written (a folder stands there, or a pipe).
inline constexpr std::string_view RecordUnusable =
    "\xB0\xB2\xD7\xB0\xBC\xC7\xC2\xBC\xCE\xC4\xBC\xFE\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xAC\xB0\xB2\xD7\xB0\xC3\xBB"
    "\xD3\xD0\xBD\xF8\xD0\xD0\xA1\xA3";
// "目标窗口没找到！"
inline constexpr std::string_view WindowNotFound = "\xC4\xBF\xB1\xEA\xB4\xB0\xBF\xDA\xC3\xBB\xD5\xD2\xB5\xBD\xA3\xA1";
// "墨舟阅读器.lnk", the description of the reader's shortcut.
inline constexpr std::string_view ReaderShortcutDescription = "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7.lnk";

// The licence agreement's file in the current folder, "用户许可协议.txt".
inline constexpr std::string_view LicenceFile = "\xD3\xC3\xBB\xA7\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9.txt";

// The folder chooser: its caption "选择目录" and its messages
// "指定的盘符无效！", "指定的路径中含有无效的字符！".
inline constexpr std::string_view ChooserCaption = "\xD1\xA1\xD4\xF1\xC4\xBF\xC2\xBC";
inline constexpr std::string_view NoSuchRoot = "\xD6\xB8\xB6\xA8\xB5\xC4\xC5\xCC\xB7\xFB\xCE\xDE\xD0\xA7\xA3\xA1";
inline constexpr std::string_view InvalidPath =
    "\xD6\xB8\xB6\xA8\xB5\xC4\xC2\xB7\xBE\xB6\xD6\xD0\xBA\xAC\xD3\xD0\xCE\xDE\xD0\xA7\xB5\xC4\xD7\xD6\xB7\xFB\xA3\xA1";

// The installer wizard's caption, "墨舟阅读器安装".
inline constexpr std::string_view InstallerCaption = "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7\xB0\xB2\xD7\xB0";
// The uninstaller: its caption "墨舟软件卸载", its question
// "是否需要完全卸载墨舟软件程序及其所有功能", its removal page's text
// "墨舟程序正在卸载....", and messages "已经卸载过了!",
// "请先关闭墨舟阅读器再卸载!", "卸载完成!".
inline constexpr std::string_view UninstallCaption = "\xC4\xAB\xD6\xDB\xC8\xED\xBC\xFE\xD0\xB6\xD4\xD8";
inline constexpr std::string_view UninstallQuestion =
    "\xCA\xC7\xB7\xF1\xD0\xE8\xD2\xAA\xCD\xEA\xC8\xAB\xD0\xB6\xD4\xD8\xC4\xAB\xD6\xDB\xC8\xED\xBC\xFE\xB3\xCC\xD0\xF2"
    "\xBC"
    "\xB0\xC6\xE4\xCB\xF9\xD3\xD0\xB9\xA6\xC4\xDC";
// Under the question: "您保存的棋谱和读书笔记（data 文件夹）也会一起删除。",
// so that nobody loses saved games and notes without being told.
inline constexpr std::string_view UninstallDataNote =
    "\xC4\xFA\xB1\xA3\xB4\xE6\xB5\xC4\xC6\xE5\xC6\xD7\xBA\xCD\xB6\xC1\xCA\xE9\xB1\xCA\xBC\xC7\xA3\xA8"
    "data \xCE\xC4\xBC\xFE\xBC\xD0\xA3\xA9\xD2\xB2\xBB\xE1\xD2\xBB\xC6\xF0\xC9\xBE\xB3\xFD\xA1\xA3";
inline constexpr std::string_view Uninstalling = "\xC4\xAB\xD6\xDB\xB3\xCC\xD0\xF2\xD5\xFD\xD4\xDA\xD0\xB6\xD4\xD8....";
inline constexpr std::string_view AlreadyRemoved = "\xD2\xD1\xBE\xAD\xD0\xB6\xD4\xD8\xB9\xFD\xC1\xCB!";
inline constexpr std::string_view CloseReaderFirst =
    "\xC7\xEB\xCF\xC8\xB9\xD8\xB1\xD5\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7\xD4\xD9\xD0\xB6\xD4\xD8!";
inline constexpr std::string_view RemovalDone = "\xD0\xB6\xD4\xD8\xCD\xEA\xB3\xC9!";
// "安装文件夹无法写入，不能卸载！": the uninstaller cannot remove anything.
inline constexpr std::string_view UninstallFolderNotWritable =
    "\xB0\xB2\xD7\xB0\xCE\xC4\xBC\xFE\xBC\xD0\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xA3\xAC\xB2\xBB\xC4\xDC\xD0\xB6\xD4\xD8"
    "\xA3\xA1";

}  // namespace setuptexts
