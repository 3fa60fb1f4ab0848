// Arbitrary bytes as what pages, scripts and a game server tell a board,
// one line each: the first line is the play mode, then move texts and
// FUPAN commands, and a few words of this target for the other ways in:
//   @XY  click at the point XY (record letters)    N n  navigate
//   U    undo       R k XY  remove dead stones     T    count territory
//   P c  place a stone at the hover point          M text  load a move text
//   S n  change the number of lines                Q text  check a move
// The board must take every line without a crash, and the rules grid,
// the shown grid and the picture must keep the board's size.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/sysutils.h"
#include "goboard/rules/realboard.h"
#include "goboard/widget/board.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/fontprovider.h"

namespace {

class QuietDialogs : public DialogService {
public:
  int MessageBox(std::string_view, std::string_view, unsigned) override { return IDOK; }
  bool InputQuery(std::string_view, std::string_view, std::string&) override { return false; }
  std::optional<std::string> OpenFileName(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFileName(std::string_view, std::string_view, std::string_view,
                                          std::string_view) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_board: %s\n", what);
    std::abort();
  }
}

void Obey(TBoard& board, std::string_view line) {
  if (line.empty()) return;
  const std::string_view rest = TrimView(line.substr(1));
  switch (line[0]) {
    case '@': {
      const TPoint corner = board.PointToPixel(rest);
      board.MouseMove(board.X + corner.X + board.Step() / 2, board.Y + corner.Y + board.Step() / 2);
      return board.Click();
    }
    case 'N': return board.Navigate(StrToIntDef(rest, 0));
    case 'U': return board.Undo();
    case 'R': return board.DoRemove(StrToIntDef(rest.substr(0, 1), 0), TrimView(rest.substr(rest.empty() ? 0 : 1)));
    case 'T': return void(board.CountTerritory());
    case 'P': return board.PlaceAtHover(StrToIntDef(rest, 0));
    case 'M': return board.LoadMoves(rest);
    case 'S': return void(board.SetBoardSize(StrToIntDef(rest, 0)));
    case 'Q': return void(board.CheckMove(rest));
    default: return board.Command(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietDialogs dialogs;
  static ScopedService<DialogService> guard(dialogs);
  static ScopedService<const FontProvider> fonts(FixedFontProvider());

  std::string_view input(reinterpret_cast<const char*>(data), size);
  TBoard board;
  board.ConfirmClick = false;
  // A host that refuses every third proposal at once.
  int proposals = 0;
  board.OnMessage = [&](std::string& text) {
    if (text.starts_with("C ") && ++proposals % 3 == 0) board.Command("ERROR");
  };
  board.SetBoardSize(9);
  board.SetWidth(90);
  board.SetStoneStyle(1);
  bool first = true;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (first) {
      board.Mode = static_cast<std::uint8_t>(StrToIntDef(TrimView(line), 0) % 12);
      first = false;
      continue;
    }
    try {
      Obey(board, line);
    } catch (const EConvertError&) {
      // A move text that does not read: what was read stays.
    }
    Require(board.PositionText().size() == static_cast<std::size_t>(board.Size() * board.Size()), "rules grid");
    Require(board.ShownGrid().Size() == board.Size(), "shown grid");
    Require(board.Image().Width() == board.Width(), "picture");
  }
  return 0;
}
