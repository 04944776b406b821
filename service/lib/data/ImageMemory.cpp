/*
 * Owns an image's bytes as either a buffer or a read-only mapping; a non-null `m_mapped` marks the
 * second and is what the destructor unmaps.
 */
#include "data/ImageMemory.h"

#include <sys/mman.h>

#include <cerrno>
#include <system_error>

namespace vozurive::service {

ImageMemory::ImageMemory(ImageBuffer bytes)
    : m_bytes(std::move(bytes))
{ }

ImageMemory ImageMemory::map(int fd, size_t size, const std::string &path)
{
    void *at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED)
        throw std::system_error(errno, std::generic_category(), "cannot map " + path);
    return ImageMemory(static_cast<const std::byte *>(at), size);
}

ImageMemory::ImageMemory(ImageMemory &&other) noexcept
    : m_bytes(std::move(other.m_bytes))
    , m_mapped(other.m_mapped)
    , m_mappedSize(other.m_mappedSize)
{
    // Without this the moved-from object would unmap the pages that the new one now uses.
    other.m_mapped = nullptr;
    other.m_mappedSize = 0;
}

ImageMemory::~ImageMemory()
{
    if (m_mapped)
        ::munmap(const_cast<std::byte *>(m_mapped), m_mappedSize);
}

} // namespace vozurive::service
