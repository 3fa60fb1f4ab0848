#pragma once
// What the script commands may ask of the page view that runs them: the
// page (its content, scene, objects and form fields), the view's owned
// parts (the request queue, the script host, the media, the floating
// panel, the shelf popup, the script's own POST request, its timers and
// string lists, the game server's client), the host window's channel and a
// few operations of the view. Commands see the view only through this, so
// what they touch is what it names.
#include <memory>
#include <string>

class FloatingPanel;
class PageCore;
class RequestQueue;
class ScriptHost;
class ShelfChooser;
class SoundThenRun;
class TFormObject;
class TMemoryStream;
class TPostBody;
class TSingleTimer;
class TStringListList;
class TTimerList;
class TTreateMessage;
class ViewMedia;

class CommandHost {
public:
  virtual ~CommandHost() = default;

  // --- The page ---
  virtual PageCore& Page() = 0;
  virtual TFormObject& Forms() = 0;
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

  // --- The host window ---
  // The open book package; empty when none.
  virtual std::string PackageName() const = 0;
  virtual const std::string& ShelfFileName() const = 0;
  // Gives the host window the message, which it may answer in place; false
  // when no host listens.
  virtual bool SendToHost(std::string& Msg) = 0;

  // --- The view's parts ---
  virtual RequestQueue& Requests() = 0;
  virtual ScriptHost& Script() = 0;
  // The call that waits for the end of a sound.
  virtual SoundThenRun& SoundDelay() = 0;
  virtual ViewMedia& Media() = 0;
  virtual FloatingPanel& Panel() = 0;
  virtual ShelfChooser& Shelves() = 0;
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
