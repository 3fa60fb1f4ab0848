/*
 * Keeps named windows of three form types in a pool and runs text commands on them, choosing the
 * method by an operation word. Each Node owns its window and takes a serial from made_. byName_
 * maps each upper-cased name to the nodes of that name in serial order, so names match without
 * regard to case and FindNode gives the oldest. Deleting hides a window under a random name and
 * marks it Deleted, and one deleted node is freed on a later delete once the pool holds three or
 * more. The three pools differ in how they make and prepare their windows and where the windows'
 * outgoing messages go.
 */
#include "shell/windowpool.h"
#include "base/messagenames.h"

#include <algorithm>
#include <random>

#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/targetwords.h"
#include "platform/clock.h"

namespace {

// Deleted windows wait until the pool holds this many entries.
constexpr std::size_t kFreeFrom = 3;

// "name rest" trimmed into its two parts; false without a blank.
bool SplitName(const std::string& argument, std::string& name, std::string& rest) {
  // Splits at the first blank after trimming, so " w1  a b " gives name "w1" and rest "a b"; a
  // single word returns false.
  const std::string text = Trim(argument);
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  name = text.substr(0, blank);
  rest = Trim(text.substr(blank + 1));
  return true;
}

// Five random numbers and the time: a name no page asks for. The
// generator is seeded from the clock once, so two deletions within the
// same moment still get different names.
std::string RandomName() {
  static std::mt19937 random(static_cast<std::uint32_t>(Current<Clock>().NowMs()));
  std::uniform_int_distribution<int> number(0, 9999);
  std::string name;
  for (int i = 0; i < 5; ++i) name += std::to_string(number(random)) + "-";
  return name + NowText();
}

template <class Form>
void SetModalResultOf(Form& window, int result) {
  // Only forms derived from TForm have a modal result; other window types skip the call at compile
  // time.
  if constexpr (std::is_base_of_v<TForm, Form>) window.SetModalResult(result);
}

}  // namespace

template <class Form>
const typename TWindowPool<Form>::Operation* TWindowPool<Form>::FindOperation(const std::string& Word) {
  namespace tw = targetwords;
  static constexpr Operation kOperations[] = {
      {tw::PoolCreate, &TWindowPool::CreateWindow},
      {tw::PoolDelete, &TWindowPool::DeleteWindow},
      {tw::PoolShow, &TWindowPool::ShowWindow},
      {tw::PoolHide, &TWindowPool::HideWindow},
      {tw::PoolInput, &TWindowPool::LoadWindow},
      {tw::PoolChangeTitle, &TWindowPool::RenameWindow},
      {tw::PoolChangeCaption, &TWindowPool::SetWindowCaption},
  };
  // Handed the word already cut from its text, which the rule takes as it is.
  static constexpr WordTable<WordRule::FirstWord, Operation> kTable(kOperations);
  return kTable.Find(Word);
}

template <class Form>
bool TWindowPool<Form>::IsOperation(const std::string& Word) {
  return FindOperation(Word) != nullptr;
}

template <class Form>
void TWindowPool<Form>::Command(const std::string& Word, const std::string& Argument) {
  // An unknown word does nothing; a known one calls its member with the whole argument.
  if (const Operation* operation = FindOperation(Word)) (this->*operation->Run)(Argument);
}

template <class Form>
typename TWindowPool<Form>::Node* TWindowPool<Form>::FindNode(const std::string& Name) const {
  auto entries = byName_.find(gbk::upper(Name));
  // Unindex removes a name once its last node leaves, so a found entry always has a front node,
  // the oldest one of that name.
  return entries == byName_.end() ? nullptr : entries->second.front();
}

template <class Form>
void TWindowPool<Form>::Unindex(const Node& Entry) {
  // The lookup uses the name the node has now, so Unindex must run before Entry.Name changes.
  auto entries = byName_.find(gbk::upper(Entry.Name));
  if (entries == byName_.end()) return;
  std::erase(entries->second, &Entry);
  if (entries->second.empty()) byName_.erase(entries);
}

template <class Form>
void TWindowPool<Form>::Rename(Node& Entry, std::string Name) {
  Unindex(Entry);
  Entry.Name = std::move(Name);
  std::vector<Node*>& entries = byName_[gbk::upper(Entry.Name)];
  // The node goes before the first node with a larger serial, which keeps each name's nodes oldest
  // first; e.g. serials 2 and 7 with 5 added give 2, 5, 7.
  auto later = std::find_if(entries.begin(), entries.end(), [&](const Node* n) { return n->Serial > Entry.Serial; });
  entries.insert(later, &Entry);
}

template <class Form>
Form* TWindowPool<Form>::Find(const std::string& Name) const {
  Node* node = FindNode(Name);
  return node ? node->Window.get() : nullptr;
}

template <class Form>
typename TWindowPool<Form>::Node* TWindowPool<Form>::Make(const std::string& Name) {
  auto node = std::make_unique<Node>();
  // When Share.Take fails, the node is dropped before any window is made and nullptr is returned.
  if (!node->Share.Take()) return nullptr;
  node->Window = MakeWindow();
  // made_ only grows, so each serial is unique and later nodes have larger ones.
  node->Serial = ++made_;
  Node& made = *node;
  Nodes.push_back(std::move(node));
  Rename(made, Name);
  return &made;
}

template <class Form>
void TWindowPool<Form>::Clear() {
  // The index goes first, since it points into the nodes that are about to be destroyed.
  byName_.clear();
  Nodes.clear();
}

