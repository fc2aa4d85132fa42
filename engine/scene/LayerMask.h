#pragma once
// Layer masks live in the runtime; scene data names layers through its hooks.
#include "engine/runtime/LayerMask.h"
