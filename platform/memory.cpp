#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void GiveBackLargeBlocks() {
  // A fixed threshold also stops the library from moving it.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace platform
