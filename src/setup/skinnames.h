#pragma once
// The names of the skin pictures that the setup programs' windows are
// painted with; the build's art tool draws a picture of each name at the
// size given here. A button has a normal picture and a hover picture whose
// name adds HoverSuffix.
#include <string>
#include <string_view>

#include "base/colors.h"

namespace skin {

// The skin's colours: the body of pages and prompts, the title strips,
// frames and text, and the highlight of hover pictures and the progress.
inline constexpr TColor Paper = RGB(244, 234, 208);
inline constexpr TColor Ink = RGB(44, 58, 66);
inline constexpr TColor Accent = RGB(176, 118, 52);

// The installer's pages, 500 × 384, drawn at 1,1 of the 502 × 386 pages.
inline constexpr std::string_view WelcomePage = "welcome";
inline constexpr std::string_view LicencePage = "licence";
inline constexpr std::string_view DestinationPage = "destination";
inline constexpr std::string_view ProgressPage = "progress";
inline constexpr std::string_view FinishPage = "finish";
// The uninstaller's pages, 407 × 155: the question and the removal.
inline constexpr std::string_view QuestionPage = "question";
inline constexpr std::string_view RemovingPage = "removing";
// The prompts, 352 × 212: the message prompt and the yes/no prompt.
inline constexpr std::string_view TipPrompt = "tip";
inline constexpr std::string_view AskPrompt = "ask";

// The installer's buttons, 84 × 29.
inline constexpr std::string_view NextButton = "next";
inline constexpr std::string_view CancelButton = "cancel";
inline constexpr std::string_view BackButton = "back";
inline constexpr std::string_view AgreeButton = "agree";
inline constexpr std::string_view InstallButton = "install";
inline constexpr std::string_view FinishButton = "done";
// 69 × 29.
inline constexpr std::string_view BrowseButton = "browse";
// The small buttons of the prompts and the uninstaller, 67 × 23.
inline constexpr std::string_view OkButton = "small_ok";
inline constexpr std::string_view DismissButton = "small_cancel";
inline constexpr std::string_view YesButton = "small_yes";
inline constexpr std::string_view NoButton = "small_no";

inline constexpr std::string_view HoverSuffix = "_on";
inline std::string Hover(std::string_view button) { return std::string(button) + std::string(HoverSuffix); }

}  // namespace skin
