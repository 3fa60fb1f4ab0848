// TNewBoardClass: comments with their escapes, marks, and the point lists
// of exercises and variations read from a move's stored text.
#include <algorithm>
#include <exception>
#include <utility>

#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "goboard/widget/board.h"
#include "goboard/widget/boardcodes.h"
#include "pageobjects/board/besideboard.h"
#include "pageobjects/board/commentcodes.h"
#include "pageobjects/board/newboardclass.h"
#include "platform/dialogs.h"
#include "platform/eventguard.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;
// Overlay points and texts, and exercise points, keep this many bytes.
constexpr std::size_t kOverlayText = 4;
constexpr std::size_t kExercisePoint = 5;
// Between the texts said about the moves of an exercise's answer.
constexpr std::string_view kAnswerBreak = "<BR>";

// What follows the first blank (the report word and the blank go); empty
// without a blank.
std::string_view AfterFirstBlank(std::string_view text) {
  const std::size_t blank = gbk::find(text, ' ');
  return blank == npos ? std::string_view() : text.substr(blank + 1);
}

// The end of the block at the start of `text` in which "<" and ">" balance,
// or npos when it does not begin with "<" or never balances.
std::size_t BalancedEnd(std::string_view text) {
  if (text.empty() || text[0] != '<') return npos;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); i = gbk::nextChar(text, i)) {
    if (text[i] == '<') ++depth;
    else if (text[i] == '>' && --depth == 0) return i + 1;
  }
  return npos;
}

std::string Bounded(std::string_view text, std::size_t size) { return std::string(text.substr(0, size)); }

}  // namespace

void TNewBoardClass::ClearPane() {
  if (answer_) {
    answer_->Cleared = true;
    return;
  }
  if (pane_) pane_->Clear();
}

void TNewBoardClass::ShowInPane(const std::string& text) {
  if (answer_) {
    if (!text.empty()) answer_->Said.push_back(text);
    return;
  }
  // A comment the text budget stops shows what was made of it: moving
  // through a record goes on.
  if (pane_) RunDroppingErrors([&] { pane_->SetText(text); });
}

// While the board plays an exercise's answer, each move it shows would
// replace the comment of the one before, and the verdict on the user's move
// would be gone at once. The pane shows what was said about every move
// played instead, in order, until the user acts again.
void TNewBoardClass::PlayAnswer(std::string_view feedback, const std::function<void()>& play) {
  answer_ = AnswerNotes{};
  if (!feedback.empty()) answer_->Said.emplace_back(feedback);
  std::exception_ptr failure;
  try {
    play();
  } catch (...) {
    failure = std::current_exception();
  }
  const AnswerNotes notes = *std::exchange(answer_, std::nullopt);
  std::string shown;
  for (const std::string& text : notes.Said) {
    if (!shown.empty()) shown += kAnswerBreak;
    shown += text;
  }
  if (!shown.empty()) ShowInPane(shown);
  else if (notes.Cleared) ClearPane();
  if (failure) std::rethrow_exception(failure);
}

// Turns the codes of a comment into mark-up: "<" and ">" for their codes;
// autoplay and a sound are asked for and leave nothing behind; a mark of a
// point marks it and shows its kind in the text.
std::string TNewBoardClass::DecodeComment(std::string_view comment) {
  class Decoded : public CommentCodes {
  public:
    explicit Decoded(TNewBoardClass& board) : board_(board) {}
    void Text(std::string_view text) override { out.append(text); }
    void AutoPlay() override { board_.Send(std::string(boardcode::AutoPlay)); }
    void Sound(std::string name) override { board_.Send(std::string(messagenames::PlaySoundWord) + name); }
    void Mark(std::string_view kind, std::optional<std::string_view> point) override {
      if (markIndex_ < board_.marks_.size()) {
        VariationLabel& mark = board_.marks_[markIndex_];
        mark.Text = Bounded(kind, kOverlayText);
        if (point) board_.PlaceOverlay(mark, std::string(*point));
      }
      ++markIndex_;
      if (kind[0] >= '0' && kind[0] <= '9') out += "<spec " + std::string(kind) + ">";
      else out += "<font color=\"clRed\">" + std::string(kind) + "</font>";
    }
    std::string out;

  private:
    TNewBoardClass& board_;
    std::size_t markIndex_ = 0;
  } decoded(*this);
  ReadCommentCodes(comment, decoded);
  return decoded.out;
}

