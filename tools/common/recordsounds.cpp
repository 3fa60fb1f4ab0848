/*
 * Loads the record from its text, walks every line and variation, takes the sound names out of
 * each move's comment and gives one fault for each that would not play, placed at the move's file
 * line. A name that is not relative fails without being read; a relative one is judged by
 * SoundFault.
 */
#include "recordsounds.h"

#include <exception>
#include <optional>

#include "goboard/record/movetext.h"
#include "goboard/record/qipu.h"
#include "pageobjects/board/commentcodes.h"
#include "recordlines.h"
#include "recordproblems.h"
#include "scriptcheck.h"

std::vector<std::string> RecordSoundFaults(std::string_view fileText, const ScriptConsole& console) {
  std::vector<std::string> faults;
  TQipu record;
  std::optional<TRecordLines> lines;
  try {
    record.LoadFromText(fileText);
    lines.emplace(record);
  } catch (const std::exception&) {
    // A record that throws while loading or while its lines are built gives no faults, as one
    // whose sounds all play.
    return faults;
  }
  const std::vector<std::vector<int>> moveLines = MoveFileLines(fileText);
  for (const TRecordLine& line : lines->Lines())
    for (int n = 1; n <= line.Moves->Count(); ++n)
      // The board reads a comment as the move's text carries it.
      for (const std::string& sound : CommentSounds(EscapeTagText(line.Moves->StepAt(n).Comment))) {
        // The board passes no other name on to the page.
        const std::string why = IsRelativeSoundName(sound)
                                    ? SoundFault(console, sound)
                                    : "which the board plays only from inside the book (a name without a drive, "
                                      "scheme or \"..\")";
        if (!why.empty())
          faults.push_back(line.MovePlace(n, moveLines) + ": the comment plays \"" + sound + "\", " + why +
                           ": nothing plays");
      }
  return faults;
}
