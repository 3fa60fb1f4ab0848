#pragma once
// Pools of named document windows: the pop-up windows (TSDIPool), the
// windows embedded in the main window (TINBPool) and the windows nested in
// one embedded window (TSUBINBPool). Pages create, load, show, hide,
// rename and delete them by name, in any case; the first entry of a name
// in pool order is the one used.
//
// A deleted window is not freed at once: a page usually deletes its own
// window while its viewer still runs the handler that asked. It is hidden
// and given a random name nobody asks for, and a later deletion frees it
// while the pool holds three entries or more.
//
// Every window of every pool takes its share of the reader's
// PoolWindowBudget: past it a name that would make a window makes none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/events.h"
#include "base/wordtable.h"
#include "shell/form5.h"
#include "shell/inbedform.h"
#include "shell/poolwindowbudget.h"

template <class Form>
class TWindowPool {
public:
  struct Node {
    std::string Name;
    // Given back once the window is freed.
    PoolWindowLease Share;
    std::unique_ptr<Form> Window;
    bool Deleted = false;
    // Counts the entries made: pool order.
    std::uint64_t Serial = 0;
  };

  virtual ~TWindowPool() { Clear(); }

  // The command words and what they run; any other word asks whether a
  // window exists (WindowExists).
  static bool IsOperation(const std::string& Word);
  void Command(const std::string& Word, const std::string& Argument);

  void CreateWindow(const std::string& Name);
  void DeleteWindow(const std::string& Name);
  void ShowWindow(const std::string& Name);
  void HideWindow(const std::string& Name);
  // "name document"; a document "a?b" loads only "b" into a window that
  // exists, "a" and then "b" into a new one.
  void LoadWindow(const std::string& Argument);
  void RenameWindow(const std::string& Argument);
  void SetWindowCaption(const std::string& Argument);
  bool WindowExists(const std::string& Name) const;
  void Clear();
  // The window of `Name`, none when no entry has it.
  Form* Find(const std::string& Name) const;

  // In pool order. Names change only through the pool, which keeps them
  // indexed.
  std::vector<std::unique_ptr<Node>> Nodes;
  std::string BookPath;

protected:
  // A new hidden window of the pool's class.
  virtual std::unique_ptr<Form> MakeWindow() = 0;
  // Book path and parent title of a window about to load.
  virtual void Prepare(Form& Window, const Node& Entry);

private:
  using Operation = WordEntry<void (TWindowPool::*)(const std::string& Argument)>;
  // The entry of a command word (the pool words of base/targetwords.h), or
  // nullptr.
  static const Operation* FindOperation(const std::string& Word);
  // None when the budget has no window left.
  Node* Make(const std::string& Name);
  Node* FindNode(const std::string& Name) const;
  void Rename(Node& Entry, std::string Name);
  void Unindex(const Node& Entry);

  // The entries of each upper-cased name, in pool order.
  std::unordered_map<std::string, std::vector<Node*>> byName_;
  std::uint64_t made_ = 0;
};

class TSDIPool : public TWindowPool<TForm5> {
public:
  // Where the pop-up windows send what they do not handle.
  TSendMessage OnSendOut;

protected:
  std::unique_ptr<TForm5> MakeWindow() override;
};

class TINBPool : public TWindowPool<TInBedForm> {
public:
  explicit TINBPool(TWinControl& Parent) : parent_(Parent) {}
  // Where the embedded windows send what they do not handle.
  TSendMessage OnSendOut;

protected:
  std::unique_ptr<TInBedForm> MakeWindow() override;
  void Prepare(TInBedForm& Window, const Node& Entry) override;

private:
  // The caption pressed takes the active look from the other windows.
  void CaptionPressed(TInBedForm& Pressed);
  TWinControl& parent_;
};

class TSUBINBPool : public TWindowPool<TSubInBedForm> {
public:
  std::string ParentTitle;
  TInBedForm* OwnerForm = nullptr;
  TSendMessage OwnerHandler;

protected:
  std::unique_ptr<TSubInBedForm> MakeWindow() override;
  void Prepare(TSubInBedForm& Window, const Node& Entry) override;
};
