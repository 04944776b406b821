#pragma once

#include "data/ImageBuffer.h"

#include <cstddef>
#include <string>

namespace vozurive::service {

// The bytes of a dataset image: a file mapped read-only and shared (the pages are the page
// cache's, shared by every process that maps the file), or bytes in this process's memory.
class ImageMemory
{
public:
    explicit ImageMemory(ImageBuffer bytes);
    // Maps `size` bytes of the open file; throws std::system_error when it cannot.
    static ImageMemory map(int fd, size_t size, const std::string &path);

    ImageMemory(ImageMemory &&other) noexcept;
    ImageMemory &operator=(ImageMemory &&) = delete;
    ImageMemory(const ImageMemory &) = delete;
    ImageMemory &operator=(const ImageMemory &) = delete;
    ~ImageMemory();

    const std::byte *data() const { return m_mapped ? m_mapped : m_bytes.data(); }
    size_t size() const { return m_mapped ? m_mappedSize : m_bytes.size(); }
    bool mapped() const { return m_mapped != nullptr; }

private:
    ImageMemory(const std::byte *mapped, size_t size)
        : m_mapped(mapped)
        , m_mappedSize(size)
    { }

    ImageBuffer m_bytes;
    const std::byte *m_mapped = nullptr;
    size_t m_mappedSize = 0;
};

} // namespace vozurive::service
