#include "data/ImageBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

namespace vozurive::service {
namespace {

constexpr size_t firstCapacity = size_t(1) << 20;
// What a file grows by at most at a time (by as much as it has, from the first capacity): at most
// this much of the image is in this process's memory beyond the pages that the building goes back to.
constexpr size_t fileStep = size_t(64) << 20;

size_t pageSize()
{
    static const size_t size = size_t(::sysconf(_SC_PAGESIZE));
    return size;
}

size_t roundUp(size_t size, size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

} // namespace

ImageBuffer::ImageBuffer(ImageBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_fileSize(std::exchange(other.m_fileSize, 0))
    , m_fileFailure(std::move(other.m_fileFailure))
{ }

ImageBuffer &ImageBuffer::operator=(ImageBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_fd = std::exchange(other.m_fd, -1);
        m_fileSize = std::exchange(other.m_fileSize, 0);
        m_fileFailure = std::move(other.m_fileFailure);
    }
    return *this;
}

ImageBuffer::~ImageBuffer()
{
    release();
}

void ImageBuffer::release()
{
    if (m_data)
        ::munmap(m_data, m_capacity);
}

void ImageBuffer::grow(size_t size)
{
    if (size <= m_size)
        return;
    if (inFile() && size > m_fileSize)
        growFile(size);
    if (size > m_capacity) {
        // The mapping doubles: only the pages written take memory, and few growths move it.
        const size_t capacity = roundUp(std::max({ size, m_capacity * 2, firstCapacity }), pageSize());
        void *at = m_data ? ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
            : inFile()
            ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0)
            : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED)
            throw std::bad_alloc();
        m_data = static_cast<std::byte *>(at);
        m_capacity = capacity;
    }
    m_size = size;
}

// Only the pages of the file are touched, never those of the mapping beyond its end.
void ImageBuffer::growFile(size_t size)
{
    const size_t step = std::clamp(m_fileSize, firstCapacity, fileStep);
    const size_t fileSize = roundUp(std::max(size, m_fileSize + step), pageSize());
    const int error = ::posix_fallocate(m_fd, off_t(m_fileSize), off_t(fileSize - m_fileSize));
    if (error != 0) {
        moveToMemory(std::string("cannot write the image file: ") + std::strerror(error));
        return;
    }
    releasePages();
    m_fileSize = fileSize;
}

void ImageBuffer::releasePages()
{
    if (!inFile() || !m_data)
        return;
    // Written back from now on, the pages can leave the page cache too when memory is short.
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::madvise(m_data, roundUp(m_size, pageSize()), MADV_DONTNEED);
}

void ImageBuffer::finishFile()
{
    const auto fail = [](const char *what) { throw std::system_error(errno, std::generic_category(), what); };
    if (::ftruncate(m_fd, off_t(m_size)) != 0)
        fail("cannot cut the image file to its size");
    if (m_data && ::msync(m_data, roundUp(m_size, pageSize()), MS_SYNC) != 0)
        fail("cannot write the image file");
    if (::fsync(m_fd) != 0)
        fail("cannot write the image file to the disk");
    m_fileSize = m_size;
}

void ImageBuffer::moveToMemory(const std::string &reason)
{
    ImageBuffer memory;
    memory.grow(m_size);
    if (m_size > 0)
        std::memcpy(memory.data(), m_data, m_size);
    memory.m_fileFailure = reason;
    *this = std::move(memory);
}

} // namespace vozurive::service