template <class Form>
void TWindowPool<Form>::Prepare(Form& Window, const Node&) {
  Window.SetBookPath(BookPath);
}

template <class Form>
void TWindowPool<Form>::CreateWindow(const std::string& Name) {
  // Creating a name that already exists does nothing.
  if (!FindNode(Name)) Make(Name);
}

template <class Form>
void TWindowPool<Form>::DeleteWindow(const std::string& Name) {
  try {
    // At most one older deleted node is freed per call, and only when there are three nodes or
    // more; it is unindexed first so byName_ keeps no pointer to it.
    if (Nodes.size() >= kFreeFrom) {
      for (auto it = Nodes.begin(); it != Nodes.end(); ++it)
        if ((*it)->Deleted) {
          Unindex(**it);
          Nodes.erase(it);
          break;
        }
    }
    if (Node* node = FindNode(Name)) {
      // The random name frees the old name at once for a new window, while the node stays until a
      // later delete frees it.
      Rename(*node, RandomName());
      // A modal window is ended with Cancel here, while HideWindow ends one with Ok.
      SetModalResultOf(*node->Window, mrCancel);
      node->Window->HideWindow();
      node->Deleted = true;
    }
  } catch (const std::exception&) {
    // A window that cannot be deleted stays as it is.
  }
}

template <class Form>
void TWindowPool<Form>::ShowWindow(const std::string& Name) {
  if (Form* window = Find(Name)) window->Show();
}

template <class Form>
void TWindowPool<Form>::HideWindow(const std::string& Name) {
  if (Form* window = Find(Name)) {
    SetModalResultOf(*window, mrOk);
    window->HideWindow();
  }
}

template <class Form>
void TWindowPool<Form>::RenameWindow(const std::string& Argument) {
  std::string name, value;
  if (!SplitName(Argument, name, value)) return;
  if (Node* node = FindNode(name)) Rename(*node, value);
}

template <class Form>
void TWindowPool<Form>::SetWindowCaption(const std::string& Argument) {
  std::string name, value;
  if (!SplitName(Argument, name, value)) return;
  if (Form* window = Find(name)) window->SetCaption(value);
}

template <class Form>
void TWindowPool<Form>::LoadWindow(const std::string& Argument) {
  std::string name, document;
  if (!SplitName(Argument, name, document)) return;
  const std::size_t mark = document.find('?');
  if (Node* node = FindNode(name)) {
    Prepare(*node->Window, *node);
    // An existing window loads only the part after '?', or the whole text when there is no '?'.
    node->Window->LoadDocument(mark == std::string::npos ? document : document.substr(mark + 1));
    return;
  }
  // A script call never runs in a window that nobody made.
  if (mark == std::string::npos && gbk::upper(document).starts_with(messagenames::RunLink)) return;
  Node* node = Make(name);
  if (!node) return;
  Form& window = *node->Window;
  Prepare(window, *node);
  // A new window loads the part before '?' and then the part after it; e.g. "page.htm?x" loads
  // "page.htm", then "x".
  if (mark == std::string::npos) {
    window.LoadDocument(document);
    return;
  }
  window.LoadDocument(document.substr(0, mark));
  window.LoadDocument(document.substr(mark + 1));
}

template <class Form>
bool TWindowPool<Form>::WindowExists(const std::string& Name) const {
  return FindNode(Name) != nullptr;
}

template class TWindowPool<TForm5>;
template class TWindowPool<TInBedForm>;
template class TWindowPool<TSubInBedForm>;

std::unique_ptr<TForm5> TSDIPool::MakeWindow() {
  auto window = std::make_unique<TForm5>();
  // The lambda reads OnSendOut each time it is called, so a handler set after the window was made
  // is still used.
  window->OnSendOut = [this](std::string& msg) {
    if (OnSendOut) OnSendOut(msg);
  };
  return window;
}

std::unique_ptr<TInBedForm> TINBPool::MakeWindow() {
  auto window = std::make_unique<TInBedForm>();
  window->SetParent(&parent_);
  window->OnSendOut = [this](std::string& msg) {
    if (OnSendOut) OnSendOut(msg);
  };
  TInBedForm* made = window.get();
  // Pressing a caption turns off the active caption of every other window in this pool.
  window->OnCaptionPress = [this, made] { CaptionPressed(*made); };
  return window;
}

void TINBPool::Prepare(TInBedForm& Window, const Node& Entry) {
  Window.SetBookPath(BookPath);
  // Each embedded window gets its own node's name as parent title; the SUB pool's windows get the
  // pool's ParentTitle instead.
  Window.SetParentTitle(Entry.Name);
}

void TINBPool::CaptionPressed(TInBedForm& Pressed) {
  for (const auto& node : Nodes)
    if (node->Window.get() != &Pressed) node->Window->SetActiveCaption(false);
}

std::unique_ptr<TSubInBedForm> TSUBINBPool::MakeWindow() {
  auto window = std::make_unique<TSubInBedForm>();
  // Without an OwnerForm the window gets no parent.
  if (OwnerForm) window->SetParent(OwnerForm);
  window->OnSendOut = [this](std::string& msg) {
    if (OwnerHandler) OwnerHandler(msg);
  };
  return window;
}

void TSUBINBPool::Prepare(TSubInBedForm& Window, const Node&) {
  Window.SetBookPath(BookPath);
  Window.SetParentTitle(ParentTitle);
}
