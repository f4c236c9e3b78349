/*
 * Declares the Office classes without defining them and gives each a shared_ptr alias, so that
 * headers can pass handles such as CommandBarPtr without including one another; the helper macro
 * ends with the list.
 */
#pragma once

#include <memory>

// Forward declarations and handle aliases of the Office objects.
namespace office {

#define VELLUMAX_OFFICE_DECLARE(Type) \
    class Type;                       \
    using Type##Ptr = std::shared_ptr<Type>;

VELLUMAX_OFFICE_DECLARE(CommandBars)
VELLUMAX_OFFICE_DECLARE(CommandBar)
VELLUMAX_OFFICE_DECLARE(CommandBarControls)
VELLUMAX_OFFICE_DECLARE(CommandBarControl)
VELLUMAX_OFFICE_DECLARE(CommandBarButton)
VELLUMAX_OFFICE_DECLARE(CommandBarPopup)
VELLUMAX_OFFICE_DECLARE(RibbonControl)
VELLUMAX_OFFICE_DECLARE(CustomTaskPane)
VELLUMAX_OFFICE_DECLARE(CTPFactory)
VELLUMAX_OFFICE_DECLARE(ContentControl)

#undef VELLUMAX_OFFICE_DECLARE

}  // namespace office
