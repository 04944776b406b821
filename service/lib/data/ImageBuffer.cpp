#include "data/ImageBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

namespace vozurive::service {
namespace {

constexpr size_t firstCapacity = size_t(1) << 20;

} // namespace

ImageBuffer::ImageBuffer(ImageBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{ }

ImageBuffer &ImageBuffer::operator=(ImageBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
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
    if (size <= m_capacity) {
        m_size = std::max(m_size, size);
        return;
    }
    // The mapping doubles: only the pages written take memory, and few growths move it.
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t capacity = (std::max({ size, m_capacity * 2, firstCapacity }) + page - 1) / page * page;
    void *at = m_data ? ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                      : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<std::byte *>(at);
    m_capacity = capacity;
    m_size = size;
}

} // namespace vozurive::service
