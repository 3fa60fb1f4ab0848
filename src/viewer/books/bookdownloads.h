#pragma once
// The page view's downloader and what its transfers are for: a page or a
// project from the server, a book the view fetches itself, the server's
// reply to a book request and a new update program with its signature. It
// keeps the server id and announced size of the book whose request waits,
// and the query that pages fetched from the server carry, and turns the
// downloader's notices into what the view does next.
//
// A transfer starts only when the downloader is free (a page or book asked
// for meanwhile is refused with the busy box, so that no click goes
// unanswered); its end, however it ended, forgets its purpose, so nothing
// of one download is left for the next. A page, a book or an update
// program that cannot be fetched, or that arrived and cannot be saved, is
// told to the user in a message box that says why. Files land in the cache
// and data folders under plain names the part makes from the server's
// (never a path, a line end or another control byte; a page's cut to the
// length the host takes; a book's only of GBK characters, so that its host
// file reads back as the name). A book is kept and shelved only when it is a
// book package, under the name its shelf record holds, and never in the
// place of a file that stands in data\: it takes a free name beside it. An
// update program asked for while a transfer runs is kept here, apart from
// the view's requests, and fetched as soon as that transfer has ended.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits/workaccount.h"
#include "base/weakref.h"
#include "net/http/loadfile.h"

class TProgressBar;
struct ServerAddress;

// What the downloader's transfer is for.
struct DownloadPurpose {
  enum Kind : std::uint8_t {
    None,
    // A page or a project package, to the cache file Target.
    Page,
    // A new update program, staged once whole in a cache file of its own.
    Update,
    // Its detached signature, fetched from beside it on the server to the
    // cache file Target + ".sig", Target being the program's; the host is
    // handed the program after it.
    UpdateSignature,
    // A book package fetched by the view itself, to data\ Target.
    FreeBook,
    // The server's text reply to a book request; Target is the name the
    // download centre saves the book under in data\.
    ServerBook,
  };
  Kind What = None;
  std::string Target;
  // The server's id of the book that a book request asks for.
  int BookID = 0;
  // A page download that is opened as a project package: the name the
  // server gave it holds ".prj" (the cache file's may not, cut to fit).
  bool Project = false;
};

class BookDownloads : public TWeakTarget {
public:
  // `ExeFolder`: the install folder as system text, with its trailing "\".
  explicit BookDownloads(std::string ExeFolder);
  ~BookDownloads();
  BookDownloads(const BookDownloads&) = delete;
  BookDownloads& operator=(const BookDownloads&) = delete;

  // --- What the view hears ---
  // Notices for the host window: progress, errors, "DOWNLOAD ..." for the
  // download centre.
  std::function<void(std::string& Notice)> OnNotice;
  // A request for the view's queue: the page or package to open.
  std::function<void(const std::string& Request)> OnRequest;
  // A free book kept in data\ at that path, for the view to shelve at once
  // (ShelveBook): it is no request that a link clicked meanwhile could take
  // the place of, leaving the book unlisted.
  std::function<void(const std::string& Path)> OnBookArrived;
  // The server's error page, shown as the page.
  std::function<void(const std::string& Markup)> OnErrorPage;
  // The update program staged as the cache file of that name (its
  // signature beside it, when it came), for the host to verify.
  std::function<void(const std::string& Staged)> OnUpdateStaged;
  // The downloaded project the view shows (the path its request gave),
  // whose file stays while it is shown.
  std::function<std::string()> OnGetShownProject;
  // The update program could not be fetched, or its address is refused;
  // the user is told why right after.
  std::function<void()> OnUpdateFailed;
  // The update program's transfer has started.
  std::function<void()> OnUpdateStarted;

  void SetProgressBar(TProgressBar* Bar) { downloader_.SetProgressBar(Bar); }
  bool Busy() const { return downloader_.Active(); }
  const DownloadPurpose& Purpose() const { return transfer_; }

  // --- The book being asked for ---
  // The announced size and server id of the book whose link has just set
  // its book request. They go with that request alone: it takes them when
  // it runs, whether or not its transfer starts, and a free book's request
  // that took its place forgets them. A transfer under way keeps the id it
  // started with.
  void ExpectBook(std::int64_t Size, int ID);
  // The id of the book request waiting; 0 when none.
  int BookID() const { return bookID_; }
  // Enters the book that a free book transfer has just kept at `Path` (as
  // OnBookArrived told) on the shelves of `ShelfFile`, under no server id
  // (a free book's link has none); its description. When the shelf does
  // not take it, nothing: the book's file is deleted and the person told
  // that it could not be kept.
  std::optional<std::string> ShelveBook(const std::string& Path, const std::string& ShelfFile);

  // The query of the last local page opened with one.
  const std::string& Query() const { return query_; }
  void SetQuery(std::string Query) { query_ = std::move(Query); }

  // --- Transfers ---
  // Each gives whether the transfer started; a refused one has told the
  // person why.
  bool FreeBook(const std::string& Url);
  // The server's reply to a book request, read as text.
  bool ServerBook(const std::string& Url);
  // A page, or with `Project` the project package "index.prj", with the
  // kept query added.
  bool ServerPage(const std::string& Url, bool Project);
  // A new update program: fetched at once when the downloader is free,
  // otherwise kept (the last one asked for) until the transfer under way
  // has ended. False when its address cannot be fetched.
  bool UpdateProgram(const std::string& Url);

  // The downloader's notices and the ends of its transfers.
  void Status(std::string& Notice);

private:
  void Heard(std::string& Notice);
  void StartUpdate(const ServerAddress& Address);
  // The kept update program, once the downloader is free.
  void StartKeptUpdate();
  void Aim(const ServerAddress& Address);
  void Start(DownloadPurpose Purpose, std::uint8_t State, std::int64_t ExpectedSize = 0);
  // The end of the transfer: its purpose, forgotten.
  DownloadPurpose End();
  void ResetBook();
  void Notify(std::string& Notice);
  void Request(const std::string& Request);
  void Finished(const DownloadPurpose& Purpose);
  // `Code`: why, as net/http/fetchfailure.h numbers it.
  void TellFailure(DownloadPurpose::Kind What, int Code);
  // A fetched book that is not kept, and why.
  void TellBookRefused(std::string_view Reason);
  // The server and path of the transfer, as the reader asked them.
  std::string FetchedAddress() const;
  std::string CacheFile(const std::string& Name) const;
  // The first free of the names `NameOf(1)` ... `NameOf(Names)` in the
  // cache, made there empty so that no other transfer (of this view or
  // another) lands in the file: that name, or nothing when all are taken.
  std::optional<std::string> NewCacheFile(const std::function<std::string(int)>& NameOf, int Names) const;
  // Saves the fetched page or project (with `BodyOnly` the server's error
  // page after its "ERROR") in a new cache file under its name or a free
  // variant of it: its path, or nothing when it cannot be saved.
  std::optional<std::string> LandPage(const std::string& Name, bool BodyOnly = false);

  std::string exeFolder_;
  TLoadFile downloader_;
  DownloadPurpose transfer_;
  // The work that asked for the transfer.
  limits::AccountRef work_;
  // The server's id and the announced size of the book of the book request
  // waiting; 0 when none.
  int bookID_ = 0;
  std::int64_t bookSize_ = 0;
  std::string query_;
  // The files of the pages and projects landed that stay, the older first:
  // the last one, the one before it, and the project the view shows.
  std::vector<std::string> pages_;
  // The address of the update program asked for while the downloader was
  // busy; empty when none waits.
  std::string keptUpdate_;
};
