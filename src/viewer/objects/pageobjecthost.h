#pragma once
// What a page host (the page view, a nested document) offers the objects of
// its page: where they draw, what they load, and where their messages go.
// Object makers and the object factory see the host only through this, so
// one factory serves every host; each host says which kinds it allows
// (PageCore).
#include <cstdint>
#include <memory>
#include <string>

#include "base/pagerights.h"

class TBitmap;
class TCanvas;
class TMemoryStream;
class TWinControl;

class PageObjectHost {
public:
  virtual ~PageObjectHost() = default;

  // The canvas the objects draw on, also when they redraw themselves, at
  // their place in the host's page less its scroll offset: the view's own
  // surface, or a nested document's face.
  virtual TCanvas* ObjectCanvas() = 0;
  // Where objects read whether their host is shown; none when the host is
  // always shown.
  virtual const bool* ShownFlag() const { return nullptr; }
  // The parent of window controls (memos, edits, grids); none for a host
  // that makes no window controls.
  virtual TWinControl* ObjectParent() { return nullptr; }
  // The open book package, handed to the controls made inside.
  virtual std::string PackageName() const = 0;

  virtual void ProvideImage(TBitmap& Bitmap, const std::string& Name) = 0;
  virtual void LoadScriptStream(const std::string& Name, std::unique_ptr<TMemoryStream>& Stream, std::uint8_t Mode) = 0;
  // Fills the stream with the named resource, positioned at its start;
  // empty when there is none. Gives the rights of where it was read: what
  // a script unit of a control may have the page do.
  virtual PageRights LoadResource(const std::string& Name, TMemoryStream& Stream) = 0;
  virtual void GetScrollOffset(int& Offset) const = 0;

  // Links and messages of self-drawn controls, drawings and grids.
  virtual void ObjectMessage(std::string& Msg) = 0;
  // The messages of boards.
  virtual void BoardMessage(std::string& Msg) = 0;
  // The name of the self-drawn control or drawing that took the focus.
  virtual void EditFocusChanged(std::string& Name) = 0;
  // "name:count" from a memo; hosts without memos hear none.
  virtual void WordCount(std::string&) {}
};
