/*
 * Answers each role the page's script commands ask of a nested document by forwarding it to the
 * document: its flow, request queue, package, script, page objects and sounds.
 */
#include "pageobjects/nesteddoc/documentroles.h"

#include "base/streams.h"
#include "pageobjects/nesteddoc/bmpdoc.h"

bool DocumentRoles::HasText() const { return doc_.HasFlow(); }

int DocumentRoles::FindIdRange(const std::string& Id, int& Height) { return doc_.Content().FindIdRange(Id, Height); }

void DocumentRoles::HandleLink(std::string& Msg) { doc_.SendOut(Msg); }

void DocumentRoles::Redraw() { doc_.Repaint(); }

int DocumentRoles::ViewHeight() const { return doc_.Height(); }

int DocumentRoles::ScrollY() const { return doc_.ScrollOffset(); }

// True while the document's queue holds any request at all, not only a waiting priority one.
bool DocumentRoles::RequestsWaiting() const { return doc_.QueuedRequests() != 0; }

void DocumentRoles::SetFollowUp(const std::string& Request) { doc_.PostRequest(Request); }

// This goes straight to the document's request queue instead of through PostRequest, so the
// request takes the queue's priority place.
void DocumentRoles::SetPriorityRequest(const std::string& Request) { doc_.requests_.SetPriority(Request); }

std::string DocumentRoles::PackageName() const { return doc_.PackagePath; }

PageRights DocumentRoles::ReadBookMember(const std::string& Member, TMemoryStream& Stream) {
  // Book members and other resources are read the same way, through the document's LoadResource,
  // and the rights it returns pass back unchanged.
  return doc_.LoadResource(Member, Stream);
}

PageRights DocumentRoles::LoadResource(const std::string& Name, TMemoryStream& Stream) {
  return doc_.LoadResource(Name, Stream);
}

bool DocumentRoles::DefinesRoutine(const std::string& Name) const { return doc_.script_.Defines(Name); }

std::string DocumentRoles::CallRoutine(const std::string& Name, const std::string& Args) {
  // An undefined routine is not an error here; CallRoutineIfDefined decides what comes back.
  return doc_.script_.CallRoutineIfDefined(Name, Args);
}

void DocumentRoles::SetScriptVariable(const std::string& Name, const std::string& Value) {
  doc_.script_.Program().SetVar(Name, Value);
}

void DocumentRoles::Echo(std::string_view Text) { doc_.script_.Echo(" " + std::string(Text)); }

// Counts the objects placed in the document's own page, not those of the outer page.
bool DocumentRoles::HasObjects() const { return doc_.page_.Objects().Count() > 0; }

std::vector<TVCLBoard*> DocumentRoles::ObjectsNamed(std::string_view Name) { return doc_.page_.ObjectsNamed(Name); }

SceneNode* DocumentRoles::NodeNamed(std::string_view Name) { return doc_.page_.FirstNode(Name); }

void DocumentRoles::PlaySound(const std::string& Sound) { doc_.PlaySound(Sound); }

void DocumentRoles::PlaySoundThenRun(const std::string& Sound, const std::string& Call) {
  doc_.PlaySoundThenRun(Sound, Call);
}

TStringListList& DocumentRoles::MadeStringLists() { Missing("string lists"); }
