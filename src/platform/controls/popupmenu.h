#pragma once
// A popup menu of items with captions and tags. Captions show as they are
// written: no hot keys are added to them ("&" marks one, as always); the
// caption "-" makes a separator line. An item with children opens them as
// a submenu. A disabled item shows greyed and cannot be chosen.
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/component.h"
#include "platform/controls/controlevents.h"

class TPopupMenu;

class TMenuItem : public TComponent {
public:
  // Menus make their items with TPopupMenu::Add and TMenuItem::Add.
  TMenuItem(TPopupMenu& menu, std::string caption);
  TMenuItem(TMenuItem& parent, std::string caption);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Enabled);
  int Tag = 0;
  // Called when the item is chosen; the handler may free the menu.
  TNotifyEvent OnClick;
  // Chooses the item, as a click on it does; nothing while it is disabled.
  void Click();

  // The submenu: appends a child; the item keeps it.
  TMenuItem& Add(const std::string& Caption, int Tag = 0);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& Items(int Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  void Clear();

  struct Impl;

private:
  std::string caption_;
  bool enabled_ = true;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TPopupMenu : public TComponent {
public:
  TPopupMenu();
  ~TPopupMenu() override;

  // Appends an item; the menu keeps it.
  TMenuItem& Add(const std::string& Caption, int Tag = 0);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& Items(int Index) const { return *items_.at(static_cast<std::size_t>(Index)); }
  void Clear();

  // Shows the menu at (X, Y) on the screen and returns at once; the chosen
  // item's OnClick follows later. A menu without items never shows: it
  // would take the next click of the mouse and show nothing.
  void Popup(int X, int Y);
  // Whether the menu shows now.
  bool Shown() const;

  struct Impl;
  Impl& Native() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};
