#pragma once

#include <cstddef>

namespace vozurive::service {

// The bytes of a dataset image being made, in an anonymous mapping of this process: it grows in
// place or is moved by the kernel (mremap), never copied, and bytes not yet written are the
// kernel's zeros, so room reserved ahead costs no memory until it is written. A vector would hold
// its old and its new buffer at once on every growth, up to twice the image.
class ImageBuffer
{
public:
    ImageBuffer() = default;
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

private:
    void release();

    std::byte *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0; // of the mapping
};

} // namespace vozurive::service
