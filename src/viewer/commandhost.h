#pragma once
// What the script commands ask of the page view that runs them: page
// objects, scene nodes and form boards found by name, operations on the
// page, its requests, its script, the floating panel, the shelf popup, the
// sounds and the host window, and the objects the commands work on (the
// script's string lists, timers and POST request, the stroke replay, the
// sound recorder and player, the game server's client). The commands
// reach the view only through this. Beyond it they use the objects it
// hands out and the application's services: the shelves, the sound
// devices, the screen, the dialogs, the game server's holder, the
// program's end, and the book package and files that a call names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PageBoard;
class SceneNode;
class TActionRecorder;
class TBitmap;
class TMemoryStream;
class TPostBody;
class TSingleTimer;
class TSound_player;
class TSound_Recorder;
class TStringListList;
class TTimerList;
class TTreateMessage;
class TVCLBoard;

// An edge or size of the floating panel.
enum class PanelEdge { Left, Top, Width, Height };

class CommandHost {
public:
  virtual ~CommandHost() = default;

  // --- The page's objects, compared by name without regard to case ---
  virtual bool HasObjects() const = 0;
  // Every page object with the name, in page order.
  virtual std::vector<TVCLBoard*> ObjectsNamed(std::string_view Name) = 0;
  // The first scene node, and the first form board, with the name; null
  // when there is none.
  virtual SceneNode* NodeNamed(std::string_view Name) = 0;
  virtual PageBoard* FormBoardNamed(std::string_view Name) = 0;
  // Shows or hides the objects whose names the text lists.
  virtual void SetObjectsVisible(const std::string& Names, bool Visible) = 0;
  // Gives the form field with the name its value.
  virtual void SetFormInputValue(const std::string& Name, const std::string& Value) = 0;
  virtual void SetToolGroupPanel(const std::string& Definition) = 0;

  // --- The page's text ---
  // False while the page has no laid-out text.
  virtual bool HasText() const = 0;
  // The top of the paragraph marked with the id, and its height; 0 when
  // no paragraph has the id.
  virtual int FindIdRange(const std::string& Id, int& Height) = 0;
  // Turns the extra font of the paragraphs marked with the name on or off.
  virtual void SetArbiFont(const std::string& Name, bool On) = 0;

  // --- The page ---
  // Fills the stream with the named resource, positioned at its start;
  // empty when there is none.
  virtual void LoadResource(const std::string& Name, TMemoryStream& Stream) = 0;
  // Fills the stream with the member of the open book, positioned at its
  // start; empty when there is no book or no such member.
  virtual void ReadBookMember(const std::string& Member, TMemoryStream& Stream) = 0;
  // A link or directive, handled as a click on it.
  virtual void HandleLink(std::string& Msg) = 0;
  // Empties the page.
  virtual void ResetDocument() = 0;
  // Lays the page's source out again; scripts, timers and the scroll
  // position stay.
  virtual void DocRewrite() = 0;
  // Appends mark-up as a new flow at the end of the page.
  virtual void AppendPageText(const std::string& Text) = 0;
  // Paints the view now.
  virtual void Redraw() = 0;
  virtual int ViewHeight() const = 0;
  // How far the page is scrolled down; setting it moves the bar too, and
  // the caller paints.
  virtual int ScrollY() const = 0;
  virtual void SetScrollY(int Position) = 0;
  // While disabled, the mouse reaches nothing on the page.
  virtual void SetMouseDisabled(bool Disabled) = 0;
  // An item of the view's popup menu; choosing it runs the page's
  // OnMenuClick with its caption.
  virtual void AddMenuItem(const std::string& Caption) = 0;

  // --- The view's requests ---
  // True while requests wait to run.
  virtual bool RequestsWaiting() const = 0;
  // The request that runs once the waiting ones have.
  virtual void SetFollowUp(const std::string& Request) = 0;
  // The request that runs before the waiting ones.
  virtual void SetPriorityRequest(const std::string& Request) = 0;

  // --- The page's script ---
  virtual bool DefinesRoutine(const std::string& Name) const = 0;
  // Compiles the page's program and calls its routine; empty when the page
  // defines no such routine. What the program raises passes through.
  virtual std::string CallRoutine(const std::string& Name, const std::string& Args) = 0;
  virtual void SetScriptVariable(const std::string& Name, const std::string& Value) = 0;
  // What a script block prints, which goes into the page in its place.
  virtual void Echo(std::string_view Text) = 0;

  // --- The floating panel ---
  // Each takes effect at once.
  virtual void SetPanelEdge(PanelEdge Edge, int Value) = 0;
  virtual void SetPanelVisible(bool Visible) = 0;
  // The picture fills the panel, which turns white.
  virtual void ShowPanelPicture(const TBitmap& Picture) = 0;
  // The picture is drawn into the panel as it is.
  virtual void DrawPanelPicture(const TBitmap& Picture) = 0;

  // --- The shelves ---
  virtual const std::string& ShelfFileName() const = 0;
  // The shelf popup for the book's record, for the books' ids, and the
  // book's move to the named shelf.
  virtual void ChooseShelfForBook(const std::string& Record, int ID) = 0;
  virtual void ChooseShelfForBooks(const std::string& IDs, int FirstID) = 0;
  virtual void MoveBookToShelf(const std::string& Record, const std::string& Shelf) = 0;

  // --- The host window ---
  // The open book package; empty when none.
  virtual std::string PackageName() const = 0;
  // Gives the host window the message, which it may answer in place; false
  // when no host listens.
  virtual bool SendToHost(std::string& Msg) = 0;

  // --- Sounds ---
  // Loads the named sound of the page, dropping the call that waits for
  // the end of an earlier one; false when it was not found.
  virtual bool LoadSound(const std::string& Name) = 0;
  // The bytes of the loaded sound.
  virtual std::string_view SoundBytes() const = 0;
  // Plays the loaded sound as Ogg Vorbis; the second form yields the
  // milliseconds after which it has played, none when it does not play.
  virtual void PlayOggSound() = 0;
  virtual std::optional<std::int64_t> PlayOggSoundForLength() = 0;
  // Runs the call once the wave sound has played, or after the time.
  virtual void PlayWaveThenRun(std::string_view Sound, const std::string& Call) = 0;
  virtual void RunAfter(std::int64_t Milliseconds, const std::string& Call) = 0;
  virtual void SetMouseRecording(bool On) = 0;

  // --- The objects the commands work on ---
  // The replay of pen strokes.
  virtual TActionRecorder& Strokes() = 0;
  // The sound recorder: none until a command makes it.
  virtual TSound_Recorder* Recorder() = 0;
  virtual TSound_Recorder& MadeRecorder() = 0;
  // The Ogg Vorbis player; none without the sound libraries.
  virtual TSound_player* Player() = 0;
  // The request that page scripts build part by part, and its sending to
  // `Target` (host and path joined) once it is finished.
  virtual TPostBody& ScriptPost() = 0;
  virtual void SendScriptPost(const std::string& Target) = 0;
  // The page's named timers and string lists; none until a command makes
  // them.
  virtual TTimerList* Timers() = 0;
  // Adds a timer whose ticks run its command.
  virtual void AddTimer(std::unique_ptr<TSingleTimer> Timer) = 0;
  virtual TStringListList* StringLists() = 0;
  virtual TStringListList& MadeStringLists() = 0;
  // The client of the online Go server; none until a command makes it.
  virtual TTreateMessage* GameServer() = 0;
  // The client, made and wired to the view on the first call; the
  // application-wide holder takes the newest client as the current one.
  virtual TTreateMessage& MadeGameServer() = 0;
};
