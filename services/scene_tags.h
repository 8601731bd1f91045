#pragma once
// Scene tags both games rely on. Tags are how behaviours find each other, so every use names
// a constant: a misspelt tag is then a compile error, not a link that silently stays empty.
namespace tg::tags {

inline constexpr const char* kBlock = "block";  // every tower block; every wall of the path game

}  // namespace tg::tags
