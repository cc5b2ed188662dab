/*
 * Holds the one peer list, built on first call by static registrations.
 */
#include "bench/peers/peer.h"

namespace velmoor::bench {

std::vector<Peer>& Peers() {
  static std::vector<Peer> peers;
  return peers;
}

}  // namespace velmoor::bench
