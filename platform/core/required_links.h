#pragma once
// The links a behaviour needs to do its work, as it names them itself in
// Behaviour::requiredLinks: the handles and assets its scene sets in its fields, and those it
// finds for itself (by tag) when it starts. Play skips quietly past a link that is missing;
// the scene tests build every shipped scene and check each behaviour's list, so a link a
// scene forgot fails there instead.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object_handle.h"

namespace tg {

class RequiredLinks {
 public:
  // `started`: whether the behaviour has had its first frame; links it finds when it starts
  // are due only from then on.
  explicit RequiredLinks(bool started) : started_(started) {}

  // A link its scene sets: an object or component handle, a shared asset, a pointer, or a
  // list of them (not empty, every entry set).
  template <class Link>
  RequiredLinks& fromScene(const char* name, const Link& link) {
    return report(name, isSet(link));
  }
  // A link it finds for itself when it starts.
  template <class Link>
  RequiredLinks& foundAtStart(const char* name, const Link& link) {
    return started_ ? report(name, isSet(link)) : *this;
  }
  // Anything else it needs its scene to give it, as it judges it.
  RequiredLinks& holds(const char* name, bool given) { return report(name, given); }

  // The names of the links that were missing, and how many were checked.
  const std::vector<std::string>& missing() const { return missing_; }
  int checked() const { return checked_; }

 private:
  RequiredLinks& report(const char* name, bool set) {
    ++checked_;
    if (!set) missing_.emplace_back(name);
    return *this;
  }
  static bool isSet(const ObjectRef& link) { return link.get() != nullptr; }
  template <class T>
  static bool isSet(const Ref<T>& link) {
    return link.get() != nullptr;
  }
  template <class T>
  static bool isSet(const std::shared_ptr<T>& link) {
    return link != nullptr;
  }
  template <class T>
  static bool isSet(T* link) {
    return link != nullptr;
  }
  template <class T>
  static bool isSet(const std::vector<T>& links) {
    if (links.empty()) return false;
    for (const T& link : links)
      if (!isSet(link)) return false;
    return true;
  }

  bool started_;
  int checked_ = 0;
  std::vector<std::string> missing_;
};

}  // namespace tg
