#pragma once
// Ogg Vorbis encoding of computed samples with libvorbisenc: the sample
// book's sound and the sounds of the tests, the benchmark and the fuzz
// seeds are made with it, so that no sound file is checked in.
#include <optional>
#include <span>
#include <string>

// Samples interleaved by channel, each from -1 to 1, at `Rate` frames a
// second; `Quality` from -0.1 to 1. Empty when the encoder refuses the
// settings.
std::optional<std::string> EncodeOggVorbis(std::span<const float> Samples, int Rate, int Channels, float Quality);
