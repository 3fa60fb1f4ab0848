/*
 * Returns the class's row whose line equals the code word, else its first row, else nullptr.
 */
#include "net/goserver/relaylines.h"

const RelayLine* FindRelayLine(int lineClass, std::string_view codeWord) {
  const RelayLine* first = nullptr;
  for (const RelayLine& relay : kRelayLines) {
    if (relay.lineClass != lineClass) continue;
    if (relay.line == codeWord) return &relay;
    if (!first) first = &relay;
  }
  return first;
}
