/*
 * Reads image files and decodes them with GDI+'s flat API into one HBITMAP per frame, under two
 * limits: a byte cap on the file, and a pixel reservation taken from ImageBudget before any
 * decoding. The file's bytes go into a movable global block, and ImageBudget plans and reserves
 * the pixels. Decode then wraps the block in a stream, and Convert copies the frames, the frame
 * delays and an alpha flag into an ImageInfo. The reservation is recorded in budget_pixels and
 * given back by the destructor.
 */
#include "image/ImageInfo.h"

#include <algorithm>
#include <atomic>

#include "image/ImageBudget.h"
#include "render/GdiPlusFlat.h"
#include "system/SkinLog.h"

namespace ui {
namespace {

constexpr PROPID kFrameDelayTag = 0x5100;
constexpr GUID kTimeDimension = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

// Disposes the GDI+ bitmap on every return path of Convert.
struct ImageDisposer {
  void operator()(GpBitmap* bitmap) const { GdipDisposeImage(bitmap); }
};
using DecodedImage = std::unique_ptr<GpBitmap, ImageDisposer>;

UINT FrameCount(GpBitmap* bitmap) {
  UINT dimensions = 0;
  // Any failure, or no dimension at all, counts as one frame; only the first dimension's frames
  // are counted.
  if (GdipImageGetFrameDimensionsCount(bitmap, &dimensions) != Ok || dimensions == 0) return 1;
  std::vector<GUID> ids(dimensions);
  UINT frames = 1;
  if (GdipImageGetFrameDimensionsList(bitmap, ids.data(), dimensions) != Ok ||
      GdipImageGetFrameCount(bitmap, &ids[0], &frames) != Ok)
    return 1;
  return frames;
}

bool ReadFrameDelays(GpBitmap* bitmap, std::vector<UINT>& delays) {
  UINT size = 0;
  // The item is a header followed by its value data in the same buffer; a missing property fails
  // here, which makes Convert reject a multi-frame image.
  if (GdipGetPropertyItemSize(bitmap, kFrameDelayTag, &size) != Ok || size < sizeof(PropertyItem))
    return false;
  std::vector<BYTE> buffer(size);
  PropertyItem* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(bitmap, kFrameDelayTag, size, item) != Ok) return false;
  const UINT* values = static_cast<const UINT*>(item->value);
  // The number of delays comes from the byte length, so it can differ from the frame count.
  delays.assign(values, values + item->length / sizeof(UINT));
  return true;
}

// True when any pixel of the 32-bit frame is not fully opaque.
bool FrameHasTransparency(HBITMAP frame) {
  BITMAP description = {};
  if (!GetObjectW(frame, sizeof(description), &description) || !description.bmBits) return false;
  const BYTE* bits = static_cast<const BYTE*>(description.bmBits);
  for (LONG y = 0; y < description.bmHeight; ++y) {
    const BYTE* row = bits + static_cast<size_t>(y) * description.bmWidthBytes;
    // Byte 3 of each 4-byte pixel is its alpha; a bitmap whose bits are not in memory reports no
    // transparency.
    for (LONG x = 3; x < description.bmWidthBytes; x += 4)
      if (row[x] != 255) return true;
  }
  return false;
}

bool HasAlpha(GpBitmap* bitmap, const std::vector<HBITMAP>& frames) {
  PixelFormat format = 0;
  GdipGetImagePixelFormat(bitmap, &format);
  // A 32-bit ARGB format does not show whether alpha is used, so the frames' pixels are scanned;
  // other formats go by their alpha flag, and indexed ones by their palette's flag instead.
  if (format == PixelFormat32bppARGB) {
    for (HBITMAP frame : frames)
      if (FrameHasTransparency(frame)) return true;
    return false;
  }
  bool alpha = (format & PixelFormatAlpha) != 0;
  INT palette_size = 0;
  if ((format & PixelFormatIndexed) && GdipGetImagePaletteSize(bitmap, &palette_size) == Ok &&
      palette_size > 0) {
    std::vector<BYTE> buffer(palette_size);
    ColorPalette* palette = reinterpret_cast<ColorPalette*>(buffer.data());
    if (GdipGetImagePalette(bitmap, palette, palette_size) == Ok)
      alpha = (palette->Flags & PaletteFlagsHasAlpha) != 0;
  }
  return alpha;
}

std::unique_ptr<ImageInfo> Convert(GpBitmap* decoded, const std::wstring& path) {
  if (!decoded) return nullptr;
  DecodedImage bitmap(decoded);
  auto image = std::make_unique<ImageInfo>();
  UINT width = 0, height = 0;
  GdipGetImageWidth(bitmap.get(), &width);
  GdipGetImageHeight(bitmap.get(), &height);
  // An empty image counts as one pixel, which keeps the division below from dividing by zero.
  const uint64_t frame_pixels = std::max<uint64_t>(uint64_t{width} * height, 1);
  if (frame_pixels > ImageBudget::kMaxPixels) return nullptr;
  UINT frame_count = FrameCount(bitmap.get());
  if (frame_count > 1 && !ReadFrameDelays(bitmap.get(), image->frame_delays)) return nullptr;
  // A 400×300 frame is 120,000 pixels, so kMaxPixels / 120,000 frames, rounded down, are kept.
  const auto frames_in_budget = static_cast<UINT>(ImageBudget::kMaxPixels / frame_pixels);
  if (frame_count > frames_in_budget) {
    LogSkinProblem(L"Image " + path + L": " + std::to_wstring(frame_count) +
                   L" frames, only the first " + std::to_wstring(frames_in_budget) +
                   L" fit in the pixel budget and are kept");
    frame_count = frames_in_budget;
  }
  // Delays are trimmed to the frames kept; a shorter delay list stays shorter.
  if (image->frame_delays.size() > frame_count) image->frame_delays.resize(frame_count);
  for (UINT i = 0; i < frame_count; ++i) {
    HBITMAP frame = nullptr;
    // A single-frame image whose frame selection fails is still converted.
    if (GdipImageSelectActiveFrame(bitmap.get(), &kTimeDimension, i) != Ok && frame_count > 1)
      return nullptr;
    // On a failed frame the ImageInfo is destroyed, which deletes the frames pushed so far;
    // budget_pixels is still zero, so the caller gives back the reservation itself.
    if (GdipCreateHBITMAPFromBitmap(bitmap.get(), &frame, 0xFF000000) != Ok || !frame)
      return nullptr;
    image->frames.push_back(frame);
  }
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->path = path;
  // Runs last, because the 32-bit check reads the frames.
  image->alpha = HasAlpha(bitmap.get(), image->frames);
  return image;
}

// Decodes the image in `block` (owned).
std::unique_ptr<ImageInfo> Decode(HGLOBAL block, const std::wstring& path) {
  IStream* stream = nullptr;
  // With TRUE the stream owns the block and frees it on Release; when no stream is made, the block
  // is freed here.
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  GpBitmap* bitmap = nullptr;
  const Status status = GdipCreateBitmapFromStream(stream, &bitmap);
  std::unique_ptr<ImageInfo> image = status == Ok ? Convert(bitmap, path) : nullptr;
  // Released only after Convert has disposed the bitmap, because a GDI+ bitmap made from a stream
  // needs that stream for as long as the bitmap exists.
  stream->Release();
  return image;
}

// The file's bytes in a movable block; null when it cannot be read or is above the budget.
HGLOBAL ReadImageFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size = {};
  HGLOBAL block = nullptr;
  // A failed size query leaves the size at zero, so it gives no block, and neither does an empty
  // file; neither case is logged.
  if (GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > ImageInfo::kMaxFileBytes)
    LogSkinProblem(L"Image " + path + L" is larger than " +
                   std::to_wstring(ImageInfo::kMaxFileBytes) + L" bytes; not read");
  else if (size.QuadPart > 0)
    block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size.QuadPart));
  if (block) {
    DWORD read = 0;
    const BOOL done =
        ReadFile(file, GlobalLock(block), static_cast<DWORD>(size.QuadPart), &read, nullptr);
    GlobalUnlock(block);
    // GlobalFree returns null on success, so a failed or short read leaves block null.
    if (!done || read != size.QuadPart) block = GlobalFree(block);
  }
  CloseHandle(file);
  return block;
}

}  // namespace

