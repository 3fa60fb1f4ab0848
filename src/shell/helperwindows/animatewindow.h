#pragma once
// The animation window: a borderless window above the others that plays a
// frame animation read from a frame list, from a package or from files of
// the install folder. White lets the desktop through.
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/controls/form.h"
#include "shell/helperwindows/animatebox.h"

class TAnimateWindow : public TForm {
public:
  static constexpr int kWidth = 386;
  static constexpr int kHeight = 251;

  TAnimateWindow();

  // The package that holds the frame list and the pictures; "" for files.
  // Like the files, it is read only when it lies inside the install folder.
  void SetArchiveName(const std::string& Path);
  void LoadFrameList(const std::string& Name);
  void SetFrames(const std::string& Text);
  void PauseAnimation();
  void ResumeAnimation();
  // Fills `Bitmap` with the picture `Name`; a name holding ".JPG" in any
  // case is a JPEG picture, any other a BMP one. A picture that is missing
  // or not of its kind leaves the bitmap as it was.
  void LoadFrameImage(TBitmap& Bitmap, const std::string& Name);

  // One "ANIMATE" word with its value.
  void Command(const std::string& Word, const std::string& Value);

  std::string ArchiveName;
  std::vector<std::string> FrameLines;
  std::unique_ptr<TAnimateBox> Box;

private:
  // The bytes of a member of the archive, or of a file, inside the install
  // folder; nothing when there is none.
  std::optional<std::string> ReadNamed(const std::string& Name);
};

// The picture kind a frame's name tells.
TPictureFormat FrameFormat(const std::string& Name);
