#pragma once
// Reading a PNG file into a picture (rows from the top, RGBA).
#include <string>

#include "platform/core/image_data.h"

namespace tg {

// Null with a reason when the file cannot be read as a picture.
Picture readPng(const std::string& path, std::string* error);

}  // namespace tg
