#pragma once
// Who deals the damage being dealt now, by tag, so a unit's death can say what killed it in the
// trace. A damage dealer opens a scope around its hits; outside any scope the source is
// "Unknown". Scopes nest, the innermost naming the source.
class DamageSource {
 public:
  DamageSource() = delete;

  static const char* Current() { return current_; }

  class Scope {
   public:
    explicit Scope(const char* tag) : previous_(current_) { current_ = tag; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    const char* previous_;
  };

 private:
  static inline const char* current_ = "Unknown";
};
