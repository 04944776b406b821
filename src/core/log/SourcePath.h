#pragma once

#include <QString>

namespace vozurive {

// A source file's path as log lines and stack traces write it: cleaned, and the program's own files
// below the source root as "./lib/…". A build through ccache or with a file prefix map records paths
// relative to the build folder ("../../../src/…"); their leading "../" are dropped, so they read from
// the checkout's top ("src/…" becomes "./lib/…", "tests/…" stays).
QString sourcePath(const QString &file);

} // namespace vozurive
