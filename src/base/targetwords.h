#pragma once
// The words of the host window's marked messages, "____" + target +
// "____" + the rest (messagenames::Targeted): the targets the host
// answers, and the words that some targets take at the start of the rest.
// Pages and the view's commands write them, the host and its windows read
// them; the bytes are what books send, so they never change.
#include <string_view>

namespace targetwords {

// --- Targets ---

// The animation window: "____ANIMATE____" + an animation word below [+
// " " + its value].
inline constexpr std::string_view Animate = "ANIMATE";
// The reader's global data store: a text appended to it, a file's content
// appended to it, the store written to a file.
inline constexpr std::string_view SaveStringToGlobalData = "SAVESTRINGTOGLDATA";
inline constexpr std::string_view SaveStreamToGlobalData = "SAVESTREAMTOGLDATA";
inline constexpr std::string_view SaveGlobalDataToFile = "SAVEGLDATATOFILE";
// The option pool: set a slot ("slot_value"), read a slot ("slot_"; the
// host answers with the value), empty the pool, count its slots (the host
// answers with the number).
inline constexpr std::string_view SetOption = "SETOPTION";
inline constexpr std::string_view GetOption = "GETOPTION";
inline constexpr std::string_view ClearOption = "CLEAROPTION";
inline constexpr std::string_view OptionCount = "VOLUMN";
// The help window closed: the sound list is read again.
inline constexpr std::string_view HelpClosed = "HELPCLOSED";
// The pools of named windows: pop-up windows, windows embedded in the main
// window, windows nested in an embedded one. The rest is a pool word below
// and its argument, or "name_" to ask whether the window exists (answered
// WindowFound or WindowMissing).
inline constexpr std::string_view PopupWindows = "SDIWINDOW";
inline constexpr std::string_view EmbeddedWindows = "INBWINDOW";
inline constexpr std::string_view NestedWindows = "SUBINBWINDOW";
inline constexpr std::string_view WindowFound = "1";
inline constexpr std::string_view WindowMissing = "0";
// The help window, with the document it shows.
inline constexpr std::string_view HelpWindow = "HELPWINDOW";
// A frame's new size: "frame_size".
inline constexpr std::string_view FrameSize = "CHANGEFRAME_W_R";

// Parts the rest of a message: a slot or a window's name from what follows.
inline constexpr char ValueBar = '_';

// --- The animation window's words ---

// Its place and size, with the number as value.
inline constexpr std::string_view AnimateWidth = "WIDTH";
inline constexpr std::string_view AnimateHeight = "HEIGHT";
inline constexpr std::string_view AnimateLeft = "LEFT";
inline constexpr std::string_view AnimateTop = "TOP";
// The package the pictures come from; the list of pictures in it.
inline constexpr std::string_view AnimateArchiveName = "ARCHIVENAME";
inline constexpr std::string_view AnimateFileName = "FILENAME";
// Show and play, pause, play on, stop and hide; no value.
inline constexpr std::string_view AnimateStart = "START";
inline constexpr std::string_view AnimateSuspend = "SUSPEND";
inline constexpr std::string_view AnimateResume = "RESUME";
inline constexpr std::string_view AnimateHide = "HIDE";

// --- The window pools' words, each with its argument ---

inline constexpr std::string_view PoolCreate = "CREATE";
inline constexpr std::string_view PoolDelete = "DELETE";
inline constexpr std::string_view PoolShow = "SHOW";
inline constexpr std::string_view PoolHide = "HIDE";
// Loads a document into a window: "name document".
inline constexpr std::string_view PoolInput = "INPUT";
inline constexpr std::string_view PoolChangeTitle = "CHANGETITLE";
inline constexpr std::string_view PoolChangeCaption = "CHANGECAPTION";

// --- The main window's own word (target messagenames::TopTarget) ---

// Whether the reader may close: "APPLICATION_CLOSE " + CloseRefused (it
// may not) or anything else (it may). Pages set it through the script
// variable of the same name.
inline constexpr std::string_view ApplicationClose = "APPLICATION_CLOSE";
inline constexpr std::string_view CloseRefused = "1";

}  // namespace targetwords
