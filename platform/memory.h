// Memory the programs hand back.
#pragma once

namespace platform {

// A block of a megabyte or more goes back to the system when it is freed. The C library would
// otherwise raise its bar after the first such block and keep the next ones of that size in its
// heap for good: a huge message read once would hold the program at its peak for the rest of the
// run, and a second huge text (a pane beside the due box) would come on top of that peak.
void GiveBackLargeBlocks();

}  // namespace platform
