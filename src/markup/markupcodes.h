#pragma once
// Codes that travel inside the mark-up engine's texts and fields. The parser
// writes the text of a run that stands for an embedded object, a picture or
// ruby with a three-character mark in front; layout, painting and the
// object factory read the mark back. Alignment values are the ones pages,
// scripts and tables hand on; font styles are the canvas font's bits (fsBold
// and the others in platform/font.h).
#include <cstddef>
#include <cstdint>

namespace markup {

// Embedded objects: mark, form name, " ", the tag's text, and for elements
// with a body the mark again and the body.
inline constexpr char kMarkFormInput[] = "%^%";     // INPUT inside a FORM
inline constexpr char kMarkInput[] = "%3%";         // INPUT outside forms
inline constexpr char kMarkSelect[] = "%1%";        // SELECT with its options
inline constexpr char kMarkFormTextArea[] = "%&%";  // TEXTAREA inside a FORM
inline constexpr char kMarkTextArea[] = "%2%";      // TEXTAREA outside forms
inline constexpr char kMarkGridObject[] = "%5%";    // GRIDOBJECT, the record grid
inline constexpr char kMarkSelfSvg[] = "%4%";       // SELFSVG, the vector shape
inline constexpr char kMarkSelfControl[] = "%@%";   // SELFCONTROL, the self-drawn control
inline constexpr char kMarkDefineItem[] = "%$%";    // DEFINEITEM
inline constexpr char kMarkBoardShow[] = "%~%";     // BOARDSHOW, the page board
inline constexpr char kMarkBoardInput[] = "%*%";    // BOARDINPUT, the board of forms
// A picture (IMG): the mark and the tag's attribute text.
inline constexpr char kMarkPicture[] = "%#%";
// Ruby: the mark, the base, kRubyPart, the upper text, kRubyPart and the
// lower text; each part is a sequence of pieces that start with kRubyPiece.
inline constexpr char kMarkRuby[] = "%0%";
inline constexpr char kRubyPart[] = "(***)";
inline constexpr char kRubyPiece[] = "$$$$";
// Every mark is this long.
inline constexpr std::size_t kMarkSize = 3;

// Align of flows and runs.
enum : std::uint8_t { kAlignLeft = 0, kAlignCentre = 2 };
// VertAlign of runs: where a run sits on its line.
enum : std::uint8_t { kVertAlignBottom = 0, kVertAlignTop = 2, kVertAlignMiddle = 3 };

}  // namespace markup
