// Test programs without windows: the standard headers and the test framework.
#pragma once

#include "cmake/pch/std.h"

#include <regex>

#include <gtest/gtest.h>
