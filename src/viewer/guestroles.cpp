/*
 * Calls that would have to hand over an object end with a logic_error naming the host and the
 * missing object.
 */
#include "viewer/guestroles.h"

#include <stdexcept>

void GuestRoles::Missing(const char* What) const { throw std::logic_error(std::string(host_) + " has no " + What); }

ViewMedia& GuestRoles::Media() { Missing("media player"); }

TTreateMessage& GuestRoles::MadeGameServer() { Missing("game server"); }

TPostBody& GuestRoles::ScriptPost() { Missing("posts"); }

const std::string& GuestRoles::ShelfFileName() const {
  static const std::string kNone;
  return kNone;
}
