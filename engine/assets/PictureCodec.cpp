/*
 * Decodes PNG and JPEG bytes into RGBA and encodes RGBA into either. The public functions own the
 * library structs, buffers and error text; they hand pointers to ReadPng, ReadJpeg or WriteJpeg,
 * which set the jump target and make the library calls that do the work. A failing call lands back
 * in that helper, which returns false, and the public function then destroys the structs and
 * leaves the output empty. PNG encoding goes through libpng's simplified API, which returns
 * failure instead of jumping.
 */
#include "engine/assets/PictureCodec.h"

// libjpeg's header needs the standard types declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace tessaly {
namespace {

// Both libraries report errors by a long jump. Only the functions holding the jump's target
// call into them, and those keep nothing of their own that needs destroying: what they fill
// lives with their callers.

struct PngReader {
    const uint8_t* data;
    size_t size;
    // Bytes consumed so far; never more than size, so size - at cannot wrap.
    size_t at;
    std::string* error;
};

// libpng requires its error handler not to return. The text goes to the caller's string before the
// jump, which ends at the setjmp in ReadPng.
void PngFail(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    if (reader && reader->error) *reader->error = message ? message : "the PNG does not decode";
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

void PngReadBytes(png_structp png, png_bytep into, size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->at) png_error(png, "the PNG is cut short");
    std::memcpy(into, reader->data + reader->at, count);
    reader->at += count;
}

// Runs the decode in the order libpng needs: header, size check, transforms, png_read_update_info,
// then the pixels. out and rows belong to the caller because a jump skips this frame's cleanup.
bool ReadPng(png_structp png, png_infop info, PngReader* reader, int64_t maxPixels,
             DecodedPicture* out, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, PngReadBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Tested before the buffer is sized, so a header alone cannot cause a huge allocation. The
    // 64-bit product holds any two PNG sides, each under 2^31.
    if (width == 0 || height == 0 || static_cast<int64_t>(width) * height > maxPixels)
        png_error(png, "the PNG is larger than a picture may be");
    const int type = png_get_color_type(png, info);
    // Every kind of PNG to 8-bit RGBA.
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect where there is alpha already
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below step by width * 4 bytes, so a transformed row of another length would
    // not fit its slot. A row 10 pixels wide must come to 40 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "the PNG does not turn into RGBA");
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgba.resize(static_cast<size_t>(width) * height * 4);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = out->rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    return true;
}

struct JpegFailure {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return to libjpeg. The message is formatted while info still describes the error, then
// control goes to whichever setjmp last filled jump.
void JpegFail(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

void JpegIgnoreMessage(j_common_ptr) {}

bool ReadJpeg(jpeg_decompress_struct* info, JpegFailure* failure, const uint8_t* data,
              size_t size, int64_t maxPixels, DecodedPicture* out) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    // libjpeg-turbo's extended colour space: grey and colour both come out as four bytes with
    // alpha 255.
    info->out_color_space = JCS_EXT_RGBA;
    // Fills output_width and output_height ahead of jpeg_start_decompress, so the limit applies
    // before out is sized.
    jpeg_calc_output_dimensions(info);
    if (info->output_width == 0 || info->output_height == 0 ||
        static_cast<int64_t>(info->output_width) * info->output_height > maxPixels) {
        std::snprintf(failure->message, sizeof failure->message,
                      "the JPEG is larger than a picture may be");
        return false;
    }
    jpeg_start_decompress(info);
    const size_t pitch = static_cast<size_t>(info->output_width) * 4;
    out->width = static_cast<int>(info->output_width);
    out->height = static_cast<int>(info->output_height);
    out->rgba.resize(pitch * info->output_height);
    // jpeg_read_scanlines moves output_scanline on, which both ends the loop and picks the next
    // row: with width 100, row 3 starts at byte 1200.
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = out->rgba.data() + pitch * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

bool WriteJpeg(jpeg_compress_struct* info, JpegFailure* failure, const uint8_t* rgba, int width,
               int height, int quality, unsigned char** bytes, unsigned long* size) {
    if (setjmp(failure->jump)) return false;
    jpeg_mem_dest(info, bytes, size);
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    info->input_components = 4;
    info->in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(info);
    // TRUE keeps the quantisation tables within 8 bits, so low qualities still give a baseline
    // file.
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    const size_t pitch = static_cast<size_t>(width) * 4;
    while (info->next_scanline < info->image_height) {
        // libjpeg's rows are not const, though it only reads them.
        JSAMPROW row = const_cast<uint8_t*>(rgba) + pitch * info->next_scanline;
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, int64_t maxPixels, DecodedPicture& out,
               std::string& error) {
    out = {};
    PngReader reader{data, data ? size : 0, 0, &error};
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, PngFail, PngIgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        error = "out of memory for the PNG decoder";
        return false;
    }
    std::vector<png_bytep> rows;
    const bool ok = ReadPng(png, info, &reader, maxPixels, &out, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    // The size and some pixels may already be set when a later row fails, so a partial picture is
    // thrown away.
    if (!ok) out = {};
    return ok;
}

bool DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, DecodedPicture& out,
                std::string& error) {
    out = {};
    // Zeroed so that jpeg_destroy_decompress finds nothing to release when creation itself fails.
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.output_message = JpegIgnoreMessage;
    bool ok = false;
    // This target covers creation alone; ReadJpeg fills the same jump again, so later errors
    // return through its frame and ok gets its false.
    if (!setjmp(failure.jump)) {
        jpeg_create_decompress(&info);
        ok = ReadJpeg(&info, &failure, data, data ? size : 0, maxPixels, &out);
    }
    jpeg_destroy_decompress(&info);
    if (!ok) {
        error = failure.message[0] ? failure.message : "the JPEG does not decode";
        out = {};
    }
    return ok;
}

bool EncodePng(const uint8_t* rgba, int width, int height, std::string& out, std::string& error) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) {
        error = "no pixels to encode";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng just works out the encoded size; the second call writes the file.
    // Row stride 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) || size == 0) {
        error = image.message[0] ? image.message : "the PNG does not encode";
        png_image_free(&image);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
        error = image.message[0] ? image.message : "the PNG does not encode";
        png_image_free(&image);
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool EncodeJpeg(const uint8_t* rgba, int width, int height, int quality, std::string& out,
                std::string& error) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) {
        error = "no pixels to encode";
        return false;
    }
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JpegFail;
    failure.manager.output_message = JpegIgnoreMessage;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    bool ok = false;
    if (!setjmp(failure.jump)) {
        jpeg_create_compress(&info);
        ok = WriteJpeg(&info, &failure, rgba, width, height, quality, &bytes, &size);
    }
    jpeg_destroy_compress(&info);
    // out is filled after a finished encode alone, since bytes and size are final once
    // jpeg_finish_compress has run.
    if (ok && bytes) out.assign(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);  // jpeg_mem_dest's buffer
    if (!ok) error = failure.message[0] ? failure.message : "the JPEG does not encode";
    return ok && !out.empty();
}

}  // namespace tessaly
