// Arbitrary byte streams from the Go server through the line framer, the
// classifier and the client's dispatch, cut into reads by the input's first
// byte: below 64, reads of 1 to 32 bytes; from 64 up, one read of the whole
// rest, as a socket read may bring a megabyte at once. A line whose
// handling throws is skipped, as the connection does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/settings.h"
#include "net/goserver/recordgrid.h"
#include "net/goserver/serverlineframer.h"
#include "net/goserver/treatemessage.h"

namespace {

struct CountingGrid : TRecordGrid {
  std::size_t rows = 0;
  void AddData(const std::string&, bool) override { ++rows; }
  bool DeleteNode(const std::string&, const std::string&) override { return rows > 0 && rows--; }
  void ChangeNodeByAttName(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void ListComplete() override {}
};

void SetKey() {
  const std::pair<const char*, const char*> values[] = {
      {"filler_bound", "91"}, {"filler_offset", "33"}, {"read_positions", "3,1,2"}, {"default_number", "7"},
      {"multiplier", "4567"}, {"key_threshold", "40"}, {"key_offset", "33"},        {"write_positions", "2,5,7,9"},
      {"letter_base", "26"},  {"letter_offset", "65"},
  };
  for (const auto& [name, value] : values) settings::Set(std::string("goserver.challenge.") + name, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool keyed = (SetKey(), true);
  (void)keyed;
  if (size == 0) return 0;
  constexpr std::uint8_t kWholeRead = 64;
  const std::size_t piece = data[0] >= kWholeRead ? size : 1 + data[0] % 32;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  CountingGrid players, games;
  TTreateMessage client;
  client.UserName = "me";
  client.PlayerGrid = &players;
  client.GameGrid = &games;
  // Listing checks then go through the row templates and their number tests.
  client.SetPlayerFormat("~s% pts~$i?|a|b|~_~$index_3_?|x|y|");
  client.SetGameFormat("$index_1_~");
  client.OnMessage = [](std::string& text) {
    if (text.starts_with("UPDATE ")) text = "TRUE";
  };
  client.OnLineOut = [](int, const std::string&) {};
  client.OnLineOutEx = [](int, const std::string&) {};

  TServerLineFramer framer;
  while (!bytes.empty()) {
    for (const TServerLine& line : framer.Feed(bytes.substr(0, piece))) {
      try {
        client.HandleLine(line.code, line.text);
      } catch (...) {
      }
    }
    bytes.remove_prefix(std::min(piece, bytes.size()));
  }
  if (framer.Pending().size() > TServerLineFramer::kMaxPending) __builtin_trap();
  return 0;
}
