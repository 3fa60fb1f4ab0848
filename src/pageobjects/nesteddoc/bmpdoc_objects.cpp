// TBMPDOC: the focus of the text boxes inside, the board messages and the
// scripts' object methods (the page core places the flow's boards,
// self-drawn controls and GIF pictures).

#include "base/wordtable.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/nesteddoc/bmpdoc.h"

void TBMPDOC::EditFocusChanged(std::string& Name) {
  page_.KeepOneEditFocus(Name);
  if (!Name.empty() && OnEditFocus) OnEditFocus();
}

// Boards inside a document keep their messages to themselves: a record's
// move numbers and comments are no news for the reader, and a board's sound
// request gets no length, so that the board takes its default.
void TBMPDOC::BoardMessage(std::string& Msg) { Msg.clear(); }

// --- Object methods of the scripts ---

TXMLBoard* TBMPDOC::ObjectBoard(const std::string& Name) {
  TVCLBoard* entry = page_.FirstObject(Name);
  return entry ? dynamic_cast<TXMLBoard*>(entry->Board()) : nullptr;
}

// The document's own object methods, by their upper-cased words; the
// others it serves through the page's handlers.
struct TBMPDOC::OwnMethods {
  using Handler = void (*)(TBMPDOC& Doc, const std::string& Object, const std::string& Args);

  template <void (TXMLBoard::*Act)()>
  static void OnBoard(TBMPDOC& doc, const std::string& object, const std::string&) {
    if (TXMLBoard* board = doc.ObjectBoard(object)) (board->*Act)();
  }

  static constexpr WordEntry<Handler> kWords[] = {
      {"TOGGLENUMBER", OnBoard<&TXMLBoard::ToggleNumbers>},
  };

  static Handler Find(const std::string& method) {
    static constexpr WordTable<WordRule::Upper, WordEntry<Handler>> kTable(kWords);
    const WordEntry<Handler>* entry = kTable.Find(method);
    return entry ? entry->Run : nullptr;
  }
};

std::vector<std::string_view> TBMPDOC::OwnMethodWords() {
  std::vector<std::string_view> words;
  for (const auto& entry : OwnMethods::kWords) words.push_back(entry.Word);
  return words;
}

bool TBMPDOC::ObjectMethod(const std::string& Object, const std::string& Method, const std::string& Args) {
  OwnMethods::Handler run = OwnMethods::Find(Method);
  if (run) run(*this, Object, Args);
  return run != nullptr;
}
