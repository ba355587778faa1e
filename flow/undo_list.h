// Undo steps pushed by each part of the start-up that changes something
// outside the program (the terminal's modes, its cursor), run in reverse
// order by every ending, so that no way out can forget one.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace quarnel {

class UndoList {
 public:
  UndoList() = default;
  UndoList(const UndoList&) = delete;
  UndoList& operator=(const UndoList&) = delete;
  ~UndoList() { runAll(); }

  void push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }

  // Runs every step once, the last pushed first; a second call does nothing.
  void runAll() noexcept {
    while (!steps_.empty()) {
      auto step = std::move(steps_.back());
      steps_.pop_back();
      try {
        step();
      } catch (...) {
        // An undo that fails must not keep the others from running.
      }
    }
  }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace quarnel
