// How one control draws itself: the layer decision, the six paint steps and GIF frames.
#include <shlwapi.h>

#include <algorithm>

#include "control/Control.h"
#include "resources/GlobalManager.h"
#include "render/RenderInterfaces.h"
#include "timing/TimerManager.h"
#include "window/Window.h"

namespace ui {

IRenderContext* Control::GetRenderContext() {
  // The layer is created on first use and kept across paints until AlphaPaint resets it; when
  // creation yields nothing the null is returned, and AlphaPaint then draws nothing for the
  // control.
  if (!cache_context_) GlobalManager::CreateRenderContext(cache_context_);
  return cache_context_.get();
}

// Renders the control's own six steps, without its children, into `layer` and keeps the pixels: if
// the size is unchanged and cache_dirty_ is clear, the previous paint's pixels are reused as they
// are.
void Control::PaintLayer(IRenderContext* layer, bool round) {
  if (layer->Resize(GetWidth(), GetHeight())) cache_dirty_ = true;
  if (!cache_dirty_) return;
  layer->Clear();
  const RECT local = {0, 0, GetWidth(), GetHeight()};
  layer->SetClip(local);
  if (round) layer->SetRoundClip(local, border_round_.cx, border_round_.cy);
  // The window's context is switched to transparent rendering for this paint and put back to its
  // previous setting afterwards, so the change does not outlive the call.
  IRenderContext* window_context = window_ ? window_->GetRenderContext() : nullptr;
  const bool old_transparent = window_context && window_context->IsRenderTransparent();
  if (window_context) window_context->SetRenderTransparent(true);
  // Shifts the origin by the control's window position plus render_offset_, so rect_'s corner
  // lands on layer pixel (0,0); with rect_ at (100,50) and no offset, window point (120,60)
  // becomes layer pixel (20,10).
  const POINT old_origin =
      layer->OffsetWindowOrg(POINT{rect_.left + render_offset_.x, rect_.top + render_offset_.y});
  // The whole of rect_ is passed as the dirty area, because the kept layer must be complete for
  // later blends of any part of it.
  Paint(layer, rect_);
  layer->SetWindowOrg(old_origin);
  if (window_context) window_context->SetRenderTransparent(old_transparent);
  layer->ClearClip();
  cache_dirty_ = false;
}

// Copies only the part under both `dirty` and rect_, at the same window position; rect_
// {100,50,300,150} and dirty {0,0,200,100} give part {100,50,200,100}, read from layer pixel (0,0)
// at 100×50.
void Control::BlendLayer(IRenderContext* context, IRenderContext* layer, const RECT& dirty,
                         int alpha) {
  RECT part;
  if (!IntersectRect(&part, &dirty, &rect_)) return;
  context->AlphaBlend(part.left, part.top, part.right - part.left, part.bottom - part.top,
                      layer->GetDC(), part.left - rect_.left, part.top - rect_.top,
                      part.right - part.left, part.bottom - part.top, static_cast<BYTE>(alpha));
}

void Control::AlphaPaint(IRenderContext* context, const RECT& dirty) {
  RECT unused;
  if (alpha_ == 0 || !IntersectRect(&unused, &dirty, &rect_)) return;
  const bool round = border_round_.cx > 0 || border_round_.cy > 0;
  // A layer above the budget is not made: the control then draws straight and opaque.
  const bool layer_fits = static_cast<uint64_t>(std::max(GetWidth(), 0)) *
                              static_cast<uint64_t>(std::max(GetHeight(), 0)) <=
                          kMaxLayerPixels;
  // An oversized control also drops any layer it still held from a smaller size.
  if (!layer_fits) cache_context_.reset();
  // Direct path, used when the control is opaque without caching or too large for a layer:
  // painting goes straight onto `context`, limited to `dirty`, and Save/Restore undo the clips and
  // origin.
  if ((alpha_ == 255 && !use_cache_) || !layer_fits) {
    context->Save();
    if (clip_) context->SetClip(rect_);
    if (round) context->SetRoundClip(rect_, border_round_.cx, border_round_.cy);
    const POINT old_origin = context->OffsetWindowOrg(render_offset_);
    Paint(context, dirty);
    PaintChild(context, dirty);
    context->SetWindowOrg(old_origin);
    context->Restore();
    return;
  }
  IRenderContext* layer = GetRenderContext();
  if (!layer) return;  // no render factory
  // Opaque with caching: PaintLayer redraws only when the layer is dirty or resized, otherwise the
  // kept pixels are blended back, and children are drawn afterwards straight onto the context.
  if (alpha_ == 255) {
    PaintLayer(layer, round);
    BlendLayer(context, layer, dirty, 255);
    PaintChild(context, dirty);
    return;
  }
  // Translucent: the layer is rebuilt on every paint and released after the blend, so such a
  // control holds no layer between paints.
  cache_dirty_ = true;
  PaintLayer(layer, round);
  PaintChild(context, dirty);
  BlendLayer(context, layer, dirty, alpha_);
  cache_context_.reset();
}

void Control::Paint(IRenderContext* context, const RECT& dirty) {
  // paint_rect_ is the area the steps below work within; a dirty area that misses the control
  // draws nothing.
  if (!IntersectRect(&paint_rect_, &dirty, &rect_)) return;
  // Each step draws over the ones before it, so the border ends up on top.
  PaintBkColor(context);
  PaintBkImage(context);
  PaintStatusColor(context);
  PaintStatusImage(context);
  PaintText(context);
  PaintBorder(context);
}

void Control::PaintBkColor(IRenderContext* context) {
  if (bk_color_.empty()) return;
  const DWORD color = GlobalManager::GetTextColor(bk_color_);
  if (color == 0) return;
  // A color that resolves to zero draws nothing; one whose top byte is 0xFF fills only the
  // repainted part, and any other value fills the whole control rectangle.
  context->DrawColor((color >> 24) == 0xFF ? paint_rect_ : rect_, color, 255);
}

// No modifier and a fade of -1, so the image's own attributes, its fade included, are used.
void Control::PaintBkImage(IRenderContext* context) { DrawImage(context, bk_image_, L"", -1); }

void Control::PaintStatusColor(IRenderContext* context) {
  state_colors_.PaintStatusColor(context, paint_rect_, state_);
}

void Control::PaintStatusImage(IRenderContext* context) {
  state_images_.PaintStatusImage(context, kStateImageBk, state_);
  // The foreground state image is drawn over the background one.
  state_images_.PaintStatusImage(context, kStateImageFore, state_);
}

void Control::PaintBorder(IRenderContext* context) {
  if (border_color_.empty()) return;
  const DWORD color = GlobalManager::GetTextColor(border_color_);
  if (color == 0) return;
  const RECT& s = border_sides_;
  // If any side width is at least 1, the per-side widths replace border_size_; only when none is
  // set is the uniform border drawn.
  if (s.left < 1 && s.top < 1 && s.right < 1 && s.bottom < 1) {
    const int d = border_size_;
    if (d < 1) return;
    RECT rect = rect_;
    // The rectangle is inset by half the width so the stroke stays inside rect_; for d = 3 the
    // left and top move in by 1 and the right and bottom by 2, so {0,0,100,50} becomes
    // {1,1,98,48}.
    rect.left += d / 2;
    rect.top += d / 2;
    rect.right -= d / 2 + d % 2;
    rect.bottom -= d / 2 + d % 2;
    if (border_round_.cx > 0 || border_round_.cy > 0)
      context->DrawRoundRect(rect, border_round_, d, color);
    else
      context->DrawRect(rect, d, color);
    return;
  }
  const RECT& r = rect_;
  // A side of width 1 stops one pixel before the far corner.
  if (s.left >= 1) {
    // Each side's line is centred half its width inside its edge; a left width of 3 at r.left 0
    // draws at x 1.
    const int x = r.left + s.left / 2;
    context->DrawLine(RECT{x, r.top, x, s.left == 1 ? r.bottom - 1 : r.bottom}, s.left, color);
  }
  if (s.top >= 1) {
    const int y = r.top + s.top / 2;
    context->DrawLine(RECT{r.left, y, s.top == 1 ? r.right - 1 : r.right, y}, s.top, color);
  }
  if (s.right >= 1) {
    // On the right and bottom the half rounds up: a right width of 3 with r.right 100 draws at x
    // 98.
    const int x = r.right - (s.right + 1) / 2;
    context->DrawLine(RECT{x, r.top, x, s.right == 1 ? r.bottom - 1 : r.bottom}, s.right, color);
  }
  if (s.bottom >= 1) {
    const int y = r.bottom - (s.bottom + 1) / 2;
    context->DrawLine(RECT{r.left, y, s.bottom == 1 ? r.right - 1 : r.right, y}, s.bottom, color);
  }
}

// Returns false when nothing can be drawn (no file name, a failed load, no frames); returns true
// also when the call only starts an animation.
bool Control::DrawImage(IRenderContext* context, Image& image, const std::wstring& modify,
                        int fade) {
  if (image.attribute.file_name.empty()) return false;
  // A failed load is held too, so it is not read again at the next paint.
  if (!image.image_cache) image.image_cache = GlobalManager::GetImageEntry(ImagePath(image));
  if (image.image_cache->failed) return false;
  ImageAttribute attribute = image.attribute;
  // The modifier changes a copy, so the image's stored attributes stay as they were.
  if (!modify.empty()) attribute.ModifyAttribute(modify);
  RECT dest = rect_;
  // A destination is used only when all four sides are set, and it is relative to the control:
  // {0,0,16,16} on a control at (100,50) draws at {100,50,116,66}; otherwise the image fills
  // rect_.
  if (attribute.dest.left != -1 && attribute.dest.top != -1 && attribute.dest.right != -1 &&
      attribute.dest.bottom != -1) {
    dest = attribute.dest;
    OffsetRect(&dest, rect_.left, rect_.top);
  }
  RECT source = attribute.source;
  if (source.left == -1 || source.top == -1 || source.right == -1 || source.bottom == -1)
    source = RECT{0, 0, image.image_cache->width, image.image_cache->height};
  // A multi-frame background that may play but is not playing starts its animation instead of
  // drawing; when GifTick starts the timer it invalidates the control, so frame 0 is drawn at the
  // next paint.
  if (&image == &bk_image_ && image.image_cache->frames.size() > 1 && gif_play_enabled_ &&
      !image.playing) {
    GifTick();
    return true;
  }
  if (image.image_cache->frames.empty()) return false;
  // The frame index is clamped to the last frame held.
  const size_t frame = std::min<size_t>(image.current_frame, image.image_cache->frames.size() - 1);
  context->DrawImage(paint_rect_, image.image_cache->frames[frame], image.image_cache->alpha, dest,
                     source, attribute.corner,
                     static_cast<BYTE>(fade == -1 ? attribute.fade : fade), attribute.xtiled,
                     attribute.ytiled);
  return true;
}

std::wstring Control::ImagePath(const Image& image) const {
  const std::wstring& file = image.attribute.file_name;
  // A relative file name is joined to the window's resource path; with no window, or with an
  // absolute name, it is used as given.
  return window_ && PathIsRelativeW(file.c_str()) ? window_->GetResourcePath() + file : file;
}

bool Control::WaitsForItsWindow(const Image& image) const {
  return !window_ && PathIsRelativeW(image.attribute.file_name.c_str());
}

void Control::PrefetchImage(const Image& image) const {
  // Nothing is prefetched when there is no file, when an entry is already held, or while a
  // relative path still waits for a window.
  if (image.attribute.file_name.empty() || image.image_cache || WaitsForItsWindow(image)) return;
  GlobalManager::PrefetchImage(ImagePath(image));
}

void Control::GifTick() {
  Image& image = bk_image_;
  const size_t frames = image.image_cache ? image.image_cache->frames.size() : 0;
  // With no entry or a single frame, playback is marked stopped and any timer is cancelled.
  if (frames <= 1) {
    image.playing = false;
    gif_timer_.Cancel();
    return;
  }
  const int play_count = image.attribute.play_count;
  // A play_count below zero loops forever, and one above zero stops after that many full cycles;
  // for zero this test is true only when not playing, so a running animation never stops here.
  auto should_stop = [&] {
    if (play_count < 0) return false;
    if (play_count > 0) return image.cycled_count >= play_count;
    return !image.playing;
  };
  if (!image.playing) {
    // Only a positive play_count whose cycles are already used up refuses to restart; cycled_count
    // is not reset here, so such an image does not play again.
    if (play_count >= 0 && should_stop() && play_count != 0) {
      gif_timer_.Cancel();
      return;
    }
    // Starting: back to frame 0; a first frame with zero delay leaves the image unplayed.
    image.current_frame = 0;
    gif_timer_.Cancel();
    const int delay = image.GetCurrentInterval();
    if (delay == 0) return;
    image.playing = true;
    // Registered with the first frame's interval; later ticks register it again only when the
    // interval changes.
    TimerManager::GetInstance()->AddTimer(gif_timer_.GetWeakFlag(), [this] { GifTick(); }, delay,
                                          -1);
    Invalidate();
    return;
  }
  const int old_delay = image.GetCurrentInterval();
  // Advances with wrap-around: with 3 frames, frame 2 goes to 0 and counts one finished cycle.
  image.current_frame = (image.current_frame + 1) % static_cast<int>(frames);
  if (image.current_frame == 0) ++image.cycled_count;
  const int new_delay = image.GetCurrentInterval();
  // Stopping: play is disabled, the last frame stays shown, and the handlers under key 1 of
  // gif_map_ run in turn until one returns false.
  if (should_stop()) {
    gif_play_enabled_ = false;
    image.current_frame = static_cast<int>(frames) - 1;
    image.playing = false;
    gif_timer_.Cancel();
    EventArgs args;
    args.Type = kEventNone;
    args.pSender = this;
    auto found = gif_map_.find(1);
    if (found != gif_map_.end()) {
      // The loop runs over a copy of the list, so a handler that changes gif_map_ does not disturb
      // it.
      for (const auto& handler : EventHandlerList(found->second))
        if (!(*handler)(&args)) break;
    }
    Invalidate();
    return;
  }
  // A zero interval on either frame halts playback without a redraw.
  if (old_delay == 0 || new_delay == 0) {
    image.playing = false;
    gif_timer_.Cancel();
    return;
  }
  if (old_delay != new_delay) {
    gif_timer_.Cancel();
    TimerManager::GetInstance()->AddTimer(gif_timer_.GetWeakFlag(), [this] { GifTick(); },
                                          new_delay, -1);
  }
  Invalidate();
}

void Control::GifPlay() {
  // Takes GlobalManager's cached entry for the resolved path when there is a file and no entry
  // yet; no timer is started here.
  if (!bk_image_.attribute.file_name.empty() && !bk_image_.image_cache) {
    bk_image_.image_cache = GlobalManager::GetCachedImage(ImagePath(bk_image_));
  }
}

void Control::StopGifPlay() {
  callbacks_.Cancel();
  bk_image_.ClearCache();
}

void Control::ClearImageCache() {
  state_images_.ClearCache();
  bk_image_.ClearCache();
}

}  // namespace ui
