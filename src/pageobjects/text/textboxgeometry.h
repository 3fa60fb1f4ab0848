#pragma once
// The horizontal geometry that the rich-text box's document and each of its
// paragraphs keep: the width, the left and right margins and the first
// line's indent. Setting a value that differs calls GeometryChanged, where
// the owner lays its text out again; the owner's own reading may set the
// fields without that.
#include "base/setifchanged.h"

class TextBoxGeometry {
public:
  int Width() const { return width_; }
  int MarginLeft() const { return marginLeft_; }
  int MarginRight() const { return marginRight_; }
  int TextIndent() const { return textIndent_; }

  void SetWidth(int value) { Change(width_, value); }
  void SetMarginLeft(int value) { Change(marginLeft_, value); }
  void SetMarginRight(int value) { Change(marginRight_, value); }
  void SetTextIndent(int value) { Change(textIndent_, value); }

protected:
  TextBoxGeometry(int marginLeft, int marginRight, int textIndent)
      : marginLeft_(marginLeft), marginRight_(marginRight), textIndent_(textIndent) {}
  ~TextBoxGeometry() = default;
  TextBoxGeometry(const TextBoxGeometry&) = delete;
  TextBoxGeometry& operator=(const TextBoxGeometry&) = delete;

  virtual void GeometryChanged() = 0;

  int width_ = 0;
  int marginLeft_;
  int marginRight_;
  int textIndent_;

private:
  void Change(int& field, int value) {
    if (SetIfChanged(field, value)) GeometryChanged();
  }
};
