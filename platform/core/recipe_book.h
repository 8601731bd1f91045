#pragma once
// Things made in code from named recipes (sounds, video clips): each is made on its first
// request and kept for the rest of the run. Safe from any thread.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tg {

template <class Product, class Recipe>
class RecipeBook {
 public:
  using Recipes = std::vector<std::pair<std::string, Recipe>>;

  // The product called `name`, made with make(name, recipe) the first time; null for a name
  // no recipe has.
  template <class Make>
  Product get(const Recipes& recipes, std::string_view name, Make make) {
    std::lock_guard lock(mutex_);
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    const auto* r = find(recipes, name);
    return r ? made_[r->first] = make(r->first, r->second) : Product{};
  }

  // The recipe called `name`; null for none.
  static const std::pair<std::string, Recipe>* find(const Recipes& recipes, std::string_view name) {
    for (const auto& r : recipes)
      if (r.first == name) return &r;
    return nullptr;
  }

  static std::vector<std::string> names(const Recipes& recipes) {
    std::vector<std::string> out;
    for (const auto& r : recipes) out.push_back(r.first);
    return out;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Product, std::less<>> made_;
};

}  // namespace tg
