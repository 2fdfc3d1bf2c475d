// Test programs with windows: the window layer's classes and the test framework.
#pragma once

#include "cmake/pch/gui.h"

#include <regex>

#include <gtest/gtest.h>
