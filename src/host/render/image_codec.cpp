/*
 * Turns JPEG and PNG bytes into RGBA pixels and RGBA pixels into PNG bytes or a file. The three
 * JPEG entry points share DecodeJpegRaw, which knows nothing of vectors and asks a callback for
 * its output memory; the PNG ones use libpng's simplified png_image calls. The decoders build
 * their pixels in a local vector and move it to the caller at the end, so a failed decode leaves
 * the caller's image as it was. Failures come back as false with a text.
 */
#include "host/render/image_codec.h"

#include <cerrno>
#include <cstddef>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace host {

namespace {

// libjpeg's default error handler ends the process; this one jumps back to the caller.
struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to this part, and OnJpegError casts
  // it to the whole JpegError.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  // Filled before the jump, because the text is formatted from state that the clean-up destroys.
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, hence the jump. It lands in the setjmp branch
// of DecodeJpegRaw, whose frame is still active during each libjpeg call made there.
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  longjmp(err->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings of slightly damaged files are not errors

// Runs the decode in a frame without C++ objects, so that the jump from the error handler skips
// no destructor. The pixels are written as opaque RGBA, 4 bytes each, into the buffer `allocate`
// answers for the decoded pixel count, rows from the top or, with `bottomUp`, from the bottom;
// returns 0 on success.
int DecodeJpegRaw(const uint8_t* data, size_t size, int scaleDenom, bool headerOnly, bool bottomUp, int* width,
                  int* height, uint8_t* (*allocate)(void*, size_t), void* context, char* message) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // A zeroed struct lets the error branch call jpeg_destroy_decompress even when
  // jpeg_create_decompress itself fails: destroy skips a null memory manager.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.mgr);
  // Set after jpeg_std_error, which fills in the whole handler table and would overwrite these
  // two.
  err.mgr.error_exit = OnJpegError;
  err.mgr.emit_message = OnJpegMessage;
  err.message[0] = '\0';
  // Returns 0 when set and 1 when OnJpegError jumps here. It has to stand before the first libjpeg
  // call that can fail; the target of a jump must already be set.
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return 1;
  }
  jpeg_create_decompress(&cinfo);
  // libjpeg reads from the caller's bytes without copying them, so they must outlive the decode.
  // Empty input raises an error here and takes the jump.
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (headerOnly) {
    *width = static_cast<int>(cinfo.image_width);
    *height = static_cast<int>(cinfo.image_height);
    // A header-only call ends before the allocator is used, which is why ReadJpegSize may pass
    // null for it.
    jpeg_destroy_decompress(&cinfo);
    return 0;
  }
  // libjpeg-turbo writes the alpha of its RGBA output as 255, so callers need no pass to add it.
  cinfo.out_color_space = JCS_EXT_RGBA;
  // The reduction happens inside the decoder and rounds up: a width of 1001 at 1/8 gives 126
  // pixels. The output size is therefore read only after jpeg_start_decompress has worked it out.
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scaleDenom);
  jpeg_start_decompress(&cinfo);
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  // The allocator must report failure as null and not throw, since an exception would leave
  // without destroying cinfo.
  uint8_t* pixels = allocate(context, static_cast<size_t>(cinfo.output_width) * cinfo.output_height);
  if (!pixels) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "image too large");
    jpeg_destroy_decompress(&cinfo);
    return 1;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    // With bottomUp and a height of 3, scanlines 0, 1 and 2 land in rows 2, 1 and 0. The loop
    // condition keeps output_scanline below the height, so the unsigned subtraction cannot wrap.
    const JDIMENSION line = bottomUp ? cinfo.output_height - 1 - cinfo.output_scanline : cinfo.output_scanline;
    JSAMPROW row = pixels + stride * line;
    // Advances output_scanline, which is what ends the loop.
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

// Images beyond this many pixels are refused rather than allocated (a hostile header can claim
// 65535 × 65535).
constexpr size_t kMaxPixels = size_t{1} << 28;

// Color32 is four bytes in RGBA order, the layout libjpeg-turbo writes.
static_assert(sizeof(Color32) == 4 && offsetof(Color32, r) == 0 && offsetof(Color32, g) == 1 &&
              offsetof(Color32, b) == 2 && offsetof(Color32, a) == 3);

