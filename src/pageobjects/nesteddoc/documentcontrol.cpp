/*
 * Builds the self-drawn control that a nested document's flow places, with every callback wired
 * back to that document rather than to the page host. The control takes the document's shown flag
 * and origin, so it draws only while the document is shown and at the document's place.
 */
#include "pageobjects/nesteddoc/documentcontrol.h"

#include "pageobjects/control/selfcontrolitem.h"
#include "pageobjects/control/selfcontrolsetup.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/nesteddoc/doclist.h"

std::unique_ptr<TSelfControlItem> MakeDocumentControl(TBMPDOC& Doc, const PageObjectPlace& Place,
                                                      const SelfControlSettings& Settings) {
  auto control = std::make_unique<TSelfControlItem>();
  control->ArchiveName = Doc.PackagePath;
  control->MakeDocuments = MakeNestedDocuments;
  control->HostShown = Doc.ShownFlag();
  control->HostOffset = Doc.DocOrigin();
  control->OnLoadScriptStream = [&Doc](const std::string& name, std::unique_ptr<TMemoryStream>& stream,
                                       std::uint8_t flag) { Doc.ForwardLoadScriptStream(name, stream, flag); };
  control->OnImageRequest = [&Doc](TBitmap& bitmap, const std::string& name) { Doc.ForwardGetImage(bitmap, name); };
  // Through ObjectMessage, a run link from the control becomes a queued script request of the
  // document, and any other message is sent out.
  control->OnSendOut = [&Doc](std::string& message) { Doc.ObjectMessage(message); };
  control->OnEditFocus = [&Doc](std::string& name) { Doc.EditFocusChanged(name); };
  control->OnGetScrollOffset = [&Doc](int& offset) { Doc.GetScrollOffset(offset); };
  control->SetCanvas(Doc.Canvas());
  PlaceSelfControl(*control, Place, Settings);
  return control;
}
