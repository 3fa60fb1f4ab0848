#pragma once
// The sounds of a book as the page view plays them (PLAYSOUND,
// PLAYSOUNDTHENRUN): the kind of a sound by its name, the bytes as newer
// books store them, and whether the bytes play.
#include <string>

#include "base/streams.h"

// By the name: ".WAV" anywhere in it, else ".OGG", in any case; a sound of
// neither kind plays nothing.
enum class SoundKind { None, Wave, OggVorbis };
SoundKind KindOfSound(const std::string& Name);

// Books of this package version and later keep their Ogg sounds with the
// first and last kilobyte exchanged; the exchange is its own inverse, and a
// sound of less than two kilobytes is kept as it is.
inline constexpr int kFirstSwappedVersion = 9;
void SwapOggBlocks(TMemoryStream& Stream);

// Whether the bytes play as a sound of that kind: a WAV file that the WAV
// channel opens, an Ogg Vorbis sound that the player's decoder opens.
bool SoundPlays(SoundKind Kind, const TMemoryStream& Bytes);
