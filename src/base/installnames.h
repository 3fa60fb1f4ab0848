#pragma once
// The names by which the programs of the system find each other: the
// program files and plug-in modules of the install folder and the files of
// its system\ folder, the reader's version and instance lock, the download
// centres' window titles and the shortcut names. One spelling each; files
// are looked up without regard to case (paths.h).
#include <string>
#include <string_view>

#include "base/gbk.h"

namespace installnames {

inline constexpr std::string_view ReaderProgram = "TelvoReader.exe";
inline constexpr std::string_view UpdateProgram = "update.exe";
inline constexpr std::string_view DownloadCentreProgram = "TelvoDlCenter.exe";
inline constexpr std::string_view UninstallProgram = "uninstall.exe";

// The programs' plug-in modules, beside the reader in the install folder:
// the parts of the platform that a first page does not need, each loaded
// when first used (platform/pluginmodule.h).
inline constexpr std::string_view MediaModule = "goreader-media.so";
inline constexpr std::string_view PrintModule = "goreader-print.so";
inline constexpr std::string_view NetworkModule = "goreader-network.so";
inline constexpr std::string_view JpegModule = "goreader-jpeg.so";
inline constexpr std::string_view VorbisModule = "goreader-vorbis.so";
inline constexpr std::string_view SignatureModule = "goreader-crypto.so";
inline constexpr std::string_view ProgramModules[] = {MediaModule, PrintModule,  NetworkModule,
                                                      JpegModule,  VorbisModule, SignatureModule};

// An update item's detached signature has the item's name with this ending,
// on the server and beside the file on disk.
inline constexpr std::string_view SignatureSuffix = ".sig";

// A view stages the update program it fetched, with its signature beside
// it, in the install folder's cache\ under a name of its own until the
// reader has verified it: the first free of "update.exe", "(2)update.exe"
// ... up to this many names, so that views fetching it at once never mix
// their programs and signatures.
inline constexpr int StagedUpdateNames = 100;
// The `n`th of those names, from 1.
inline std::string StagedUpdateName(int n) {
  return n == 1 ? std::string(UpdateProgram) : "(" + std::to_string(n) + ")" + std::string(UpdateProgram);
}

// The files that the installer and the reader keep in the install folder's
// system\ besides programs, libraries and EXT_*.dat packages: the main
// package, the system books, the board buttons' pictures, the shelf file
// and the window-handle file. The background sound list is not among them:
// the start book's page for it edits it with script statements.
inline constexpr std::string_view MainPackage = "MAIN";
inline constexpr std::string_view ShelfBook = "localM.zvk";
inline constexpr std::string_view StartBook = "open.zvk";
inline constexpr std::string_view HelpBook = "help.zvk";
inline constexpr std::string_view ButtonPackage = "sys01.dat";
inline constexpr std::string_view ShelfFile = "tryShell.shl";
inline constexpr std::string_view WindowHandleFile = "pids.dat";
inline constexpr std::string_view SystemFolderFiles[] = {MainPackage,   ShelfBook,   StartBook, HelpBook,
                                                         ButtonPackage, "sys02.dat", ShelfFile, WindowHandleFile};

// The background sound list, in system\ beside the files above.
inline constexpr std::string_view SoundListFile = "MDC.shl";

// The packages in system\ that the reader unpacks when what they hold is
// missing: the sound libraries, the download centre, the update program and
// the uninstaller.
inline constexpr std::string_view SoundPackage = "EXT_PAC01.dat";
inline constexpr std::string_view DownloadCentrePackage = "EXT_DLC01.dat";
inline constexpr std::string_view UpdatePackage = "EXT_UPD01.dat";
inline constexpr std::string_view UninstallPackage = "EXT_UNI01.dat";

// The install folder's sub-folder that holds all of the files above, as a
// path prefix relative to the install folder.
inline constexpr std::string_view SystemFolder = "system\\";

// `name` inside the install folder's system\ folder, relative to the
// install folder: prefix it with the install folder for a full path.
inline std::string SystemFile(std::string_view name) { return std::string(SystemFolder).append(name); }

// The page a book opens at: "default.txt" for the three system books (a
// path that names system\open.zvk, system\help.zvk or system\localM.zvk
// anywhere, in any case, with either separator), "index.txt" for every
// other book.
inline constexpr std::string_view StartPage = "index.txt";
inline constexpr std::string_view SystemStartPage = "default.txt";
inline std::string_view BookStartPage(std::string_view packagePath) {
  const std::string key = gbk::upper(gbk::replaceChar(packagePath, '/', '\\'));
  for (std::string_view book : {StartBook, HelpBook, ShelfBook})
    if (gbk::find(key, gbk::upper(SystemFile(book))) != std::string::npos) return SystemStartPage;
  return StartPage;
}

// The reader's own version: a main package below it is replaced.
inline constexpr int ReaderVersion = 77;
// The lock that the running reader holds (for the user and for its install
// folder), and the one that an installer or uninstaller holds while it
// works on an install folder, beside the reader's, which keeps readers
// from starting there meanwhile.
inline constexpr std::string_view ReaderLock = "Lumeka2006";
inline constexpr std::string_view SetupLock = "LumekaSetup";
// The list, in the install folder, of what stood there before the first
// install into it, which the uninstaller leaves (setup/keptentries.h).
inline constexpr std::string_view KeptListFile = "LumekaSetup.kept";

// "Lumeka下载中心", the download centre's window, and "Telvo下载中心", the
// older one's.
inline constexpr std::string_view DownloadCentreTitle = "Lumeka\xCF\xC2\xD4\xD8\xD6\xD0\xD0\xC4";
inline constexpr std::string_view OldDownloadCentreTitle = "Telvo\xCF\xC2\xD4\xD8\xD6\xD0\xD0\xC4";
// Whether `title` is the window title of another program of the
// installation, which the reader's window must never take: programs find
// each other's windows by their titles.
inline bool IsOtherProgramsTitle(std::string_view title) {
  return title == DownloadCentreTitle || title == OldDownloadCentreTitle;
}
// The text that asks a download centre to close.
inline constexpr std::string_view CloseSelf = "CLOSESELF";

// Shortcut base names. "墨舟阅读器": the reader, on the desktop and in the
// programs group "墨舟互动阅读软件", with "墨舟下载中心", "墨舟网主页",
// "使用帮助" and "卸载墨舟阅读器" beside it. Older installations left the
// desktop shortcuts "TelvoReader" and "LumekaReader".
inline constexpr std::string_view ReaderShortcut = "\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7";
inline constexpr std::string_view ProgramsGroup = "\xC4\xAB\xD6\xDB\xBB\xA5\xB6\xAF\xD4\xC4\xB6\xC1\xC8\xED\xBC\xFE";
inline constexpr std::string_view DownloadCentreShortcut = "\xC4\xAB\xD6\xDB\xCF\xC2\xD4\xD8\xD6\xD0\xD0\xC4";
inline constexpr std::string_view HomePageShortcut = "\xC4\xAB\xD6\xDB\xCD\xF8\xD6\xF7\xD2\xB3";
inline constexpr std::string_view HelpShortcut = "\xCA\xB9\xD3\xC3\xB0\xEF\xD6\xFA";
inline constexpr std::string_view UninstallShortcut = "\xD0\xB6\xD4\xD8\xC4\xAB\xD6\xDB\xD4\xC4\xB6\xC1\xC6\xF7";
inline constexpr std::string_view OldReaderShortcut = "TelvoReader";
inline constexpr std::string_view OlderReaderShortcut = "LumekaReader";

}  // namespace installnames
