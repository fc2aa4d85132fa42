#pragma once
// Component is defined with the other hierarchy types.
#include "engine/runtime/Hierarchy.h"
