#pragma once

namespace vozurive {

// What the saved doctors and locations' file allows.
enum class SavedAccess {
    // Not known yet: the file is being opened.
    opening,
    // Read and written.
    writable,
    // Read only: the file cannot be written by this user (it may belong to another one); nothing can
    // be saved or removed.
    readOnly,
    // Neither: nothing is listed and nothing can be saved (for a while when another program holds
    // the file, then opening is tried again).
    closed,
};

} // namespace vozurive
