#pragma once
// The one-pass compiler of a script block: reads the header (VAR section,
// routine header and parameters) and emits the block's points, resolving
// IF, ELSE, WHILE, REPEAT and BEGIN...END through the status stack.
// Compilation reports no errors: at the first word it cannot place it
// stops, and the points emitted so far stay.
#include <cstdint>
#include <memory>
#include <string>

#include "script/execpoint.h"

#include "script/scanner.h"

class TScript;

class TScriptCompiler {
public:
  explicit TScriptCompiler(TScript& script);
  void Compile();
  bool ShowedError() const { return errorShown_; }
  // Where the compile stopped short of the end of the text without a
  // message: where the word it could not place begins (npos when it read
  // the text through), and that word.
  std::size_t StoppedAt() const { return stoppedAt_; }
  const std::string& StopWord() const { return stopWord_; }
  // True when the text ended with a BEGIN still open.
  // ("END." in any case closes the outermost BEGIN.)
  bool LeftBlockOpen() const { return sawBegin_ && depth_ > (programEnd_ ? 1 : 0); }

private:
  enum class Next { Body, Stop };

  Next RoutineHeader(bool isFunction);
  Next VarSection();
  void ParseParameters(const std::string& text);
  void Body();
  bool IsStatement(const std::string& word);
  bool IsAssignTarget(const std::string& word);
  bool Keyword(const std::string& upperWord);
  void After();
  void Resolve();

  int Emit(std::uint8_t kind, std::string text1 = {}, std::string text2 = {});
  void SetTarget1(std::int32_t point, std::int32_t target);
  void SetTarget2(std::int32_t point, std::int32_t target);
  // Pops into the pair that keeps the last popped values.
  std::int32_t Pop();
  int Current() const;
  // Reads one word; a scanner error ends the compilation.
  std::string Word();
  void ReportNumberLetterError();
  void StopAt(const std::string& word, std::size_t at);
  void StopAt(const std::string& word) { StopAt(word, scanner_.WordStart()); }

  TScript& script_;
  std::shared_ptr<PointList> points_;
  TScanner scanner_;
  int depth_ = 0;
  std::size_t wordStart_ = 0;  // of the word whose points are being made
  bool programEnd_ = false;
  bool sawBegin_ = false;
  bool thenBranch_ = false;
  std::uint8_t poppedCode_ = 0;
  std::int32_t poppedNumber_ = 0;
  bool errorShown_ = false;
  std::size_t stoppedAt_ = std::string::npos;
  std::string stopWord_;
};
