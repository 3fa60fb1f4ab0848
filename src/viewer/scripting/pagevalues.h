#pragma once
// The names that the page view answers its scripts' look-ups with, besides
// the scripts' own variables (TDOCViewer::ScriptSystemValue).
#include <string_view>

namespace pagevalues {

inline constexpr std::string_view Version = "GETVERSION";
inline constexpr std::string_view ParentTitle = "PARENTWTITLE";
inline constexpr std::string_view ArchiveName = "ARCHIVENAME";
inline constexpr std::string_view ExePath = "EXEPATH";
inline constexpr std::string_view Width = "WIDTH";
inline constexpr std::string_view Height = "HEIGHT";
inline constexpr std::string_view Names[] = {Version, ParentTitle, ArchiveName, ExePath, Width, Height};
// A value of the book's label: the prefix, then the label's key.
inline constexpr std::string_view LabelPrefix = "GETVALUEFROMLABEL_";

}  // namespace pagevalues
