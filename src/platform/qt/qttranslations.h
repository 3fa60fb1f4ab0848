#pragma once
// Qt's own Chinese texts for its standard dialogs and buttons (确定, 取消,
// the file and folder dialogs), from the translations that the system's Qt
// installs, and the Chinese locale for what Qt words by it (dates, kinds of
// file), so that no standard window of the programs speaks English.
#include <QLocale>
#include <QTranslator>

// Installed while it lives; without the translation file Qt keeps its
// English texts.
class QtTranslations {
public:
  QtTranslations();
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  bool Loaded() const { return loaded_; }

private:
  QTranslator translator_;
  bool loaded_ = false;
  QLocale previousLocale_;
};