void TNewBoardClass::ShowComment(std::string_view text) {
  std::string_view rest = AfterFirstBlank(text);
  const std::size_t open = gbk::find(rest, "<C ");
  if (open != npos) rest = rest.substr(open + 3);
  const std::size_t close = gbk::find(rest, "/C>");
  const std::string_view comment = close == npos ? std::string_view() : rest.substr(0, close);
  const std::string_view marks = close == npos ? text : rest.substr(close + 3);
  const std::string decoded = DecodeComment(comment);
  if (!decoded.empty()) Send(std::string(boardcode::Comment) + decoded);
  ClearPane();
  if (!decoded.empty()) ShowInPane(decoded);
  if (gbk::find(marks, "<T ") != npos) LoadMarks(marks);
}

void TNewBoardClass::LoadMarks(std::string_view text) {
  const std::size_t open = gbk::find(text, "<T ");
  if (open == npos) return;
  std::string_view marks = text.substr(open + 3);
  marks = marks.substr(0, gbk::find(marks, "/T>"));
  ReadMarkTriples(Trim(marks));
}

// Mark triples (kind, two point letters) into the mark records from the
// first on; triples past the last record are left out.
void TNewBoardClass::ReadMarkTriples(std::string_view triples) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 3 <= triples.size() && n < marks_.size(); i += 3, ++n) {
    VariationLabel& mark = marks_[n];
    mark.Text = std::string(triples.substr(i, 1));
    PlaceOverlay(mark, std::string(triples.substr(i + 1, 2)));
  }
}

// A WAIT (problem), XWAIT (joseki) or variation report: the comment groups
// after the move's head are shown, then the first point of each variation
// goes into the list.
void TNewBoardClass::LoadPointList(std::string_view report, PointList list) {
  ClearPane();
  std::string text = Trim(AfterFirstBlank(report));
  const std::size_t head = gbk::find(text, ']');
  if (head != npos) text.erase(0, head + 1);
  std::size_t skipped = 0;
  while (skipped < text.size() && text[skipped] == '<') {
    const std::size_t close = gbk::find(text, '>', skipped);
    if (close == npos) {
      Current<DialogService>().ShowMessage("error comment string\r\n" + text);
      return;
    }
    skipped = close + 1;
  }
  ShowComment(std::string_view(text).substr(0, skipped));

  std::string_view rest = std::string_view(text).substr(skipped);
  const std::size_t firstBlock = gbk::find(rest, '<');
  const int count = StrToIntDef(Trim(rest.substr(0, firstBlock)), 0);
  rest = firstBlock == npos ? std::string_view() : rest.substr(firstBlock);
  const int capacity = list == PointList::Labels ? MaxLabels : MaxPoints;
  for (int n = 0; n < std::min(count, capacity); ++n) {
    const std::size_t end = BalancedEnd(rest);
    if (end == npos) break;
    const std::string variation = Trim(AfterFirstBlank(rest.substr(0, end)));
    rest.remove_prefix(end);
    const std::string point = variation.size() >= 4 ? variation.substr(2, 2) : std::string();
    const auto index = static_cast<std::size_t>(n);
    if (list == PointList::Problem) {
      problemPoints_[index] = Bounded(point, kExercisePoint);
    } else if (list == PointList::Joseki) {
      josekiPoints_[index] = Bounded(point, kExercisePoint);
    } else {
      VariationLabel& label = labels_[index];
      label.Text = "V" + IntToStr(n + 1);
      PlaceOverlay(label, point);
    }
  }
}
