#pragma once

#include "data/ImageBuffer.h"
#include "data/ImageChecksum.h"
#include "data/ImageRef.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vozurive::service {

// Lays out the bytes of a dataset image in memory: room for values at offsets, texts and lists
// appended, and references (TextRef, ListRef) pointed at them by offset. A pointer into the bytes
// holds only until the next append, so everything is addressed by offset.
class ImageWriter
{
public:
    // Writes into the empty buffer (in memory by default, or a file's).
    explicit ImageWriter(ImageBuffer into = {})
        : m_bytes(std::move(into))
    { }

    // Room for `count` values of type T, zeroed and aligned; its offset.
    template<typename T> uint64_t reserve(size_t count = 1, size_t alignment = alignof(T))
    {
        static_assert(std::is_trivially_destructible_v<T>);
        const uint64_t offset = (m_bytes.size() + alignment - 1) / alignment * alignment;
        m_bytes.grow(offset + sizeof(T) * count);
        return offset;
    }
    // Zeros up to the alignment.
    void align(size_t alignment) { m_bytes.grow((m_bytes.size() + alignment - 1) / alignment * alignment); }

    template<typename T> T &at(uint64_t offset) { return *reinterpret_cast<T *>(m_bytes.data() + offset); }
    uint64_t size() const { return m_bytes.size(); }
    std::span<const std::byte> bytes(uint64_t offset, uint64_t count) const
    {
        return { m_bytes.data() + offset, count };
    }
    // The checksum of the bytes, read a piece at a time: in a file, each piece leaves this
    // process's memory once read.
    uint32_t checksum(uint64_t offset, uint64_t count)
    {
        constexpr uint64_t piece = uint64_t(16) << 20;
        uint32_t crc = ImageChecksum::of({});
        for (uint64_t done = 0; done < count; done += piece) {
            const uint64_t size = std::min(piece, count - done);
            crc = ImageChecksum::combine(crc, ImageChecksum::of(bytes(offset + done, size)), size);
            m_bytes.releasePages();
        }
        return crc;
    }

    // The offset of a member of the value at `offset`.
    template<typename Holder, typename Member> uint64_t member(uint64_t offset, Member Holder::*which)
    {
        const Holder &holder = at<Holder>(offset);
        return offset
            + uint64_t(reinterpret_cast<const std::byte *>(&(holder.*which))
                       - reinterpret_cast<const std::byte *>(&holder));
    }

    // Points the reference (a TextRef, ListRef or WideListRef) at `ref` at `count` elements from
    // `target`.
    template<typename Ref> void point(uint64_t ref, uint64_t target, size_t count)
    {
        if (!at<Ref>(ref).set(int64_t(target) - int64_t(ref), count))
            throw std::length_error("a text or list too long for a dataset image");
    }

    // The text appended, and the reference at `ref` pointed at it.
    void text(uint64_t ref, std::string_view text)
    {
        if (text.empty())
            return;
        const uint64_t target = reserve<char>(text.size());
        std::memcpy(m_bytes.data() + target, text.data(), text.size());
        point<TextRef>(ref, target, text.size());
    }

    // The values appended as a list, and the reference (of type Ref) at `ref` pointed at it.
    template<typename Ref, typename T> void list(uint64_t ref, std::span<const T> values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (values.empty())
            return;
        const uint64_t target = reserve<T>(values.size());
        std::memcpy(m_bytes.data() + target, values.data(), values.size_bytes());
        point<Ref>(ref, target, values.size());
    }

    // Room for a list of `count` elements of type T that hold references themselves, zeroed, and
    // the reference (of type Ref) at `ref` pointed at it; the offset of its first element.
    template<typename T, typename Ref = ListRef<T>> uint64_t array(uint64_t ref, size_t count)
    {
        const uint64_t target = reserve<T>(count);
        if (count > 0)
            point<Ref>(ref, target, count);
        return target;
    }

    ImageBuffer take() { return std::move(m_bytes); }

private:
    ImageBuffer m_bytes;
};

} // namespace vozurive::service
