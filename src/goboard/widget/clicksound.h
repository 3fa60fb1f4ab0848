#pragma once
// The board's click sound: a short knock of wood on wood, made in code as a
// whole RIFF WAV file (16-bit mono PCM), ready for the WAV channel.
#include <string>

const std::string& ClickSoundWav();
