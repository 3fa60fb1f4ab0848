#pragma once
// The commands of the package tool. Paths are host paths; member names and
// labels come from the command line in UTF-8 and are stored as GBK.
// Each command gives the process exit status: 0 done, 1 failed.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "collected_messages.h"
#include "platform/dialogs.h"

class TZIPPackage;

class ZvkCommands {
public:
  ZvkCommands(std::ostream& out, std::ostream& err);

  // Version, label and one line per member: size, packed size, offset, name.
  int List(const std::filesystem::path& file);
  // Every member, or only `member`, into `dir` (made when missing).
  int Extract(const std::filesystem::path& file, const std::optional<std::string>& member,
              const std::filesystem::path& dir);
  // Shows the label, or sets it to `text` (the rest of the 128 bytes
  // cleared). A label is read only when it begins with "VR:" or "IX:", so
  // any other text is refused; an empty text clears the label.
  int Label(const std::filesystem::path& file, const std::optional<std::string>& text);
  // Checks a whole book, a package or the folder it is packed from, as the
  // reader would show it: its start page is there; every page (each ".txt"
  // member) as pageshot checks it, its scripts run in the sandbox of the
  // author's tools; every unit that a control loads as the script tool
  // checks it; every record (".wvn") as qipu check checks it; every text
  // saved in UTF-8. Names the member and line of each mistake and warning,
  // then what it checked; 1 when there was a mistake. Lays pages out, so a
  // GUI application must exist.
  int Check(const std::filesystem::path& target);
  // Packs the files below `dir` (sorted; folder parts joined by "\") into
  // `file`, replacing it whole. Warns of a text saved in UTF-8 and of a
  // book (".zvk") whose start page the reader does not open (StartPageFault).
  int Pack(const std::filesystem::path& dir, const std::filesystem::path& file, int version, const std::string& label);

private:
  bool open(TZIPPackage& package, const std::filesystem::path& file);
  // Prints the messages the package showed, after `what` went wrong; true
  // when there were any.
  bool reportMessages(const std::filesystem::path& file, const char* what);
  int fail(const std::string& message);
  std::optional<std::string> toGbk(const std::string& utf8, const char* what);
  // A label from the command line as it is stored, or nothing (with the
  // reason printed) for one the packages would not read back.
  std::optional<std::string> storedLabel(const std::string& utf8);

  std::ostream& out_;
  std::ostream& err_;
  CollectedMessages messages_;
  ScopedService<DialogService> guard_{messages_};
};

// Why the reader opens no page of a book at its start page `start`: the
// book does not hold it (`text` is none), or it holds no text; nothing
// when the book opens there. `book` names the book as the sentence begins.
std::optional<std::string> StartPageFault(const std::string& book, const std::string& start,
                                          const std::optional<std::string>& text);

// Runs the tool on its arguments (without the program name).
int RunZvk(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
