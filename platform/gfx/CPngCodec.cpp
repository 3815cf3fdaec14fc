/*
 * Converts surfaces to PNG bytes and back through libpng. Encode packs pixels into RGB triples for
 * EncodeRows; Decode lets DecodeRgba expand the image to four bytes a pixel, then packs the
 * colours into a new surface. Libpng moves its data through the callbacks here, which find their
 * vector or cursor through the io pointer. An error jumps back to the setjmp in the row function,
 * which frees the libpng structs and returns false.
 */
#include "platform/gfx/CPngCodec.h"

#include "platform/sys/CAtomicFileWriter.h"

#include <png.h>

#include <csetjmp>
#include <fstream>
#include <iterator>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The vector needs no flush, but a null callback would make libpng fall back on its own, which
// treats the io pointer as a FILE.
void FlushNothing(png_structp)
{
}

// The bytes are borrowed and must outlive the decode. at never passes their end, so the
// subtraction in ReadBytes cannot wrap.
struct ReadCursor {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// libpng asks for exact lengths; asking past the end is a damaged file and ends the decode.
void ReadBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (length > cursor->bytes.size() - cursor->at)
        png_error(png, "truncated");
    std::copy_n(cursor->bytes.begin() + static_cast<ptrdiff_t>(cursor->at), length, data);
    cursor->at += length;
}

void Silence(png_structp, png_const_charp)
{
}

// Libpng requires that an error handler does not return; the jump makes setjmp yield 1.
void SilentError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The libpng conversations themselves: everything they change lives in the caller, out of reach of
// libpng's long jump, so an error unwinds nothing but plain data.
bool EncodeRows(const std::vector<png_bytep>& rows, int width, int height, std::vector<uint8_t>* bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, Silence);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 at first and 1 after an error, so a failure in any later call lands in this
    // branch. png and info are not changed after it, which keeps their values valid here.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, bytes, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool DecodeRgba(ReadCursor* cursor, std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows, png_uint_32* width,
                png_uint_32* height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, Silence);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, cursor, ReadBytes);
    // Must come before the header is read, since that is where libpng checks the size. It caps the
    // pixel buffer at 4096 x 4096 x 4 bytes.
    png_set_user_limits(png, CPngCodec::kMaxSide, CPngCodec::kMaxSide);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // Together these bring every accepted colour type to four 8-bit channels: palettes, low depths
    // and transparency entries are expanded, 16-bit samples cut to 8, grey tripled, and a 0xFF
    // byte added where there is no alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations to info, so the row size read next is that of the converted
    // rows.
    png_read_update_info(png, info);
    // The buffer is sized for exactly four bytes a pixel, 40 for a row of 10; longer rows would
    // write past it.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4)
        png_error(png, "unexpected layout");
    rgba->resize(static_cast<size_t>(*width) * *height * 4);
    rows->resize(*height);
    // These pointers hold only while rgba is not resized again.
    for (png_uint_32 y = 0; y < *height; ++y)
        (*rows)[y] = rgba->data() + static_cast<size_t>(y) * *width * 4;
    png_read_image(png, rows->data());
    // Reads on to the end of the file, so damage after the last pixel also fails the decode.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

// An empty surface is refused with bytes left as they were; a failure inside libpng can leave a
// partial file in them.
bool CPngCodec::Encode(const CSurface& surface, std::vector<uint8_t>* bytes)
{
    const int width = surface.Width();
    const int height = surface.Height();
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        rows[static_cast<size_t>(y)] = out;
        const uint32_t* in = surface.Row(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<uint8_t>(in[x] >> 16);
            out[3 * x + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(in[x]);
        }
    }
    bytes->clear();
    return EncodeRows(rows, width, height, bytes);
}

bool CPngCodec::WriteFile(const CSurface& surface, const std::string& path, std::string* problem)
{
    std::vector<uint8_t> bytes;
    if (!Encode(surface, &bytes)) {
        if (problem)
            *problem = "the picture cannot be encoded";
        return false;
    }
    return CAtomicFileWriter::WriteFile(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), problem);
}

bool CPngCodec::Decode(std::span<const uint8_t> bytes, CSurface* surface)
{
    ReadCursor cursor{bytes, 0};
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!DecodeRgba(&cursor, &rgba, &rows, &width, &height))
        return false;
    // The size limit makes both casts to int fit. Building a separate surface leaves the caller's
    // untouched until decoding has succeeded.
    CSurface decoded(static_cast<int>(width), static_cast<int>(height));
    for (png_uint_32 y = 0; y < height; ++y) {
        const uint8_t* in = rgba.data() + static_cast<size_t>(y) * width * 4;
        uint32_t* out = decoded.Row(static_cast<int>(y));
        // The fourth byte is dropped, not blended, so a transparent pixel shows its stored colour.
        for (png_uint_32 x = 0; x < width; ++x)
            out[x] = static_cast<uint32_t>(in[4 * x]) << 16 | static_cast<uint32_t>(in[4 * x + 1]) << 8 | in[4 * x + 2];
    }
    *surface = std::move(decoded);
    return true;
}

bool CPngCodec::ReadFile(const std::string& path, CSurface* surface)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file gives no bytes, and the first read in Decode then fails.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, surface);
}
