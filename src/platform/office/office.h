#pragma once

// The Office objects the add-in uses.
#include "platform/office/command_bars.h"
#include "platform/office/fwd.h"
#include "platform/office/ribbon.h"
#include "platform/office/task_pane.h"
