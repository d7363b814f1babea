#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/gfx/Region.h"
#include "toolkit/ui/Input.h"

namespace tarnix {

class EventLoop;
class GraphicControl;

// A top-level window as the rest of the program sees it, whichever backend shows it. Its content
// is composed into Surface(): a paint runs the window's own paint handler and then the paint of
// every visible windowless control inside it, in the order they were inserted, clipped to the
// area being painted. A backend only decides how a painted area reaches the screen (Present).
// Used on the UI thread only.
class Window {
 public:
  Window(EventLoop& loop, int32_t clientWidth, int32_t clientHeight);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  EventLoop& Loop() { return loop_; }
  int32_t ClientWidth() const { return surface_.Width(); }
  int32_t ClientHeight() const { return surface_.Height(); }
  Rect ClientRect() const { return surface_.Bounds(); }
  // Resizes the client area: the surface keeps what overlaps, controls aligned to the client
  // follow, and the whole window becomes invalid.
  void SetClientSize(int32_t width, int32_t height);

  // Adds r (client coordinates, clipped to the client area) to the area the next paint covers.
  // The area is kept as the union of the rectangles, not their bounding box, so that separate
  // small changes (the edges of a frame) do not repaint everything between them.
  void Invalidate(const Rect& r);
  void InvalidateAll() { Invalidate(ClientRect()); }
  // The bounding rectangle of the invalid area.
  Rect InvalidArea() const { return invalid_.Bounds(); }
  const Region& InvalidRegion() const { return invalid_; }
  // Paints the invalid area now, if there is one, and presents it.
  void Update();

  Bitmap& Surface() { return surface_; }
  const Bitmap& Surface() const { return surface_; }

  // The window's own paint: composes the window's background into the surface before its
  // controls paint. The area is the bounding rectangle of what is being painted; the surface's
  // clip is set to the painted area itself.
  using PaintHandler = std::function<void(Bitmap& surface, const Rect& area)>;
  void SetOnPaint(PaintHandler handler) { onPaint_ = std::move(handler); }
  // Input that no hook handled; controls have seen mouse input first.
  using InputHandler = std::function<void(const InputEvent& event)>;
  void SetOnInput(InputHandler handler) { onInput_ = std::move(handler); }

  // Dispatch of one input message (the event loop calls it after the message hook).
  void DispatchInput(const InputEvent& event);

 protected:
  // Shows the painted area of the surface on the screen (the bounding rectangle of what was
  // painted); nothing to do for a headless window.
  virtual void Present(const Rect& area) {}

 private:
  friend class GraphicControl;
  void InsertControl(GraphicControl* control);
  void RemoveControl(GraphicControl* control);
  GraphicControl* ControlAt(int32_t x, int32_t y) const;

  EventLoop& loop_;
  Bitmap surface_;
  Region invalid_;
  PaintHandler onPaint_;
  InputHandler onInput_;
  std::vector<GraphicControl*> controls_;
  GraphicControl* hovered_ = nullptr;
  GraphicControl* captured_ = nullptr;  // receives the moves and the release after a press on it
  bool painting_ = false;
};

}  // namespace tarnix
