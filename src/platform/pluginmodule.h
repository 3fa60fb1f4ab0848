#pragma once
// Plug-in modules: the parts of the platform that a first page does not
// need (the sound card, printing, network names, JPEG pictures, Ogg Vorbis
// sound, signature checks) are shared libraries of their own, loaded the
// first time a program needs one, so that a program starts without them.
// A program finds its modules where it finds its own libraries: the
// programs of the system beside themselves, the build's other programs in
// the build's folder of modules. A module has one entry function that gives
// its interface for the interface version the program was built with, and
// nothing for another; it calls nothing of the program but through that
// interface. Programs use the loader; tests may install modules that are
// missing. Used on the user-interface thread.
#include <string_view>

#include "base/service.h"

// The entry function of a module: its interface for `version`, or null.
using PluginEntry = const void* (*)(int version);

class PluginModules {
public:
  virtual ~PluginModules() = default;
  // The interface that the module `file` gives through its entry function
  // `entry` for `version`, or null when the module is missing, cannot be
  // loaded or was built for another version; the service that needed it
  // then goes without.
  virtual const void* Interface(std::string_view file, const char* entry, int version) = 0;

  // The loader: each module is loaded at its first use and kept for the
  // life of the program; one that cannot be used is told to the person
  // once, with which part of the program is missing.
  static PluginModules& Fallback();
};

// The interface of the module that serves `Interface`, which names its
// File, Entry and Version.
template <typename Interface>
const Interface* PluginInterface() {
  return static_cast<const Interface*>(
      Current<PluginModules>().Interface(Interface::File, Interface::Entry, Interface::Version));
}
