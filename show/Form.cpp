/*
 * Takes the window and pops controls, newest first, while it exists.
 */
#include "show/Form.h"

namespace tarnix {

TForm::TForm(std::unique_ptr<TopWindow> window) : window_(std::move(window)) {}

TForm::~TForm() {
  while (!components_.empty()) components_.pop_back();
}

}  // namespace tarnix
