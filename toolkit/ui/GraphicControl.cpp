/*
 * Holds a control's place and look, and turns changes to them into invalidations of the parent
 * window. Geometry changes, alignment included, go through SetBounds, which reports a new size
 * through Resized.
 */
#include "toolkit/ui/GraphicControl.h"

#include <algorithm>

#include "toolkit/ui/Window.h"

namespace tarnix {

GraphicControl::GraphicControl(EventLoop& loop) : loop_(loop) {}

GraphicControl::~GraphicControl() {
  destroying_ = true;
  // Leaves the parent while the bounds are still valid, so the vacated area gets invalidated.
  SetParent(nullptr);
}

void GraphicControl::SetParent(Window* parent) {
  if (parent == parent_) return;
  if (parent_) {
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    AlignToParent();
    Invalidate();
  }
}

void GraphicControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Clamped before the comparison: a width of -5 on a control already 0 wide counts as no change.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  // Marks the old rectangle; the second call, after the fields change, marks the new one.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (resized) Resized();
}

void GraphicControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  AlignToParent();
}

void GraphicControl::AlignToParent() {
  if (align_ == TAlign::alClient && parent_) SetBounds(0, 0, parent_->ClientWidth(), parent_->ClientHeight());
}

void GraphicControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void GraphicControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = true;  // so that the invalidation reaches the parent either way
  Invalidate();
  visible_ = visible;
}

void GraphicControl::Invalidate() {
  if (parent_ && visible_) parent_->Invalidate(BoundsRect());
}

}  // namespace tarnix
