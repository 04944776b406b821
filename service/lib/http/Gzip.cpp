/*
 * Compresses text to gzip in memory through a zlib stream that is reset and reused between calls.
 * Failures are reported as exceptions, so a caller never gets partial output.
 */
#include "http/Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace vozurive::service {
namespace {

class Compressor
{
public:
    Compressor()
    {
        // The library's settings: default level, a gzip wrapper (15 + 16), memory level 8.
        if (deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("cannot set up gzip compression");
    }
    ~Compressor() { deflateEnd(&m_stream); }
    // The stream owns memory that the destructor frees, so a copy would free it twice.
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    std::string compress(std::string_view text)
    {
        // Clears the previous text's state and counters but keeps the settings and memory; it also
        // makes the compressor usable again after a failed call.
        if (deflateReset(&m_stream) != Z_OK)
            throw std::runtime_error("cannot reset gzip compression");
        std::string out;
        out.resize(size_t(deflateBound(&m_stream, uLong(text.size()))));
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
        m_stream.avail_in = uInt(text.size());
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data());
        m_stream.avail_out = uInt(out.size());
        // The bound leaves room for all of it: one call finishes the stream.
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("gzip compression failed");
        // Cuts the buffer from its upper bound down to the bytes really written.
        out.erase(size_t(m_stream.total_out));
        return out;
    }

private:
    z_stream m_stream {};
};

} // namespace

std::string gzipCompressed(std::string_view text)
{
    thread_local Compressor compressor;
    return compressor.compress(text);
}

} // namespace vozurive::service
