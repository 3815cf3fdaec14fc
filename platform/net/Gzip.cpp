#include "platform/net/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

bool GzipCompress(std::string_view data, std::string* out)
{
    out->clear();
    z_stream stream{};
    // 15 window bits plus 16 asks for the gzip wrapper instead of the zlib one.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out->resize(deflateBound(&stream, data.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.next_out = reinterpret_cast<Bytef*>(out->data());
    int result = Z_OK;
    size_t inLeft = data.size();
    while (result == Z_OK) {
        // zlib counts in unsigned int: a larger input goes in by pieces.
        const uInt piece = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
        stream.avail_in = piece;
        stream.avail_out = static_cast<uInt>(std::min<size_t>(out->size() - stream.total_out, UINT_MAX));
        result = deflate(&stream, piece == inLeft ? Z_FINISH : Z_NO_FLUSH);
        inLeft -= piece - stream.avail_in;
    }
    const bool done = result == Z_STREAM_END;
    out->resize(done ? stream.total_out : 0);
    deflateEnd(&stream);
    return done;
}
