#pragma once
// The keyless scrambler of short texts that cross the process boundary
// (command-line argument, inter-process texts, the sound list, the window
// handle file). Every byte becomes a group of four upper-case hexadecimal
// digits: the byte times the multiplier, behind a random filler (C0 to FF)
// when the product is short. It hides text from a casual look, nothing more.
#include <optional>
#include <string>
#include <string_view>

// The multiplier: the setting "scrambler.multiplier", a two-digit number
// (default 37); every program that scrambles or descrambles must use the
// same value.
int ScrambleMultiplier();

std::string ScrambleText(std::string_view text);

// Reads groups of four characters (the last may be shorter), either case;
// a group that begins with C, D, E or F loses its two filler digits. Gives
// nothing when a group is not a hexadecimal number.
std::optional<std::string> UnscrambleText(std::string_view scrambled);
