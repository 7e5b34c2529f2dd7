#pragma once
// The in-house runtime library in one include.
#include "runtime/CWait.h"
#include "runtime/CoroutineClass.h"
#include "runtime/Routine.h"
#include "runtime/scCoroutine.h"
#include "runtime/scPause.h"
