/*
 * Makes the page's objects for a place in the flow: boards, self-drawn controls, grids and vector
 * shapes. Each is wired to the PageObjectHost by lambdas that capture the host by reference, so
 * the host must outlive every object made here. Each maker sets the canvas or parent and the
 * bounds from the place, then applies the settings. For grids and shapes, only the optional
 * settings that are present change the object's defaults.
 */
#include "pageobjects/pageobjectmakers.h"

#include "markup/styles/fontsize.h"
#include "pageobjects/board/boardsetup.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolsetup.h"
#include "pageobjects/nesteddoc/doclist.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/popupmenu.h"
#include "platform/timer.h"
#include "viewer/objects/pageobjecthost.h"

std::unique_ptr<PageBoard> PageObjectMakers::MakeBoard(PageObjectHost& Host, const PageObjectPlace& Place,
                                                       BoardSettings& Settings) {
  auto board = std::make_unique<TXMLBoard>();
  board->SetVisible(true);
  board->OnImageRequest = [&Host](TBitmap& bitmap, const std::string& name) { Host.ProvideImage(bitmap, name); };
  board->Name = Place.Name;
  board->SetCanvas(Host.ObjectCanvas());
  board->SetLeft(Place.X);
  board->SetTop(Place.Y);
  // A board's messages go to the host's BoardMessage, while the other makers route theirs to
  // ObjectMessage.
  board->OnSendOut = [&Host](std::string& message) { Host.BoardMessage(message); };
  board->SetWidth(Place.Width);
  board->SetHeight(Place.Height);
  board->OnGetScrollOffset = [&Host](int& offset) { Host.GetScrollOffset(offset); };
  // The settings are applied last, after the visibility, bounds and callbacks set above.
  ApplyBoardSettings(*board, Settings);
  return board;
}

std::unique_ptr<SelfDrawnControl> PageObjectMakers::MakeSelfControl(PageObjectHost& Host, const PageObjectPlace& Place,
                                                                    const SelfControlSettings& Settings) {
  auto control = std::make_unique<TSelfControlItem>();
  control->OnLoadScriptStream = [&Host](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                        std::uint8_t flag) { Host.LoadScriptStream(name, stream, flag); };
  control->OnImageRequest = [&Host](TBitmap& bitmap, const std::string& name) { Host.ProvideImage(bitmap, name); };
  control->OnSendOut = [&Host](std::string& message) { Host.ObjectMessage(message); };
  control->OnEditFocus = [&Host](std::string& name) { Host.EditFocusChanged(name); };
  control->OnGetScrollOffset = [&Host](int& offset) { Host.GetScrollOffset(offset); };
  control->ArchiveName = Host.PackageName();
  control->HostShown = Host.ShownFlag();
  // The control uses this to build its nested documents as a TDOCList.
  control->MakeDocuments = MakeNestedDocuments;
  control->SetCanvas(Host.ObjectCanvas());
  PlaceSelfControl(*control, Place, Settings);
  return control;
}

TVCLBoard::Object PageObjectMakers::MakeGrid(PageObjectHost& Host, const PageObjectPlace& Place,
                                             const GridSettings& Settings) {
  auto grid = std::make_unique<TSelfDrawGrid>();
  grid->SetParent(Host.ObjectParent());
  grid->SetBounds(Place.X, Place.Y, Place.Width, Place.Height);
  grid->OnGetImage = [&Host](TBitmap& bitmap, const std::string& name) { Host.ProvideImage(bitmap, name); };
  grid->OnSendOut = [&Host](std::string& message) { Host.ObjectMessage(message); };
  // Each optional setting is applied only when present, so an absent one leaves the grid's own
  // default.
  if (Settings.WidthString) grid->SetWidthString(*Settings.WidthString);
  if (Settings.ShowHeader) grid->SetShowHeader(*Settings.ShowHeader);
  if (Settings.HeaderString) grid->SetHeaderString(*Settings.HeaderString);
  if (Settings.HeaderHeight) grid->SetHeaderHeight(*Settings.HeaderHeight);
  if (Settings.CellHeight) grid->SetCellHeight(*Settings.CellHeight);
  if (Settings.OddColor) grid->SetOddColor(*Settings.OddColor);
  if (Settings.EvenColor) grid->SetEvenColor(*Settings.EvenColor);
  // The font is copied, changed field by field, then set back once, so colour, size and name
  // arrive together.
  TFont font = grid->Font();
  if (Settings.FontColor) font.Color = *Settings.FontColor;
  if (Settings.SelectionColor) grid->SetSelectionColor(*Settings.SelectionColor);
  // The page's size rule is given the grid's current font size along with the setting.
  if (Settings.FontSize) font.Size = PageFontSize(*Settings.FontSize, font.Size);
  if (Settings.FontName) font.Name = *Settings.FontName;
  grid->SetFont(font);
  if (Settings.MinRows) grid->SetShouldRows(*Settings.MinRows);
  // Shown where the page is painted.
  grid->Hide();
  // Ownership passes to the caller as a plain TWinControl.
  return std::unique_ptr<TWinControl>(std::move(grid));
}

std::unique_ptr<VectorShape> PageObjectMakers::MakeShape(PageObjectHost& Host, const PageObjectPlace& Place,
                                                         const ShapeSettings& Settings) {
  auto shape = std::make_unique<TVGShap>();
  shape->ArchiveName = Host.PackageName();
  shape->OnLoadStream = [&Host](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
    Host.LoadScriptStream(name, stream, mode);
  };
  shape->OnImageRequest = [&Host](TBitmap& bitmap, const std::string& name) { Host.ProvideImage(bitmap, name); };
  shape->OnSendOut = [&Host](std::string& message) { Host.ObjectMessage(message); };
  shape->OnEditFocus = [&Host](std::string& name) { Host.EditFocusChanged(name); };
  shape->OnGetScrollOffset = [&Host](int& offset) { Host.GetScrollOffset(offset); };
  shape->SetCanvas(Host.ObjectCanvas());
  shape->SetLeft(Place.X);
  shape->SetTop(Place.Y);
  shape->SetWidth(Place.Width);
  shape->SetHeight(Place.Height);
  const std::string& function = Settings.Handler.Function;
  // Exactly one event handler gets the function; ObjectEvent::None leaves all of them unset.
  switch (Settings.Handler.Event) {
    case ObjectEvent::Click: shape->OnClickHandler = function; break;
    case ObjectEvent::MouseMove: shape->OnMouseMoveHandler = function; break;
    case ObjectEvent::MouseDown: shape->OnMouseDownHandler = function; break;
    case ObjectEvent::MouseUp: shape->OnMouseUpHandler = function; break;
    case ObjectEvent::KeyPress: shape->OnKeyPressHandler = function; break;
    case ObjectEvent::KeyDown: shape->OnKeyDownHandler = function; break;
    case ObjectEvent::None: break;
  }
  // Visibility changes only when the settings give it, and an empty ParamStr leaves the parameter
  // untouched.
  if (Settings.Visible) shape->SetVisible(*Settings.Visible);
  if (!Settings.ParamStr.empty()) shape->SetParamStr(Settings.ParamStr);
  // The shape's text is loaded only when present, and its source comes from the settings.
  if (Settings.ShapeText) shape->LoadFromStream(*Settings.ShapeText, Settings.TextSource);
  // The shape is wrapped in a ShapeObject, which takes ownership of it.
  return std::make_unique<ShapeObject>(std::move(shape));
}
