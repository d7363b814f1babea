#pragma once
#include <cstdint>
#include <functional>

#include "toolkit/base/Geometry.h"
#include "toolkit/gfx/Bitmap.h"
#include "toolkit/ui/Input.h"

namespace tarnix {

class EventLoop;
class Window;

enum class TAlign : uint8_t { alNone, alClient };

// A windowless control: a rectangle of its parent window that paints when the parent paints.
// Positions are in the parent's client coordinates; the client area of the control is its whole
// size. Used on the UI thread only.
class GraphicControl {
 public:
  explicit GraphicControl(EventLoop& loop);
  virtual ~GraphicControl();
  GraphicControl(const GraphicControl&) = delete;
  GraphicControl& operator=(const GraphicControl&) = delete;

  EventLoop& Loop() const { return loop_; }
  Window* Parent() const { return parent_; }
  void SetParent(Window* parent);

  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t ClientWidth() const { return width_; }
  int32_t ClientHeight() const { return height_; }
  Rect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  Rect ClientRect() const { return {0, 0, width_, height_}; }
  // Negative sizes are stored as 0. A change of size calls Resized.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetClientSize(int32_t width, int32_t height) { SetBounds(left_, top_, width, height); }

  TAlign Align() const { return align_; }
  // alClient keeps the control covering its parent's client area.
  void SetAlign(TAlign align);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Set from the start of the derived class's destruction on: events are no longer fired.
  bool Destroying() const { return destroying_; }

  // Invalidates the whole control in its parent.
  void Invalidate();

  // Mouse events, positions in the control's client coordinates.
  using MouseEvent = std::function<void(GraphicControl& Sender, MouseButton Button, int32_t X, int32_t Y)>;
  std::function<void(GraphicControl& Sender)> OnClick, OnDblClick;
  MouseEvent OnMouseDown, OnMouseMove, OnMouseUp;

 protected:
  // Marks the control as being destroyed; the most derived destructor calls it first.
  void BeginDestroy() { destroying_ = true; }
  // After the size changed.
  virtual void Resized() {}
  // The parent's paint: compose the control into the parent's surface at BoundsRect().
  virtual void PaintMessage(Bitmap& surface) = 0;
  // The mouse entered or left the control.
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

 private:
  friend class Window;
  void AlignToParent();
  EventLoop& loop_;
  Window* parent_ = nullptr;
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  TColor color_ = 0x00FFFFFF;
  bool visible_ = true, enabled_ = true, destroying_ = false;
};

}  // namespace tarnix
