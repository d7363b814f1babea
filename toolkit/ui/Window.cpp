/*
 * Collects invalid areas and input for one window and passes both on to the controls inside it,
 * which it lists but does not own. Invalidate grows a region; Update takes it, runs the window's
 * paint handler and then the controls, and gives the bounding rectangle to Present. DispatchInput
 * sends mouse input to the captured control, or else to the topmost one under the pointer; input
 * that finds no control goes to the window's own handler.
 */
#include "toolkit/ui/Window.h"

#include <algorithm>

#include "toolkit/gfx/Region.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/GraphicControl.h"

namespace tarnix {

namespace {
// Right and Bottom are exclusive: with Left 0 and Right 10, x = 9 is inside and x = 10 is not, so
// controls sharing an edge never both match.
bool Inside(const Rect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
}  // namespace

Window::Window(EventLoop& loop, int32_t clientWidth, int32_t clientHeight)
    : loop_(loop), surface_(std::max(clientWidth, 0), std::max(clientHeight, 0)) {
  loop_.windows_.push_back(this);
  invalid_ = Region::FromRect(ClientRect());
}

Window::~Window() {
  std::erase(loop_.windows_, this);
  // The controls are not deleted here, so one that outlives the window must not keep a pointer to
  // it.
  for (GraphicControl* c : controls_) c->parent_ = nullptr;
}

void Window::SetClientSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == ClientWidth() && height == ClientHeight()) return;
  surface_.SetSize(width, height, 0);
  // The old region may reach past a smaller client area; InvalidateAll below covers the whole new
  // one.
  invalid_ = Region();
  for (GraphicControl* c : std::vector<GraphicControl*>(controls_)) c->AlignToParent();
  InvalidateAll();
}

void Window::Invalidate(const Rect& r) {
  const Rect clipped = IntersectRect(r, ClientRect());
  if (IsRectEmpty(clipped)) return;
  if (invalid_.IsEmpty())
    invalid_ = Region::FromRect(clipped);
  else
    invalid_ = Region::Combine(invalid_, Region::FromRect(clipped), CombineMode::Or);
}

void Window::Update() {
  // A paint started from inside a paint would undo the outer paint's clip; the area stays pending.
  if (painting_ || invalid_.IsEmpty()) return;
  // Taken before any handler runs, so that what a handler invalidates while painting collects for
  // the next Update.
  const Region area = std::move(invalid_);
  invalid_ = Region();
  const Rect bounds = area.Bounds();
  painting_ = true;
  // Clears the flag even when a handler throws; left set, it would make every later Update return
  // early.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{painting_};
  {
    ClipScope clip(surface_, area);
    if (onPaint_) onPaint_(surface_, bounds);
    for (GraphicControl* c : std::vector<GraphicControl*>(controls_)) {
      // Tested against the region, not its bounds: a control lying between two separate invalid
      // strips is not painted.
      if (c->Visible() && !Region::Combine(area, Region::FromRect(c->BoundsRect()), CombineMode::And).IsEmpty())
        c->PaintMessage(surface_);
    }
  }
  Present(bounds);
}

void Window::InsertControl(GraphicControl* control) { controls_.push_back(control); }

void Window::RemoveControl(GraphicControl* control) {
  std::erase(controls_, control);
  if (hovered_ == control) hovered_ = nullptr;
  if (captured_ == control) captured_ = nullptr;
}

GraphicControl* Window::ControlAt(int32_t x, int32_t y) const {
  // The last inserted control lies on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->Visible() && (*it)->Enabled() && Inside((*it)->BoundsRect(), x, y)) return *it;
  }
  return nullptr;
}

void Window::DispatchInput(const InputEvent& event) {
  const bool mouse = event.Kind == InputKind::MouseMove || event.Kind == InputKind::MouseDown ||
                     event.Kind == InputKind::MouseUp;
  if (!mouse) {
    if (onInput_) onInput_(event);
    return;
  }
  GraphicControl* under = ControlAt(event.X, event.Y);
  if (event.Kind == InputKind::MouseMove && under != hovered_) {
    GraphicControl* left = hovered_;
    hovered_ = under;
    if (left) left->MouseLeave();
    if (under) under->MouseEnter();
  }
  GraphicControl* target = captured_ ? captured_ : under;
  if (!target) {
    if (onInput_) onInput_(event);
    return;
  }
  // Handlers get coordinates relative to the control: X 130 on a control whose Left is 100 arrives
  // as 30.
  const int32_t x = event.X - target->Left(), y = event.Y - target->Top();
  switch (event.Kind) {
    case InputKind::MouseMove:
      if (target->OnMouseMove) target->OnMouseMove(*target, event.Button, x, y);
      break;
    case InputKind::MouseDown:
      captured_ = target;
      if (target->OnMouseDown) target->OnMouseDown(*target, event.Button, x, y);
      break;
    default:
      captured_ = nullptr;
      if (target->OnMouseUp) target->OnMouseUp(*target, event.Button, x, y);
      // The handlers above may have removed the control; click only if it is still here.
      if (std::find(controls_.begin(), controls_.end(), target) != controls_.end() &&
          Inside(target->BoundsRect(), event.X, event.Y) && target->OnClick)
        target->OnClick(*target);
      break;
  }
}

}  // namespace tarnix
