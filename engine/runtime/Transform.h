#pragma once
// Transform is defined with the other hierarchy types.
#include "engine/runtime/Hierarchy.h"
