#include <windows.h>

#include <gtest/gtest.h>

namespace lexamber::e2e {
namespace {}  // namespace
}  // namespace lexamber::e2e
