#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vozurive::service {

// How a reference in a dataset image is held: eight bytes, the low 40 bits the signed distance in
// bytes from the reference's own address to the first element, the high 24 bits the number of
// elements. Relative to itself, a reference is valid wherever the image is mapped.
namespace imageRef {

inline constexpr unsigned offsetBits = 40;
inline constexpr uint64_t maxCount = (uint64_t(1) << (64 - offsetBits)) - 1;
inline constexpr int64_t maxDistance = (int64_t(1) << (offsetBits - 1)) - 1;

constexpr uint64_t pack(int64_t distance, uint64_t count)
{
    return (count << offsetBits) | (uint64_t(distance) & ((uint64_t(1) << offsetBits) - 1));
}

constexpr int64_t distance(uint64_t bits)
{
    return int64_t(bits << (64 - offsetBits)) >> (64 - offsetBits);
}

constexpr size_t count(uint64_t bits)
{
    return size_t(bits >> offsetBits);
}

// The eight bytes of a ListRef or TextRef: where its elements start and how many there are. It
// lives only inside an image (it is neither copied nor moved: a copy would point elsewhere).
class Packed
{
public:
    Packed() = default;
    Packed(const Packed &) = delete;
    Packed &operator=(const Packed &) = delete;

protected:
    const char *start() const { return reinterpret_cast<const char *>(this) + distance(m_bits); }
    size_t elements() const { return count(m_bits); }
    // Points the reference at `count` elements `distance` bytes from itself; false when either
    // does not fit.
    bool set(int64_t distance, size_t count)
    {
        if (count > maxCount || distance > maxDistance || -distance > maxDistance)
            return false;
        m_bits = pack(distance, count);
        return true;
    }

private:
    uint64_t m_bits = 0;
};

} // namespace imageRef

// A list of trivially copyable values elsewhere in the image: read like a const std::vector.
template<typename T> class ListRef : imageRef::Packed
{
public:
    using value_type = T;

    const T *data() const { return reinterpret_cast<const T *>(start()); }
    size_t size() const { return elements(); }
    bool empty() const { return size() == 0; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size(); }
    const T &operator[](size_t i) const { return data()[i]; }
    const T &front() const { return data()[0]; }
    const T &back() const { return data()[size() - 1]; }
    operator std::span<const T>() const { return { data(), size() }; }

private:
    friend class ImageWriter;
};

// The same for lists of any length (sixteen bytes): the large arrays of a whole directory, such as
// all records or all postings of a word index.
template<typename T> class WideListRef
{
public:
    using value_type = T;
    WideListRef() = default;
    WideListRef(const WideListRef &) = delete;
    WideListRef &operator=(const WideListRef &) = delete;

    const T *data() const
    {
        return reinterpret_cast<const T *>(reinterpret_cast<const char *>(this) + m_distance);
    }
    size_t size() const { return size_t(m_count); }
    bool empty() const { return m_count == 0; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + size(); }
    const T &operator[](size_t i) const { return data()[i]; }
    operator std::span<const T>() const { return { data(), size() }; }

private:
    friend class ImageWriter;
    bool set(int64_t distance, size_t count)
    {
        m_distance = distance;
        m_count = count;
        return true;
    }
    int64_t m_distance = 0;
    uint64_t m_count = 0;
};

// A UTF-8 text elsewhere in the image, read like a const std::string.
class TextRef : imageRef::Packed
{
public:
    const char *data() const { return start(); }
    size_t size() const { return elements(); }
    bool empty() const { return size() == 0; }
    std::string_view view() const { return { data(), size() }; }
    operator std::string_view() const { return view(); }
    const char *begin() const { return data(); }
    const char *end() const { return data() + size(); }
    char operator[](size_t i) const { return data()[i]; }
    char front() const { return data()[0]; }
    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    std::string_view substr(size_t from, size_t count = std::string_view::npos) const
    {
        return view().substr(from, count);
    }

    friend bool operator==(const TextRef &a, const TextRef &b) { return a.view() == b.view(); }
    friend std::strong_ordering operator<=>(const TextRef &a, const TextRef &b)
    {
        return a.view() <=> b.view();
    }
    friend bool operator==(const TextRef &a, std::string_view b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const TextRef &a, std::string_view b) { return a.view() <=> b; }

private:
    friend class ImageWriter;
};

} // namespace vozurive::service
