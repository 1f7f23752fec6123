#pragma once

// Filling the controls from an item is not an edit. A pane or dialog keeps one
// Filling; while it fills its controls it holds a Filling::Scope, and its
// handlers of the controls' change signals return at once while the Filling is
// on. Scopes nest, and a scope ends however the filling ends.
class Filling {
  public:
    class Scope {
      public:
        explicit Scope(Filling& filling) : filling_(filling) { ++filling_.depth_; }
        ~Scope() { --filling_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Filling& filling_;
    };

    explicit operator bool() const { return depth_ > 0; }

  private:
    int depth_ = 0;
};
