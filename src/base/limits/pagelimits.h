#pragma once
// Every limit of page work: what the pages, their scripts and their objects
// may make the reader do, hold, draw, write or open. Each names its unit and
// what happens past it; the reason for its value is beside it. What a piece
// of page work is, the account it charges, and the one rule by which a limit
// refuses (limits::Refuse): workaccount.h.
//
// To add a limit: put it in the section of its concern (or a new section),
// with a comment of the same shape - what it bounds, "Unit:", "Past it:",
// why this value - and use it where the cost arises. A limit that refuses
// page work reports it by limits::Refuse; one that only clips or drops what
// page data asks for says so. Widths of a file format's fields, bounds on
// what servers send, and sizes of the reader's own caches are no limits of
// page work: they stay beside the code that reads the format, the server or
// the cache. So do the measures of what a structure does or holds (the
// passes a drawing makes over its pixels, the bytes a memo line or a grid
// record holds): they change with that code, and the limits here bound
// what they count.
#include <cstddef>
#include <cstdint>

namespace limits {

// ===== The work of one piece of page work (workaccount.h) =====

// The steps of one piece of page work that a load, a click, an event or a
// request began, with everything it posted. The reader runs some thirty
// million of the simplest steps a second: this is a few seconds, enough for
// a page's honest work and a loop of a few million steps of some statements
// each, so that an endless loop cannot freeze the reader. The setting
// kWorkStepsSetting overrides it (0: no bound).
// Unit: steps. Past it: the work's scripts end with an error and what it
// posted does not run.
inline constexpr std::int64_t kWorkSteps = 100'000'000;
inline constexpr const char* kWorkStepsSetting = "script.step_budget";

// The steps of one tick of a page's timer or one redraw of a self-drawn
// control, with what the tick posted: a few hundredths of a second, while a
// clock or an animation ticks in a few thousand. A lower kWorkSteps lowers
// it alike: it is at most a kTickShareOfWork-th of that.
// Unit: steps. Past it: as kWorkSteps, and the timer stops (it would run out
// at every tick).
inline constexpr std::int64_t kTickSteps = 1'000'000;
inline constexpr std::int64_t kTickShareOfWork = 50;

// The steps that the ticks and redraws of the whole reader take together in
// each second. Each tick has its own bound, but ticks come as often as a
// page asks: some hundredths of a second of a page's steps in the reader
// keep a timer-driven page well under a tenth of a core.
// Unit: steps a second. Past it: a tick or redraw that finds it spent does
// not run; one cut short by it ends there without stopping its timer.
inline constexpr std::int64_t kRecurringStepsPerSecond = 1'500'000;
inline constexpr std::int64_t kRecurringWindowMs = 1000;

// The steps that the events from outside page work (server lines) take
// together in each second: a server's list of thousands of players, each line
// an event of some hundred steps, takes a fraction of it, while a page whose
// handler loops at every line of a long list keeps the reader half free.
// Unit: steps a second. Past it: the next event waits for the next second
// (every event reaches the page, in order); one cut short by it ends there.
inline constexpr std::int64_t kOutsideStepsPerSecond = 15'000'000;
inline constexpr std::int64_t kOutsideWindowMs = 1000;

// The bytes that one piece of page work may write to disk (files, records,
// sounds, the global data): more than the longest sound the recorder keeps.
// Unit: bytes. Past it: the write is refused (nothing is written).
inline constexpr std::int64_t kWrittenBytesOfWork = std::int64_t{128} << 20;

// The bytes that the page work of the whole reader may write in each
// minute: a book writes records and notes of some kilobytes, a recorded
// sound some megabytes; a page that writes in a loop fills no disk.
// Unit: bytes a minute. Past it: the write is refused.
inline constexpr std::int64_t kWrittenBytesPerWindow = std::int64_t{256} << 20;
inline constexpr std::int64_t kWriteWindowMs = 60'000;

// ===== What the primitives charge =====
// The costs in steps that make the bounds above hold for work that is more
// than a simple step: charged where the cost arises, whatever verb reaches
// it.

// A text of up to kFreeBytes costs nothing beyond its step; a longer one
// made, copied, compared or searched costs a step for every kBytesPerStep
// of its bytes (script/values/workmeter.h). A step's own cost covers a text
// that fits a few cache lines; four bytes a step lets an honest loop over
// texts of some hundred bytes run millions of times, while one piece of
// work makes at most 400 MB. A text that a join makes anew costs at least
// as one of kFreeBytes: its room taken and filled takes about as long as
// twenty of the simplest steps however short it is, measured against a
// counting loop in the same run (bench/charges).
// Unit: bytes; bytes a step.
inline constexpr std::size_t kFreeBytes = 64;
inline constexpr std::int64_t kBytesPerStep = 4;

// A line that a text is cut into besides its bytes: each line is a text of
// its own, allocated, copied and later freed, which takes about as long as
// sixteen of the simplest steps.
// Unit: steps a line.
inline constexpr std::int64_t kStepsPerLine = 16;

// The bytes of a book member that page work reads, inflated: inflating runs
// at some hundreds of megabytes a second.
// Unit: bytes a step.
inline constexpr std::int64_t kInflatedBytesPerStep = 16;

// A record of a page's grid that a first look-up by one of its attributes
// indexes: its attributes compared and its value filed, as a few simple
// steps do. Each attribute in use is indexed once, not at each look-up.
// Unit: steps a record.
inline constexpr std::int64_t kStepsPerIndexedRecord = 8;

// A board that a page makes: its parts, rules, record and controls take
// about as long as this many of the simplest steps (its pictures wait until
// it is first shown). A page whose work cannot pay for another board makes
// no more of them.
// Unit: steps a board.
inline constexpr std::int64_t kBoardSteps = 20'000;

// A number that GETRANDOMSTRING draws and writes out.
// Unit: steps a number.
inline constexpr std::int64_t kStepsPerRandomNumber = 8;

// A byte of text that a script lays out in a nested document. Dense text
// lays out in about as long as twenty to thirty of the simplest steps a
// byte, measured against a counting loop in the same run (words of mixed
// Latin and Chinese text the most; tags, tables and form fields less).
// Unit: steps a byte.
inline constexpr std::int64_t kLayoutStepsPerByte = 32;

// A look-up of a file or folder that a page names: its folders walked part
// by part, its place made certain and its kind asked, some tens of system
// calls, some tens of microseconds in all. A name to write is looked up
// again for what it is and where it leads.
// Unit: steps a look-up (twice for a name to write).
inline constexpr std::int64_t kFileLookupSteps = 2'500;

// An entry of a folder that a page lists, whatever it is: read, its name
// converted and its kind asked, a few microseconds, measured against a
// counting loop in the same run (bench/charges).
// Unit: steps an entry.
inline constexpr std::int64_t kFolderEntrySteps = 250;

// A call of a built-in function, whatever it then works out: its name
// found, its arguments read and its result handed back, about as long as
// fifteen to twenty of the simplest steps for short texts, measured against
// a counting loop in the same run (bench/charges). Functions whose own work
// is weighed (SIN, COS, TAN, POINTINPOLYGON) were measured call and all.
// Unit: steps a call.
inline constexpr std::int64_t kBuiltInCallSteps = 20;

// A call of SIN, COS or TAN: its argument read and the function worked
// out, about as long as sixteen of the simplest steps besides its result
// written out with its fraction (kFractionTextSteps), measured against a
// counting loop in the same run (bench/charges).
// Unit: steps a call.
inline constexpr std::int64_t kTrigonometrySteps = 16;

// A call of POINTINPOLYGON: its text read into numbers and the point tested
// against each edge, about as long as fifty of the simplest steps for a
// small polygon besides what its text's bytes are charged.
// Unit: steps a call.
inline constexpr std::int64_t kPolygonTestSteps = 48;

// A number with a fraction written out as text, as arithmetic and the
// built-ins write their results: its fifteen digits worked out and placed,
// about as long as eighty of the simplest steps, measured against a
// counting loop in the same run (bench/charges). A whole number is written
// at the cost of its step.
// Unit: steps a number.
inline constexpr std::int64_t kFractionTextSteps = 80;

// A call of a name that the script does not define, which the page's host
// resolves among its command words, objects and routines: about a
// microsecond, whatever the command then does (what that costs is charged
// where it arises).
// Unit: steps a call.
inline constexpr std::int64_t kHostCallSteps = 30;

// The value of a name that the script does not declare, which the program
// looks up among its globals and then asks the page's host for: about as
// long as four of the simplest steps, measured against a loop that reads a
// declared name in the same run.
// Unit: steps a look-up.
inline constexpr std::int64_t kUndeclaredNameSteps = 4;

// A name that a statement of the language itself (INC, DEC, DELETE,
// COLORTORGB ...) reads or sets: looked up or assigned by its text, about
// as long as eight of the simplest steps, measured against a counting loop
// in the same run (INC, which reads and sets one name, as sixteen; DELETE,
// which reads three and sets one, as thirty-two).
// Unit: steps a name.
inline constexpr std::int64_t kStatementNameSteps = 8;

// A tick of a vector shape's animation, as long as this many of the
// simplest steps, measured against a counting loop in the same run
// (bench/charges): the tick's account and its walk over the items, and a
// repaint that draws, whose painter, transparency pass and copy onto the
// page take far longer than the pixels of a small drawing. Every moving
// shape ticks a hundred times a second: charged to the reader's share for
// recurring work, a page of thousands of them takes that share, not a core.
// Unit: steps a tick; steps an item a tick; steps a repaint.
inline constexpr std::int64_t kShapeTickSteps = 20;
inline constexpr std::int64_t kShapeItemTickSteps = 2;
inline constexpr std::int64_t kShapeRepaintSteps = 160;

// ===== Request queues (viewer/requests/requestqueue.h) =====

// The requests of one piece of work waiting in a page's queue: a page posts
// a handful at a time; a loop that posts without end stops here.
// Unit: requests. Past it: the post is refused.
inline constexpr int kQueuedRequestsOfWork = 1024;

// The requests waiting in one queue, whatever posted them: the events of a
// server's longest lists (20,000 players, each line an event) fit many
// times over.
// Unit: requests. Past it: the post is refused.
inline constexpr std::size_t kQueuedRequests = 200'000;

// The steps that one tick of a queue runs requests for, one after another:
// as many as fit run in the tick, so that a server's list of thousands of
// events is worked off in some ticks and a click behind it comes soon after,
// while the reader still draws and takes input between ticks. A request is
// counted at least kRequestSteps, about what making and running its call
// costs.
// Unit: steps. Past it: the next request waits for the next tick.
inline constexpr std::int64_t kQueueTickSteps = 2'000'000;
inline constexpr std::int64_t kRequestSteps = 2'000;

// ===== The script language =====

// The longest text a script may make. Doubling a text in a loop would
// otherwise take all memory within seconds; a page's whole text is far
// shorter, and a nested document holds at most a megabyte.
// Unit: bytes. Past it: refused.
inline constexpr std::size_t kTextLength = 16u << 20;

// The bytes that the texts pages make hold together, over every view, frame
// and window: the values of variables, the elements of arrays, and every
// store a page can grow, from named lists and grid records to memos, POST
// bodies and the global data (script/values/textbudget.h). Eight of the
// longest texts; a real book's scripts hold some kilobytes, and with
// kPicturePixels it keeps a reader showing hostile pages within a gigabyte.
// Unit: bytes. Past it: refused; what was held stays.
inline constexpr std::int64_t kScriptTextBytes = std::int64_t{128} << 20;

// The elements of one array, so that a declaration cannot exhaust memory.
// Unit: elements. Past it: refused.
inline constexpr std::int64_t kArrayElements = 1'000'000;

// The longest expression text a script may give: expressions in books are a
// few hundred bytes; the bound keeps the reduction, which writes the token
// text out again after an operation whose result is no clean token, from
// taking seconds on a huge text.
// Unit: bytes. Past it: refused.
inline constexpr std::size_t kExpressionLength = 65536;

// How deep groups nest in one expression, so that a text cannot exhaust the
// stack.
// Unit: levels. Past it: refused.
inline constexpr int kExpressionNesting = 200;

// How deep calls nest, so that a routine calling itself without end cannot
// exhaust the stack.
// Unit: calls. Past it: refused.
inline constexpr int kCallNesting = 150;

// The numbers that GETRANDOMSTRING puts in order: it builds the whole
// permutation as text.
// Unit: numbers. Past it: refused.
inline constexpr int kRandomStringCount = 100'000;

// The named timers, and the named string lists with the bytes of their
// names and lines, of one registry (the page's, or one self-drawn control's): a
// script that makes them in a loop would otherwise hold the reader's timers
// or fill memory. A book's word lists are far smaller; their bytes are
// taken from kScriptTextBytes too.
// Unit: timers; lists; bytes. Past it: refused (nothing is made or added).
inline constexpr int kTimersOfRegistry = 1024;
inline constexpr int kStringListsOfRegistry = 1024;
inline constexpr std::size_t kStringListBytes = 64u << 20;

// The shortest interval of a named timer, and of a board's autoplay that a
// page's sound paces: the platform the books were made for never ticks a
// timer sooner, so a book that asks for less ticks as it did there.
// Unit: milliseconds. Past it: held at the bound.
inline constexpr int kTimerIntervalMs = 10;

// The ticks a second that the running named timers of every registry, in
// every view, frame and window, ask for together. Each tick wakes the
// reader whether or not its command runs (the window of steps for
// recurring work skips a tick's scripts, not the tick), so the timers of
// one registry at the shortest interval, or of many controls or frames,
// would otherwise keep a core busy. A clock ticks once a second and an
// animation some tens of times.
// Unit: ticks a second. Past it: a start, or a new interval of a running
// timer, is refused; the timer stays as it was.
inline constexpr std::int64_t kTimerTicksPerSecond = 1000;

// The items that pages add to a view's popup menu. Pages never take them
// away, so a page that adds an item at every tick, at every layout or in a
// loop would otherwise grow the menu, and the windows it opens, without
// end; a book's menu has a few. Their captions are taken from
// kScriptTextBytes.
// Unit: items. Past it: refused (no item is added).
inline constexpr int kMenuItems = 256;

// ===== Mark-up and scenes =====

// Lengths that pages give (sizes, margins, indents, line heights, widths)
// and the coordinates made from them (markup/pagelengths.h), so that the
// sums layout makes stay far from the bounds of the numbers.
// Unit: pixels. Past it: held at the bound.
inline constexpr int kPageLength = 1 << 24;
inline constexpr int kPageCoordinate = 1 << 28;

// Margins and indents of a rich-text box: pixels inside a bitmap, whose
// side is at most kBitmapSide.
// Unit: pixels. Past it: held at the bound.
inline constexpr int kBoxLength = 32767;

// Numbers of a scene's nodes (places, sizes, steps).
// Unit: the number. Past it: held at the bound.
inline constexpr int kSceneNumber = 1'000'000;

// How deep page data may drive the recursion of reading it: tables inside
// each other's cells, SCRIPT output holding further SCRIPT blocks, elements
// nested in one of their own name.
// Unit: levels. Past it: the deeper part is left out.
inline constexpr int kTableNesting = 64;
inline constexpr int kScriptOutputNesting = 64;
inline constexpr int kTagNesting = 64;

// ===== Pictures and drawing =====

// The largest bitmap, made or read: a side of 32767 pixels, 2^26 pixels in
// all (256 MB at 32 bits a pixel). A picture is measured by the sides its
// header declares before it is decoded (platform/picturesides.h).
// Unit: pixels. Past it: refused (the bitmap stays empty).
inline constexpr int kBitmapSide = 32767;
inline constexpr std::int64_t kBitmapPixels = std::int64_t{1} << 26;

// The pixels that the program's bitmaps and decoded pictures hold
// together, over every view, frame and window (platform/pixelbudget.h):
// two of the largest bitmaps, 384 MB at three bytes a pixel and 512 MB at
// four, while a real book (pages of a few screens) uses a small part.
// Unit: pixels. Past it: refused (the bitmap stays empty, drawn as nothing).
inline constexpr std::int64_t kPicturePixels = std::int64_t{1} << 27;

// The frames of one animated GIF: each costs its decoding and its image
// whatever its pixels, and a picture of a few kilobytes packed can hold
// millions of one-pixel frames. Real animations have some hundreds at most.
// Unit: frames. Past it: the picture keeps its first frames.
inline constexpr int kGifFrames = 4096;

// The pixels that the decoded frames of one GIF hold.
// Unit: pixels. Past it: the picture keeps the frames read so far.
inline constexpr std::int64_t kGifDecodedPixels = std::int64_t{32} * 1024 * 1024;

// The scans of a progressive JPEG that are read: each is a pass over the
// coefficients of its pixels, and a picture of a few kilobytes can hold
// thousands. The scans stop at kJpegScanPixels pixel passes (pixels times
// scans), and at kJpegScans for small pictures. Encoders write about ten
// scans, and a picture of 4096 x 4096 may have 128.
// Unit: pixels times scans; scans. Past it: the picture is refused as
// damaged.
inline constexpr std::int64_t kJpegScanPixels = std::int64_t{1} << 31;
inline constexpr int kJpegScans = 1000;

// The pixels that a page's shapes, boards and self-drawn controls may draw
// in one paint (platform/drawbudget.h): eight screens of 1920 x 1080, far
// more than the objects a page shows at once, a paint of a fraction of a
// second.
// Unit: pixels a paint. Past it: refused (the object is drawn empty).
inline constexpr std::int64_t kPaintPixels = std::int64_t{1} << 24;

// What timers' ticks draw, from an allowance that refills with the clock: a
// few per cent of a core for the passes over them, far more than a book's
// animations draw (a drawing of 380 x 200 changing three times a second
// draws about a million).
// Unit: pixels a second. Past it: refused (the object is drawn empty).
inline constexpr std::int64_t kTickPixelsPerSecond = std::int64_t{1} << 24;

// What a drawing costs the budgets above at least, whatever pixels it
// covers: an item of a vector drawing still takes the painter's set-up, a
// frame of an animated GIF a painter and a redraw of its canvas, so that
// many tiny ones cost their number. (How many passes over its pixels an
// object's drawing makes is counted beside the code that draws it.)
// Unit: pixels an item; pixels a frame.
inline constexpr std::int64_t kPixelsPerDrawing = 64;
inline constexpr std::int64_t kPixelsPerGifFrame = 4096;

// The rays of a star a page draws: more look the same at any size a picture
// can have.
// Unit: rays. Past it: held at the bound.
inline constexpr int kStarRays = 10000;

// The pixel size of a font a page asks for: larger glyphs are of no use on
// a page and cost the rasteriser time and memory.
// Unit: pixels. Past it: held at the bound.
inline constexpr std::int64_t kFontPixelSize = 2048;

// ===== Page objects =====

// The named bitmaps of one self-drawn control, and the pixels that the
// named bitmaps of every control hold together (about 100 MB at three bytes
// a pixel).
// Unit: bitmaps; pixels. Past it: refused (nothing is kept).
inline constexpr int kControlBitmaps = 256;
inline constexpr std::int64_t kControlBitmapPixels = std::int64_t{1} << 25;

// The bytes of script units that the self-drawn controls alive have loaded
// together: a page whose many controls each load a large unit would
// otherwise compile it once per control.
// Unit: bytes. Past it: the unit is not loaded.
inline constexpr std::size_t kUnitTextBytes = 4 << 20;

// The bytes that reading one script unit copies for its elements, for each
// byte of the unit: each routine header's name and parameter text as far as
// they reach into the unit, each body, each variable name with its array
// size, and each declaration that ends a variable section. A unit copies a
// header about twice (an implementation's body holds its header again), its
// bodies and declarations once, and the size of an array after each name
// declared with it. Headers that each reach to the end of the unit, or a
// size repeated after thousands of names, would take memory and time in the
// square of the unit's length.
// Unit: bytes a byte of the unit. Past it: the reading stops with the
// unit's error; what was read until then stays.
inline constexpr std::int64_t kUnitCopiedBytesPerByte = 8;

// The program text that one item of a vector shape holds as frames, and
// that the items of one shape hold together: a frame list that names a
// large member on each of many lines would otherwise keep a copy of it for
// every line, gigabytes from a small book.
// Unit: bytes. Past it: the rest of the list is not read.
inline constexpr std::size_t kFrameProgramBytes = 16u << 20;
inline constexpr std::size_t kShapeFrameBytes = 2 * kFrameProgramBytes;

// Nested documents: how many lay out their text around each other (a page
// whose control loads that page into a document of its own would otherwise
// nest without end), how many are alive at one time, and the bytes of text
// they hold together (a page that loads a large text into every document it
// makes would otherwise read it once per document).
// Unit: levels; documents; bytes. Past it: not laid out; not made; not
// loaded.
inline constexpr int kNestedDocumentNesting = 64;
inline constexpr int kNestedDocuments = 256;
inline constexpr std::size_t kNestedDocumentText = 1 << 20;

// The boards that pages hold together, over every view, frame and window.
// Each piece of work pays for the boards it makes (kBoardSteps), but a
// board stays with its page and holds its rules, record, comment pane and
// button strip, some 90 KB whatever its size on the page: a page that
// appends a board at every tick of its timer would otherwise fill memory
// at some megabytes a second. A book's page shows a few.
// Unit: boards. Past it: refused (no board is made).
inline constexpr int kBoards = 1024;

// The window controls that pages hold together, over every view, frame and
// window (TControl::Counted()): the edits, text areas, buttons, lists and
// record grids that pages, their forms and their scenes make. They stay
// with their page, each with its native widget of some 8 to 30 KB, and
// drawing one makes Qt pass over every widget of its window, so that a
// page of them loads in the square of their number: at the bound a page of
// record grids, the dearest, loads and draws in about a second, one of
// edits in a fifth of that. A book's form has some tens.
// Unit: window controls. Past it: refused (neither the control nor its
// object or field is made).
inline constexpr int kWindowControls = 512;

// A page's minimum row count of a record grid: far more rows than any list
// fills, and the row table of a hostile page stays small.
// Unit: rows. Past it: held at the bound.
inline constexpr int kGridRows = 10000;

// ===== Windows and frames =====

// The windows that pages make by name, over the pools of pop-up and
// embedded windows and the nested pool of every embedded window
// (shell/poolwindowbudget.h). A book shows a few at a time; each costs its
// viewer, its widgets and their buffers (20,000 took two gigabytes).
// Unit: windows. Past it: refused (no window is made).
inline constexpr int kPoolWindows = 64;

// How deep framesets nest, and the frames one frameset makes in all (each
// leaf frame is a page viewer of its own, and 255 rows of 255 columns would
// ask for 65,025 of them).
// Unit: levels; frames. Past it: deeper sets are left empty, further groups
// not made.
inline constexpr int kFramesetNesting = 16;
inline constexpr int kFramesetFrames = 256;

// ===== Books and sounds =====

// A member of a book package that is inflated into memory: a small package
// could otherwise claim (and deliver) gigabytes. Books hold pages,
// pictures, records and sounds far below it. The setting kMemberBytesSetting
// overrides it.
// Unit: bytes. Past it: the member reads as empty.
inline constexpr int kMemberBytes = 128 << 20;
inline constexpr const char* kMemberBytesSetting = "package.max_member_bytes";

// The sound the recorder keeps: 6000 seconds at 16000 bytes a second.
// Unit: bytes. Past it: the recording stops by itself.
inline constexpr std::uint32_t kRecordingBytes = 6000u * 16000u;

}  // namespace limits
