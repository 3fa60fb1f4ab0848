#pragma once
// Tests' way into what the page view keeps private (the host window and
// the page objects never need it): a view made as a DocViewerAccess hands
// out its owned parts and its handlers by the names below; the Of
// functions reach the same parts of a view that the reader made.
#include <memory>
#include <string>

#include "viewer/docviewer.h"
#include "viewer/docviewerparts.h"

class DocViewerAccess : public TDOCViewer {
public:
  using TDOCViewer::Parts;

  static Parts& PartsOf(TDOCViewer& View) { return *View.parts_; }
  static const std::string& PageSourceOf(const TDOCViewer& View) { return View.pageSource_; }
  static const std::string& LastLocalPageOf(const TDOCViewer& View) { return View.lastLocalPage_; }

  // --- The owned parts ---
  ScriptHost& Script() { return parts_->Script; }
  SoundThenRun& SoundDelay() { return parts_->SoundDelay; }
  TFormObject& Forms() { return parts_->Forms; }
  RequestQueue& Requests() { return parts_->Requests; }
  BookDownloads& Downloads() { return parts_->Downloads; }
  ShelfChooser& Shelves() { return parts_->Shelves; }
  const THTTPConnections& Http() const { return parts_->HttpPool; }
  // The accounts of the uploads whose replies are still awaited.
  std::size_t UploadAccounts() const { return parts_->UploadWork.size(); }
  ResourceCache& Cache() { return parts_->Cache; }
  const PagePictures& Pictures() const { return parts_->Pictures; }
  ViewMedia& Media() { return parts_->Media; }
  FloatingPanel& Panel() { return parts_->Panel; }
  // The whole text of the last page loaded, the last local page opened as
  // it was named, and the last link handled.
  const std::string& PageSource() const { return pageSource_; }
  const std::string& LastLocalPage() const { return lastLocalPage_; }
  const std::string& LastLink() const { return lastLink_; }

  // --- What the page's objects ask of their host ---
  using TDOCViewer::EditFocusChanged;
  using TDOCViewer::LoadScriptStream;
  using TDOCViewer::ProvideImage;

  // --- Loading, layout callbacks and requests ---
  using TDOCViewer::CreatePageObject;
  using TDOCViewer::FindMap;
  using TDOCViewer::FindStyle;
  using TDOCViewer::OpenArchive;
  using TDOCViewer::OpenDownloadedPage;
  using TDOCViewer::OpenLocalPage;
  using TDOCViewer::PostRequest;
  using TDOCViewer::ScriptExternalCall;
  using TDOCViewer::SetContent;
  using TDOCViewer::ShowContent;

  // --- Forms, replies and the cache ---
  using TDOCViewer::ClearCache;
  using TDOCViewer::HTTPDataReceived;
  using TDOCViewer::HTTPStatus;
  using TDOCViewer::SetCacheEntry;
  using TDOCViewer::SubmitForm;

  // --- Script events and input ---
  using TDOCViewer::HandleBoardEvent;
  using TDOCViewer::HandleEditEnter;
  using TDOCViewer::HandlePlayerDone;
  using TDOCViewer::HandlePlayerPosition;
  using TDOCViewer::HandleRecorderDone;
  using TDOCViewer::HandleSceneEvent;
  using TDOCViewer::HandleServerLine;
  using TDOCViewer::HandleServerLineEx;
  using TDOCViewer::HandleServerMessage;
  using TDOCViewer::HandleWordCount;
  using TDOCViewer::PageClick;
  using TDOCViewer::PageMouseDown;
  using TDOCViewer::PageMouseLeave;
  using TDOCViewer::PageMouseMove;
  using TDOCViewer::PageMouseUp;
};
