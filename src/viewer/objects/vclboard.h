#pragma once
// One embedded object of a page with its place and names: a Go board, a
// caption box, a self-drawn control, a vector drawing, a GIF picture, or a
// window control (memo, edit, record grid). The entry owns its object.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/controls/wincontrol.h"
#include "platform/gifimage.h"
#include "script/values/textbudget.h"
#include "viewer/objects/pageboard.h"
#include "viewer/objects/selfdrawncontrol.h"
#include "viewer/objects/vectorshape.h"

class TCanvas;

// Entry kinds.
enum : std::uint8_t {
  vkBoard = 0,
  vkCaptionBox = 1,
  vkSelfControl = 2,
  vkShape = 3,
  vkGifImage = 10,
  vkMemo = 11,
  vkEdit = 12,
  vkGrid = 13,
};

// Type words, as the factory sets them and script commands read them.
inline constexpr const char* kTypeBoard = "XMLBOARD";
inline constexpr const char* kTypeCaptionBox = "DEFINE";
inline constexpr const char* kTypeSelfControl = "SELFCONTROL";
inline constexpr const char* kTypeShape = "SELFSVG";
inline constexpr const char* kTypeGifImage = "GIFIMAGE";
inline constexpr const char* kTypeMemo = "VCLMEMO";
inline constexpr const char* kTypeEdit = "VCLEDIT";
inline constexpr const char* kTypeGrid = "VCLGRID";

// A source beginning with this names a book member to load the record from
// later, instead of holding the record itself.
inline constexpr std::string_view kResourcePrefix = "000";

class TVCLBoard {
public:
  // The wrapped object: a board, a caption box (any PageObject), a
  // self-drawn control, a vector drawing, a GIF picture, or a window
  // control. Pass a self-drawn control or drawing as its interface type.
  using Object = std::variant<std::monostate, std::unique_ptr<PageBoard>, std::unique_ptr<PageObject>,
                              std::unique_ptr<SelfDrawnControl>, std::unique_ptr<VectorShape>,
                              std::unique_ptr<TGIFImage>, std::unique_ptr<TWinControl>>;

  explicit TVCLBoard(std::uint8_t Kind) : Kind(Kind) {}

  std::string Name;
  std::string Source;
  std::uint8_t Kind;
  std::string ResourceName;
  // Top-left corner in page coordinates.
  int X = 0;
  int Y = 0;
  // The recorded size; hit tests use the object's own size instead.
  int Width = 0;
  int Height = 0;
  // Where a GIF picture animates; not owned.
  TCanvas* Canvas = nullptr;
  std::string TypeName;
  // What the page put into the window control's text (windowtext.h).
  TextLease WindowText;

  // Fills a new entry. A GIF picture's source is its resource name. A
  // board's source that begins with "000" names the member to load later
  // (ResourceName); any other non-empty source is a record that the board
  // loads now.
  void Bind(std::string Name, std::string Source, Object Obj);

  // The object as its kind, or nullptr when the entry holds another.
  PageBoard* Board() const { return get<PageBoard>(); }
  PageObject* CaptionBox() const { return get<PageObject>(); }
  SelfDrawnControl* Control() const { return get<SelfDrawnControl>(); }
  VectorShape* Shape() const { return get<VectorShape>(); }
  TGIFImage* Gif() const { return get<TGIFImage>(); }
  TWinControl* Window() const { return get<TWinControl>(); }

private:
  template <class T>
  T* get() const {
    auto* held = std::get_if<std::unique_ptr<T>>(&object_);
    return held ? held->get() : nullptr;
  }

  Object object_;
};

// The "000" rule of board sources: fills `Source` and `ResourceName` and
// loads an inline record into the board.
void BindBoardSource(PageBoard& board, const std::string& source, std::string& Source, std::string& ResourceName);
// Loads the record `record` that a page names `name` into `board`. A record
// that is missing (empty) or cannot be read is said in the board's comment
// pane, where the board would otherwise wait for it for good.
void LoadNamedRecord(PageBoard& board, TMemoryStream& record, std::string_view name);
