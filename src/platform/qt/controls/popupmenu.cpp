/*
 * Builds a popup menu from a tree of items, each owning a Qt action added to its parent's Qt menu.
 * An item's submenu is made when its first child is added, and it is attached to the item's
 * action. Choosing an action raises its item's OnClick. Items own their children, so clearing or
 * destroying a parent destroys the children first.
 */
#include "platform/controls/popupmenu.h"

#include <QAction>
#include <QMenu>

#include "platform/qt/controls/controlimpl.h"
#include "platform/qt/controls/qttext.h"

struct TPopupMenu::Impl {
  Impl() : menu(new QMenu) {}
  ~Impl() { DeleteSafely(menu); }
  // Freed with DeleteSafely: a menu may be freed by its own item's click.
  QMenu* menu;
};

struct TMenuItem::Impl {
  QAction* action = nullptr;
  // Made with the first child.
  QMenu* submenu = nullptr;
};

namespace {

// A caption equal to this makes a separator instead of a clickable entry.
constexpr char kSeparator[] = "-";

// The item's action at the end of `menu`, raising its OnClick when chosen.
QAction* addAction(TMenuItem& item, QMenu* menu, const std::string& caption) {
  QAction* action = caption == kSeparator ? menu->addSeparator() : menu->addAction(QtText(caption));
  // The lambda holds a reference to the item. The action is the connection's context, and the
  // item's destructor disconnects it before the action is freed.
  QObject::connect(action, &QAction::triggered, action, [&item] {
    QtCallScope scope;
    Raise(item.OnClick);
  });
  return action;
}

}  // namespace

TMenuItem::TMenuItem(TPopupMenu& menu, std::string caption)
    : caption_(std::move(caption)), impl_(std::make_unique<Impl>()) {
  impl_->action = addAction(*this, menu.Native().menu, caption_);
}

TMenuItem::TMenuItem(TMenuItem& parent, std::string caption)
    : caption_(std::move(caption)), impl_(std::make_unique<Impl>()) {
  Impl& up = *parent.impl_;
  if (!up.submenu) {
    up.submenu = new QMenu;
    up.action->setMenu(up.submenu);
  }
  impl_->action = addAction(*this, up.submenu, caption_);
}

TMenuItem::~TMenuItem() {
  // Children go first, so each one removes its own action from this item's submenu before that
  // submenu is freed.
  items_.clear();
  QAction* action = impl_->action;
  action->disconnect();
  action->setMenu(nullptr);
  // The action's parent is the menu it was added to, and that menu drops the action from its list.
  if (auto* menu = dynamic_cast<QWidget*>(action->parent())) menu->removeAction(action);
  DeleteSafely(action);
  if (impl_->submenu) DeleteSafely(impl_->submenu);
}

void TMenuItem::SetCaption(const std::string& Caption) {
  caption_ = Caption;
  impl_->action->setText(QtText(Caption));
}

void TMenuItem::SetEnabled(bool Enabled) {
  enabled_ = Enabled;
  impl_->action->setEnabled(Enabled);
}

void TMenuItem::Click() {
  // Click raises OnClick through the action's triggered signal, and only while the item is
  // enabled.
  if (enabled_) impl_->action->trigger();
}

TMenuItem& TMenuItem::Add(const std::string& Caption, int Tag) {
  items_.push_back(std::make_unique<TMenuItem>(*this, Caption));
  // Tag is set after construction, when the item's action is already in the submenu.
  items_.back()->Tag = Tag;
  return *items_.back();
}

void TMenuItem::Clear() { items_.clear(); }

TPopupMenu::TPopupMenu() : impl_(std::make_unique<Impl>()) {}

// Items are cleared before Impl frees the menu, so each action leaves the menu while the menu
// still exists.
TPopupMenu::~TPopupMenu() { Clear(); }

TMenuItem& TPopupMenu::Add(const std::string& Caption, int Tag) {
  items_.push_back(std::make_unique<TMenuItem>(*this, Caption));
  items_.back()->Tag = Tag;
  return *items_.back();
}

void TPopupMenu::Clear() { items_.clear(); }

void TPopupMenu::Popup(int X, int Y) {
  // A menu with no items is not shown at all.
  if (items_.empty()) return;
  impl_->menu->popup(QPoint(X, Y));
}

bool TPopupMenu::Shown() const { return impl_->menu->isVisible(); }
