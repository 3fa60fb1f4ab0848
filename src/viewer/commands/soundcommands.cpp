// The commands on the view's sound devices: the pen-stroke replay and the
// mouse recorder, the sound recorder with its slots, the Ogg Vorbis player
// and the volumes. The view makes its sound recorder when a command first
// needs it; without the sound libraries it has no player, and the player
// commands do nothing. The book's sounds (PLAYSOUND, PLAYSOUNDTHENRUN) are
// verbs that the page shares with the other hosts
// (viewer/scripting/hostverbs.h).
#include <array>

#include "base/stringlist.h"
#include "base/sysutils.h"
#include "platform/audiodevice.h"
#include "script/callarguments.h"
#include "sound/sound_player.h"
#include "sound/sound_recorder.h"
#include "viewer/commands/scriptcall.h"
#include "viewer/media/actionrecorder.h"
#include "viewer/media/viewmedia.h"

namespace {

using namespace commands;

// The argument as one number.
int Number(std::string_view args) { return StrToInt(Trim(Cleaned(args))); }

// --- Pen strokes and the mouse recorder ---

void LoadActionString(ScriptCall& call) {
  TMemoryStream stream;
  call.Book.LoadResource(Trim(Cleaned(call.Args)), stream);
  TStringList lines;
  lines.LoadFromStream(stream);
  call.Sounds.Media().Strokes().LoadFromText(lines.Text());
}

void ActionSeek(ScriptCall& call) { call.Sounds.Media().Strokes().Seek(Number(call.Args)); }
void ActionPause(ScriptCall& call) { call.Sounds.Media().Strokes().Pause(); }
void ActionContinue(ScriptCall& call) { call.Sounds.Media().Strokes().Resume(); }
void ActionPlay(ScriptCall& call) { call.Sounds.Media().Strokes().Play(); }

void StartMouseRecorder(ScriptCall& call) { call.Sounds.Media().StartMouseRecording(); }
void StopMouseRecorder(ScriptCall& call) { call.Sounds.Media().StopMouseRecording(); }

void ClearMouseRecorder(ScriptCall& call) {
  call.Sounds.Media().Strokes().Clear();
  call.Page.Redraw();
}

// --- The sound recorder ---

void StartRecord(ScriptCall& call) {
  TSound_Recorder& recorder = call.Sounds.Media().MadeRecorder();
  if (recorder.State() == TSound_Recorder::kIdle) recorder.StartRecord();
}

void PrepareSoundPool(ScriptCall& call) { call.Sounds.Media().MadeRecorder().PrepareSlots(Number(call.Args)); }

// The commands below do nothing while the view has no recorder.
template <void (*Work)(TSound_Recorder&, std::string_view)>
void WithRecorder(ScriptCall& call) {
  if (TSound_Recorder* recorder = call.Sounds.Media().Recorder()) Work(*recorder, call.Args);
}

void StopRecord(TSound_Recorder& recorder, std::string_view) {
  if (recorder.State() == TSound_Recorder::kRecording) recorder.StopRecord();
}

void TestSound(TSound_Recorder& recorder, std::string_view) {
  if (recorder.State() == TSound_Recorder::kIdle) recorder.PlayRecording();
}

void ClearSoundRecorder(TSound_Recorder& recorder, std::string_view) { recorder.Clear(); }
void SoundStop(TSound_Recorder& recorder, std::string_view) { recorder.StopSound(); }
void SoundPause(TSound_Recorder& recorder, std::string_view) { recorder.PauseSound(); }
void SoundContinue(TSound_Recorder& recorder, std::string_view) { recorder.ResumeSound(); }
void SaveSoundToPool(TSound_Recorder& recorder, std::string_view args) { recorder.SaveToSlot(Number(args)); }
void PlaySoundFromPool(TSound_Recorder& recorder, std::string_view args) { recorder.PlaySlot(Number(args)); }

// "slot,file": the file name may hold commas. The recorder keeps it inside
// data\.
void SaveSoundToFile(TSound_Recorder& recorder, std::string_view args) {
  const std::string text = Cleaned(args);
  recorder.SaveSlotToFile(StrToInt(Trim(Item(text, 0))), Trim(AfterItems(text, 1)));
}

void LoadSoundToPoolFromFile(TSound_Recorder& recorder, std::string_view args) {
  const std::string text = Cleaned(args);
  recorder.LoadSlotFromFile(StrToInt(Trim(Item(text, 0))), Trim(AfterItems(text, 1)));
}

// --- The player ---

// The commands below do nothing while the view has no player.
template <void (*Work)(TSound_player&, ScriptCall&)>
void WithPlayer(ScriptCall& call) {
  if (TSound_player* player = call.Sounds.Media().Player()) Work(*player, call);
}

void SoundJump(TSound_player& player, ScriptCall& call) { player.JumpTo(StrToInt(Trim(SoundName(call.Args)))); }
void AudioStop(TSound_player& player, ScriptCall&) { player.Stop(); }
void AudioPause(TSound_player& player, ScriptCall&) { player.Pause(); }
void AudioContinue(TSound_player& player, ScriptCall&) { player.Resume(); }
void SetPlayerVol(TSound_player& player, ScriptCall& call) { player.SetVolume(Number(call.Args)); }
// A bare number.
void GetPlayerVol(TSound_player& player, ScriptCall& call) { call.Result = IntToStr(player.GetVolume()); }

// The device volume of both channels, 0 to 255; the device holds a level to
// that range, so that one channel never spills into the other.
void SetVol(TSound_player&, ScriptCall& call) { Current<AudioDevice>().SetVolumeLevel(Number(call.Args)); }
void GetVol(TSound_player&, ScriptCall& call) { call.Result = IntToStr(Current<AudioDevice>().VolumeLevel()); }

// Quoted: "0" without a player, else "1" playing, "2" paused, "3" idle.
void GetAudioStatus(ScriptCall& call) {
  TSound_player* player = call.Sounds.Media().Player();
  call.Result = Quoted(IntToStr(player ? player->GetStatus() + 1 : 0));
}

// Quoted milliseconds played; "0" without a player.
void GetAudioTimePast(ScriptCall& call) {
  TSound_player* player = call.Sounds.Media().Player();
  call.Result = Quoted(IntToStr(player ? player->GetPosition() : 0));
}

constexpr std::array kSoundCommands{
    CommandWord{"LOADACTIONSTRING", LoadActionString},
    CommandWord{"ACTIONSEEK", ActionSeek},
    CommandWord{"ACTIONPAUSE", ActionPause},
    CommandWord{"ACTIONCONTINUE", ActionContinue},
    CommandWord{"ACTIONPLAY", ActionPlay},
    CommandWord{"STARTMOUSERECORDER", StartMouseRecorder, WordRule::Exact},
    CommandWord{"STOPMOUSERECORDER", StopMouseRecorder, WordRule::Exact},
    CommandWord{"CLEARMOUSERECORDER", ClearMouseRecorder, WordRule::Exact},
    CommandWord{"STARTRECORD", StartRecord},
    CommandWord{"STOPRECORD", WithRecorder<StopRecord>},
    CommandWord{"CLEARSOUNDRECORDER", WithRecorder<ClearSoundRecorder>},
    CommandWord{"PREPARESOUNDPOOL", PrepareSoundPool},
    CommandWord{"SAVESOUNDTOPOOL", WithRecorder<SaveSoundToPool>},
    CommandWord{"SAVESOUNDTOFILE", WithRecorder<SaveSoundToFile>},
    CommandWord{"LOADSOUNDTOPOOLFROMFILE", WithRecorder<LoadSoundToPoolFromFile>},
    CommandWord{"PLAYSOUNDFROMPOOL", WithRecorder<PlaySoundFromPool>},
    CommandWord{"TESTSOUND", WithRecorder<TestSound>},
    CommandWord{"SOUNDSTOP", WithRecorder<SoundStop>, WordRule::Exact},
    CommandWord{"SOUNDPAUSE", WithRecorder<SoundPause>, WordRule::Exact},
    CommandWord{"SOUNDCONTINUE", WithRecorder<SoundContinue>, WordRule::Exact},
    CommandWord{"SOUNDJUMP", WithPlayer<SoundJump>, WordRule::Exact},
    CommandWord{"AUDIOSTOP", WithPlayer<AudioStop>, WordRule::Exact},
    CommandWord{"AUDIOPAUSE", WithPlayer<AudioPause>, WordRule::Exact},
    CommandWord{"AUDIOCONTINUE", WithPlayer<AudioContinue>, WordRule::Exact},
    CommandWord{"GETAUDIOSTATUS", GetAudioStatus, WordRule::Exact},
    CommandWord{"GETAUDIOTIMEPAST", GetAudioTimePast, WordRule::Exact},
    CommandWord{"SETPLAYERVOL", WithPlayer<SetPlayerVol>},
    CommandWord{"GETPLAYERVOL", WithPlayer<GetPlayerVol>},
    CommandWord{"SETVOL", WithPlayer<SetVol>},
    CommandWord{"GETVOL", WithPlayer<GetVol>},
};

}  // namespace

std::span<const CommandWord> SoundCommands() { return kSoundCommands; }