// Sizes the vector `context` (of bytes or of Color32) for `pixels` RGBA pixels.
template <class Element>
uint8_t* AllocatePixels(void* context, size_t pixels) {
  // The element size must divide a pixel's four bytes: four elements a pixel for uint8_t, one for
  // Color32.
  static_assert(4 % sizeof(Element) == 0);
  auto* v = static_cast<std::vector<Element>*>(context);
  // The limit is 268,435,456 pixels, or 1 GiB of RGBA; checking first also keeps the
  // multiplication below from overflowing.
  if (pixels > kMaxPixels) return nullptr;
  try {
    v->resize(pixels * (4 / sizeof(Element)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return reinterpret_cast<uint8_t*>(v->data());
}

}  // namespace

// Both sizes are zeroed first, so they read 0 after a failure. Only the header is parsed, so
// success does not promise that the pixels decode.
bool ReadJpegSize(std::span<const uint8_t> data, int& width, int& height, std::string& error) {
  char message[JMSG_LENGTH_MAX] = {0};
  width = height = 0;
  if (DecodeJpegRaw(data.data(), data.size(), 1, true, false, &width, &height, nullptr, nullptr, message) != 0) {
    error = message;
    return false;
  }
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> data, int scaleDenom, DecodedImage& out, std::string& error) {
  if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8) {
    error = "unsupported JPEG scale 1/" + std::to_string(scaleDenom);
    return false;
  }
  // Lives in this frame, not in DecodeJpegRaw's, so an error jump does not pass over it and it is
  // destroyed normally.
  std::vector<uint8_t> rgba;
  char message[JMSG_LENGTH_MAX] = {0};
  int w = 0, h = 0;
  if (DecodeJpegRaw(data.data(), data.size(), scaleDenom, false, false, &w, &h, AllocatePixels<uint8_t>, &rgba,
                    message) != 0) {
    error = message;
    return false;
  }
  out.width = w;
  out.height = h;
  out.hasAlpha = false;
  out.rgba = std::move(rgba);
  return true;
}

bool DecodeJpegPixels(std::span<const uint8_t> data, int& width, int& height, std::vector<Color32>& pixels,
                      std::string& error) {
  // Decoding into a separate vector is what keeps `pixels`, `width` and `height` untouched on
  // failure.
  std::vector<Color32> decoded;
  char message[JMSG_LENGTH_MAX] = {0};
  int w = 0, h = 0;
  if (DecodeJpegRaw(data.data(), data.size(), 1, false, true, &w, &h, AllocatePixels<Color32>, &decoded,
                    message) != 0) {
    error = message;
    return false;
  }
  width = w;
  height = h;
  pixels = std::move(decoded);
  return true;
}

// The length test comes first because png_sig_cmp reads eight bytes. Only the signature is
// compared; the rest may still fail to decode.
bool IsPng(std::span<const uint8_t> data) { return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0; }

bool DecodePng(std::span<const uint8_t> data, DecodedImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    error = image.message;
    return false;
  }
  // Asks libpng to convert whatever the file stores, such as palette or grey, to 8-bit RGBA. It
  // must be set before PNG_IMAGE_SIZE, which depends on the format.
  image.format = PNG_FORMAT_RGBA;
  // Reading the header has already allocated libpng state, so refusing the image here has to free
  // it.
  if (static_cast<size_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    error = "image too large";
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // Set for each PNG, even one without an alpha channel, whose pixels then come out opaque.
  out.hasAlpha = true;
  out.rgba = std::move(pixels);
  return true;
}

}  // namespace host

namespace host {

bool EncodePng(int width, int height, std::span<const uint8_t> rgba, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  // The signs are checked before the casts, as a negative size would turn into a huge one. A 2 x 3
  // image needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "the pixels do not match a " + std::to_string(width) + " x " + std::to_string(height) + " image";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer given, libpng only reports the byte count in `size`. The image is encoded
  // twice, in exchange for a buffer of the right length.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    out.clear();
    return false;
  }
  // The second call stores the number of bytes it really wrote, so the vector is trimmed to that.
  out.resize(size);
  return true;
}

// Encodes fully in memory before touching the disk, so an encoding failure creates no file.
bool WritePngFile(const std::string& path, int width, int height, std::span<const uint8_t> rgba, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(width, height, rgba, bytes, error)) return false;
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot create " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes and can fail even when fwrite succeeded, for example on a full
  // disk. It runs whether or not the write worked, so the handle is released.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + temporary;
    std::remove(temporary.c_str());
    return false;
  }
  // Comes after the close, so the bytes have been handed to the system before the name changes. On
  // POSIX a rename within one directory replaces the old file in one step.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace host
