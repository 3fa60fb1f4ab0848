#include "pageobjects/pageobjectmakers.h"

#include "pageobjects/board/boardsetup.h"
#include "pageobjects/board/xmlboard.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolsetup.h"
#include "pageobjects/nesteddoc/doclist.h"
#include "pageobjects/shapes/shapeobject.h"
#include "pageobjects/widgets/selfdrawgrid.h"
#include "platform/controls/popupmenu.h"
#include "platform/timer.h"
#include "viewer/docviewer.h"

std::unique_ptr<PageBoard> PageObjectMakers::MakeBoard(TDOCViewer& View, const PageObjectPlace& Place,
                                                       BoardSettings& Settings) {
  auto board = std::make_unique<TXMLBoard>();
  board->SetVisible(true);
  board->OnImageRequest = [&View](TBitmap& bitmap, const std::string& name) { View.ProvideImage(bitmap, name); };
  board->Name = Place.Name;
  board->SetCanvas(&View.Canvas());
  board->SetLeft(Place.X);
  board->SetTop(Place.Y);
  board->OnSendOut = [&View](std::string& message) { View.HandleBoardEvent(message); };
  board->SetWidth(Place.Width);
  board->SetHeight(Place.Height);
  board->OnGetScrollOffset = [&View](int& offset) { View.GetScrollOffset(offset); };
  ApplyBoardSettings(*board, Settings);
  return board;
}

std::unique_ptr<SelfDrawnControl> PageObjectMakers::MakeSelfControl(TDOCViewer& View, const PageObjectPlace& Place,
                                                                    const SelfControlSettings& Settings) {
  auto control = std::make_unique<TSelfControlItem>();
  control->OnLoadScriptStream = [&View](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                        std::uint8_t flag) { View.LoadScriptStream(name, stream, flag); };
  control->OnImageRequest = [&View](TBitmap& bitmap, const std::string& name) { View.ProvideImage(bitmap, name); };
  control->OnSendOut = [&View](std::string& message) { View.HandleLink(message); };
  control->OnEditFocus = [&View](std::string& name) { View.EditFocusChanged(name); };
  control->OnGetScrollOffset = [&View](int& offset) { View.GetScrollOffset(offset); };
  control->ArchiveName = View.ArchiveName;
  control->MakeDocuments = MakeNestedDocuments;
  control->SetCanvas(&View.Canvas());
  PlaceSelfControl(*control, Place, Settings);
  return control;
}

TVCLBoard::Object PageObjectMakers::MakeGrid(TDOCViewer& View, const PageObjectPlace& Place,
                                             const GridSettings& Settings) {
  auto grid = std::make_unique<TSelfDrawGrid>();
  grid->SetParent(&View);
  grid->SetBounds(Place.X, Place.Y, Place.Width, Place.Height);
  grid->OnGetImage = [&View](TBitmap& bitmap, const std::string& name) { View.ProvideImage(bitmap, name); };
  grid->OnSendOut = [&View](std::string& message) { View.HandleLink(message); };
  if (Settings.WidthString) grid->SetWidthString(*Settings.WidthString);
  if (Settings.ShowHeader) grid->SetShowHeader(*Settings.ShowHeader);
  if (Settings.HeaderString) grid->SetHeaderString(*Settings.HeaderString);
  if (Settings.HeaderHeight) grid->SetHeaderHeight(*Settings.HeaderHeight);
  if (Settings.CellHeight) grid->SetCellHeight(*Settings.CellHeight);
  if (Settings.OddColor) grid->SetOddColor(*Settings.OddColor);
  if (Settings.EvenColor) grid->SetEvenColor(*Settings.EvenColor);
  TFont font = grid->Font();
  if (Settings.FontColor) font.Color = *Settings.FontColor;
  if (Settings.SelectionColor) grid->SetSelectionColor(*Settings.SelectionColor);
  if (Settings.FontSize) font.Size = *Settings.FontSize;
  if (Settings.FontName) font.Name = *Settings.FontName;
  grid->SetFont(font);
  if (Settings.MinRows) grid->SetShouldRows(*Settings.MinRows);
  // Shown where the page is painted.
  grid->Hide();
  return std::unique_ptr<TWinControl>(std::move(grid));
}

std::unique_ptr<VectorShape> PageObjectMakers::MakeShape(TDOCViewer& View, const PageObjectPlace& Place,
                                                         const ShapeSettings& Settings) {
  auto shape = std::make_unique<TVGShap>();
  shape->ArchiveName = View.ArchiveName;
  shape->OnLoadStream = [&View](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t mode) {
    View.LoadScriptStream(name, stream, mode);
  };
  shape->OnImageRequest = [&View](TBitmap& bitmap, const std::string& name) { View.ProvideImage(bitmap, name); };
  shape->OnSendOut = [&View](std::string& message) { View.HandleLink(message); };
  shape->OnEditFocus = [&View](std::string& name) { View.EditFocusChanged(name); };
  shape->OnGetScrollOffset = [&View](int& offset) { View.GetScrollOffset(offset); };
  shape->SetCanvas(&View.Canvas());
  shape->SetLeft(Place.X);
  shape->SetTop(Place.Y);
  shape->SetWidth(Place.Width);
  shape->SetHeight(Place.Height);
  const std::string& function = Settings.Handler.Function;
  switch (Settings.Handler.Event) {
    case ObjectEvent::Click: shape->OnClickHandler = function; break;
    case ObjectEvent::MouseMove: shape->OnMouseMoveHandler = function; break;
    case ObjectEvent::MouseDown: shape->OnMouseDownHandler = function; break;
    case ObjectEvent::MouseUp: shape->OnMouseUpHandler = function; break;
    case ObjectEvent::KeyPress: shape->OnKeyPressHandler = function; break;
    case ObjectEvent::KeyDown: shape->OnKeyDownHandler = function; break;
    case ObjectEvent::None: break;
  }
  if (Settings.Visible) shape->SetVisible(*Settings.Visible);
  if (!Settings.ParamStr.empty()) shape->SetParamStr(Settings.ParamStr);
  if (Settings.ShapeText) shape->LoadFromStream(*Settings.ShapeText);
  return std::make_unique<ShapeObject>(std::move(shape));
}
