#pragma once

#include <cstddef>
#include <string>

namespace vozurive::service {

// The bytes of a dataset image being made, in a mapping that grows in place or is moved by the
// kernel (mremap), never copied: a vector would hold its old and its new buffer at once on every
// growth, up to twice the image. Bytes not yet written are zero.
//
// In memory, the mapping is anonymous and room reserved ahead costs nothing until written. In a
// file, the mapping is the file's, shared: the file grows in steps whose disk blocks are taken
// first (so a full disk is an error, never a fault on a page), and at each step the pages written
// leave this process for the page cache, which the kernel writes back; so the image never has to
// lie in this process's memory whole. When the file cannot grow, the bytes move to memory and the
// building goes on there.
class ImageBuffer
{
public:
    ImageBuffer() = default;
    // Builds into the file open for reading and writing (empty; it stays the caller's to close).
    explicit ImageBuffer(int fd)
        : m_fd(fd)
    { }
    ImageBuffer(ImageBuffer &&other) noexcept;
    ImageBuffer &operator=(ImageBuffer &&other) noexcept;
    ImageBuffer(const ImageBuffer &) = delete;
    ImageBuffer &operator=(const ImageBuffer &) = delete;
    ~ImageBuffer();

    std::byte *data() { return m_data; }
    const std::byte *data() const { return m_data; }
    size_t size() const { return m_size; }

    // Grows to `size` bytes (never smaller), the new ones zero; throws std::bad_alloc when the
    // system has no room for them.
    void grow(size_t size);
    // In a file: the pages written leave this process's memory (they stay the file's, in the page
    // cache); the bytes read the same after. In memory: nothing.
    void releasePages();

    bool inFile() const { return m_fd >= 0; }
    // Why the bytes left their file for memory; empty while they have not.
    const std::string &fileFailure() const { return m_fileFailure; }
    // The file cut to the size of the bytes and flushed to the disk; throws std::system_error.
    void finishFile();
    // The bytes moved from their file to memory (the file is left as it is), for the reason given.
    void moveToMemory(const std::string &reason);

private:
    void release();
    void growFile(size_t size);

    std::byte *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0; // of the mapping
    int m_fd = -1;
    size_t m_fileSize = 0;
    std::string m_fileFailure;
};

} // namespace vozurive::service
