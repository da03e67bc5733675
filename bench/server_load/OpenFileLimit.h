#pragma once
// Raises this process's soft limit of open files to its hard limit, so that hundreds of
// client connections (and the libcurl and epoll descriptors beside them) fit.
// Thread rule: call once from the main thread before any client starts.

// The soft limit in force afterwards. Raises std::runtime_error when the limits cannot be
// read or set.
long RaiseOpenFileLimit();
