#include "http/Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <memory>
#include <new>
#include <stdexcept>

namespace vozurive::service {
namespace {

// One compressor a thread: setting one up takes longer than compressing a small answer.
libdeflate_compressor &compressor()
{
    struct Free
    {
        void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
    };
    thread_local const std::unique_ptr<libdeflate_compressor, Free> compressor(
        libdeflate_alloc_compressor(deflateLevel));
    if (!compressor)
        throw std::bad_alloc();
    return *compressor;
}

// Reads a raw deflate stream block by block with zlib (its Z_BLOCK mode stops at each block's
// end), to find where the final block's header and the stream's last bit are.
class BlockReader
{
public:
    BlockReader()
    {
        if (inflateInit2(&m_stream, -15) != Z_OK)
            throw std::bad_alloc();
    }
    ~BlockReader() { inflateEnd(&m_stream); }
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;

    struct Ends
    {
        size_t finalHeaderBit = 0; // the final block's first bit: its BFINAL
        unsigned paddingBits = 0; // the unused high bits of the last byte, after the final block
    };

    Ends read(std::string_view stream)
    {
        if (inflateReset(&m_stream) != Z_OK)
            throw std::runtime_error("cannot reset the deflate reader");
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
        m_stream.avail_in = uInt(stream.size());
        // A raw stream's first block begins at its first bit; zlib stops after each block.
        Ends ends;
        for (;;) {
            m_stream.next_out = m_scratch.data();
            m_stream.avail_out = uInt(m_scratch.size());
            const int result = inflate(&m_stream, Z_BLOCK);
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK)
                throw std::runtime_error("not a whole deflate stream");
            // data_type: the unused bits of the last byte read (0 to 7), 64 once the block being
            // read is the final one, 128 between two blocks.
            const unsigned type = unsigned(m_stream.data_type);
            const size_t bitsRead = size_t(m_stream.total_in) * 8 - (type & 7);
            if ((type & 128) && !(type & 64))
                ends.finalHeaderBit = bitsRead; // the next block may be the final one
            if ((type & 128) && (type & 64))
                ends.paddingBits = type & 7; // after the final block
        }
        if (m_stream.avail_in != 0)
            throw std::runtime_error("bytes after the deflate stream");
        return ends;
    }

private:
    z_stream m_stream {};
    std::array<Bytef, 64 * 1024> m_scratch {}; // the text, which is not needed
};

} // namespace

void appendDeflated(std::string &out, std::string_view text)
{
    libdeflate_compressor &c = compressor();
    const size_t start = out.size();
    out.resize(start + libdeflate_deflate_compress_bound(&c, text.size()));
    // The bound leaves room for any text: the call always succeeds.
    const size_t written =
        libdeflate_deflate_compress(&c, text.data(), text.size(), out.data() + start, out.size() - start);
    if (written == 0)
        throw std::runtime_error("deflate compression failed");
    out.resize(start + written);
}

void leaveOpen(std::string &stream, size_t start)
{
    thread_local BlockReader reader;
    const auto ends = reader.read(std::string_view(stream).substr(start));
    const auto bit = [&](size_t position) -> char & { return stream[start + position / 8]; };
    const char finalFlag = char(1 << (ends.finalHeaderBit % 8));
    if (!(bit(ends.finalHeaderBit) & finalFlag))
        throw std::runtime_error("the deflate stream's last block is not final");
    bit(ends.finalHeaderBit) &= char(~finalFlag);
    // An empty stored block: three header bits (not final, type 0) from where the final block
    // ended, which the unused high bits of the last byte hold when there are three of them (they
    // are zeroed first); then the stream goes on at the next byte with the block's length (0) and
    // its complement.
    if (ends.paddingBits > 0)
        stream.back() &= char((1u << (8 - ends.paddingBits)) - 1);
    if (ends.paddingBits < 3)
        stream += '\0';
    stream.append("\0\0\xff\xff", 4);
}

void appendStoredBlock(std::string &stream, std::string_view bytes)
{
    if (bytes.size() > 0xffff)
        throw std::length_error("a stored deflate block holds at most 65,535 bytes");
    const auto length = uint16_t(bytes.size());
    const auto complement = uint16_t(~length);
    // The header (not final, type 0) in a byte of its own, then the length and its complement.
    stream += '\0';
    for (const uint16_t value : { length, complement }) {
        stream += char(value & 0xff);
        stream += char(value >> 8);
    }
    stream.append(bytes);
}

} // namespace vozurive::service
