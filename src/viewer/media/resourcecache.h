#pragma once
// The resource cache of a page view: which resource names have a file in
// the install folder's "cache" folder, and the names of those files. File
// names are only ever made here (the date and time, three random numbers,
// ".cha"), so no resource name can reach the file system through the
// cache. Resource names compare without regard to ASCII case.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/pagerights.h"
#include "base/random.h"

class ResourceCache {
public:
  // What a lookup of a resource gives while its download is under way.
  static constexpr std::string_view kPending = "?????";

  // The cache file of a name: its file name, kPending while downloading,
  // empty when the name is not in the map.
  std::string FileOf(std::string_view Name) const;
  bool Has(std::string_view Name) const;
  // A new file name for the cache folder, not taken by any file there.
  std::string NewFileName();
  // Enters a name with the file made for it; a pending name waits for
  // Complete with that file. Its bytes come from a file or a download,
  // which give no rights, until SetSource says otherwise.
  void Add(std::string_view Name, const std::string& File, bool Pending);
  // The rights of where the name's cache file was copied from (a member of
  // a book); none for a name not in the map.
  void SetSource(std::string_view Name, PageRights Source);
  PageRights SourceOf(std::string_view Name) const;
  // A finished download: the pending name's file becomes its cache file.
  // Only the file made for that name is taken (any folder in front of it
  // is ignored); false otherwise.
  bool Complete(std::string_view Name, std::string_view File);
  // The name whose download is to land in the cache file `File` (a file
  // name, any folder in front ignored), upper-cased; empty when none.
  std::string PendingNameOf(std::string_view File) const;
  // Deletes every cache file of the map and empties it.
  void Clear();
  bool Empty() const { return entries_.empty(); }

  // Whether a resource of this name is downloaded (an "HTTP://" name), so
  // that it arrives after the page asked for it.
  static bool IsDownload(std::string_view Name);
  // Whether a book's page reads a resource of this name from its book
  // alone: a page or record (".TXT" or ".WVN" anywhere in the name, in any
  // case). Any other resource that the book does not hold is a file of the
  // install folder.
  static bool IsBookText(std::string_view Name);

  // The host path of a cache file; the folder is made when missing.
  static std::filesystem::path PathOf(std::string_view File);

private:
  struct Entry {
    std::string file;
    bool pending = false;
    PageRights source = PageRights::None();
  };
  std::unordered_map<std::string, Entry> entries_;
  TRandom random_;
};
