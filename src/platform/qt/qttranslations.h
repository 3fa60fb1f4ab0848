#pragma once
// Qt's own Chinese texts for its standard dialogs and buttons (确定, 取消,
// the file and folder dialogs), from the translations that the system's Qt
// installs, with the few words those translations lack, and the Chinese
// locale for what Qt words by the system's locale (the dates of the file
// dialogs), so that no standard window of the programs speaks English.
#include <QTranslator>

// Installed while it lives; without the translation file Qt keeps its
// English texts, but for the words of its own.
class QtTranslations {
public:
  QtTranslations();
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  bool Loaded() const { return loaded_; }

private:
  // The kinds of file that the file dialogs name ("Folder", "Drive").
  class MissingWords : public QTranslator {
  public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override;
    bool isEmpty() const override { return false; }
  };

  QTranslator translator_;
  MissingWords missing_;
  bool loaded_ = false;
};

// Makes Chinese the locale that Qt takes for the system's, whatever the
// desktop's language is, and leaves the C library's locale alone. Before
// the application object is made: Qt reads the system's locale once.
void UseChineseSystemLocale();
