#pragma once
// The one notice about a machine without a sound card: a sound that a page
// or the user asks for plays on a device that nobody hears, so the first
// such sound tells the user why it stays silent; later ones say nothing.
void TellIfNoSoundCard();
