#pragma once

// The whole object model.
#include "platform/excel/application.h"
#include "platform/excel/collection.h"
#include "platform/excel/constants.h"
#include "platform/excel/error.h"
#include "platform/excel/events.h"
#include "platform/excel/fwd.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/variant.h"
#include "platform/excel/workbook.h"
#include "platform/office/office.h"