ImageInfo::~ImageInfo() {
  for (HBITMAP frame : frames) DeleteObject(frame);
  // Gives back the pixels the load reserved; this is zero for an image made another way.
  ImageBudget::Release(budget_pixels);
}

std::unique_ptr<ImageInfo> ImageInfo::LoadImage(const std::wstring& path) {
  return LoadImage(ReadImageFile(path), path);
}

namespace {
std::atomic<uint64_t>& LoadCount() {
  static std::atomic<uint64_t> loads{0};
  return loads;
}
}  // namespace

uint64_t ImageInfo::Loads() { return LoadCount(); }

std::unique_ptr<ImageInfo> ImageInfo::LoadImageOrFile(HGLOBAL block, const std::wstring& path) {
  // Counted once per call, even when the block fails and the file is read again.
  ++LoadCount();
  std::unique_ptr<ImageInfo> image = LoadImage(block, path);
  return image ? std::move(image) : LoadImage(path);
}

bool ImageInfo::FileWithinBudget(const std::wstring& path) {
  HGLOBAL block = ReadImageFile(path);
  // A nonzero answer from PlanDecode means the pixels fit; nothing is reserved, and the block is
  // freed either way.
  const bool within = block && ImageBudget::PlanDecode(block, path) != 0;
  if (block) GlobalFree(block);
  return within;
}

std::unique_ptr<ImageInfo> ImageInfo::LoadImage(HGLOBAL block, const std::wstring& path) {
  if (!block) return nullptr;
  const uint64_t pixels = ImageBudget::PlanDecode(block, path);
  // On refusal the block is still owned here, because Decode has not taken it.
  if (!pixels || !ImageBudget::Reserve(pixels, path)) {
    GlobalFree(block);
    return nullptr;
  }
  std::unique_ptr<ImageInfo> image = Decode(block, path);
  if (!image) {
    // Decode has consumed the block, so only the reservation is left to give back.
    ImageBudget::Release(pixels);
    return nullptr;
  }
  // The destructor gives back this planned count, which matches what Reserve took.
  image->budget_pixels = pixels;
  return image;
}

}  // namespace ui
