#pragma once
// What the process holds, for the memory test and the memory benchmark.

namespace testsupport {

// Resident memory of this process in kB, from /proc/self/status; -1 unread.
// Freed heap pages go back to the system first: without that the figure
// dips and rises with where the allocator last trimmed, not with what the
// process holds.
long residentKb();

}  // namespace testsupport
