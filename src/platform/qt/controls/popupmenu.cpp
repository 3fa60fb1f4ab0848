#include "platform/controls/popupmenu.h"

#include <QAction>
#include <QMenu>

#include "platform/qt/controls/control_impl.h"
#include "platform/qt/controls/qt_text.h"

struct TPopupMenu::Impl {
  Impl() : menu(new QMenu) {}
  ~Impl() { DeleteSafely(menu); }
  // Freed with DeleteSafely: a menu may be freed by its own item's click.
  QMenu* menu;
};

struct TMenuItem::Impl {
  QAction* action = nullptr;
};

TMenuItem::TMenuItem(TPopupMenu& menu, std::string caption)
    : caption_(std::move(caption)), impl_(std::make_unique<Impl>()) {
  QAction* action = menu.Native().menu->addAction(QtText(caption_));
  impl_->action = action;
  QObject::connect(action, &QAction::triggered, action, [this] {
    QtCallScope scope;
    Raise(OnClick);
  });
}

TMenuItem::~TMenuItem() {
  QAction* action = impl_->action;
  action->disconnect();
  if (auto* menu = dynamic_cast<QWidget*>(action->parent())) menu->removeAction(action);
  DeleteSafely(action);
}

void TMenuItem::SetCaption(const std::string& Caption) {
  caption_ = Caption;
  impl_->action->setText(QtText(Caption));
}

void TMenuItem::Click() { impl_->action->trigger(); }

TPopupMenu::TPopupMenu() : impl_(std::make_unique<Impl>()) {}

TPopupMenu::~TPopupMenu() { Clear(); }

TMenuItem& TPopupMenu::Add(const std::string& Caption, int Tag) {
  items_.push_back(std::make_unique<TMenuItem>(*this, Caption));
  items_.back()->Tag = Tag;
  return *items_.back();
}

void TPopupMenu::Clear() { items_.clear(); }

void TPopupMenu::Popup(int X, int Y) { impl_->menu->popup(QPoint(X, Y)); }
