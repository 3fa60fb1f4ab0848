#pragma once
// Transitions between pictures for self-drawn surfaces: fading toward or
// from a colour, cross-fading and sliding. Percentages run from 0 to 100;
// values outside are taken as 0 or 100. Mixed bytes round half to even.
#include "base/colors.h"

class TBitmap;

// Mixes every pixel of `source` toward `colour`: 0 % gives the source,
// 100 % the colour. The output takes the source's size; both become 24-bit.
// The colour's lowest byte mixes into the stored blue byte and its third
// byte into the stored red byte, so a colour number written as $RRGGBB
// comes out as written.
void FadeBitmapToColor(TBitmap& source, TColor colour, int percent, TBitmap& output);
// The reverse: 0 % gives the colour, 100 % the source.
void FadeColorToBitmap(TColor colour, TBitmap& source, int percent, TBitmap& output);
// 0 % gives `first`, 100 % `second`. Pictures of different sizes leave the
// output untouched.
void BlendBitmaps(TBitmap& first, TBitmap& second, int percent, TBitmap& output);
// Draws `to` and then `from` on the output (which takes from's size and is
// not cleared), both shifted by percent of the width or height: 1 both move
// right, 2 left, 3 down, 4 up; any other direction draws both in place.
void SlideBitmaps(TBitmap& from, TBitmap& to, int percent, int direction, TBitmap& output);
