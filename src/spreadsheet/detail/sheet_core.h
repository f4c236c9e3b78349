/*
 * Gives Excel sheet handles their common behaviour, written once for both worksheets and charts. A
 * call arrives at SheetBase through the interface it implements and is forwarded to its SheetCore,
 * which reaches the model through a SheetContext. lock() turns the context's weak pointers into a
 * SheetRef that holds the sheet and its workbook while the call runs, so a handle may outlive its
 * sheet. No sheet data is kept in these classes, so two handles made from the same context work on
 * the same model.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/fwd.h"
#include "platform/excel/sheet.h"
#include "spreadsheet/model.h"

namespace spreadsheet::detail {

class Engine;

// A sheet, its workbook and the engine, locked for one call.
struct SheetRef {
    // Both members own what they point to, so neither the workbook nor the sheet can be destroyed
    // while a SheetRef exists, even if the call itself deletes the sheet. Keep it in a local
    // variable: stored in a member, it would defeat the weak pointers of SheetContext.
    std::shared_ptr<model::Workbook> book;
    std::shared_ptr<model::Sheet> sheet;
};

// Where a handle's sheet lives. lock() throws excel::Error(ObjectDeleted)
// once the sheet or its workbook is gone.
struct SheetContext {
    // Owned, unlike the two pointers below: a handle keeps the engine alive, but not the workbook
    // or the sheet.
    std::shared_ptr<Engine> engine;
    std::weak_ptr<model::Workbook> book;
    std::weak_ptr<model::Sheet> sheet;

    SheetRef lock() const;
    // Clears the workbook's Saved flag.
    void changed() const;
};

// What worksheets and chart sheets share, behind the Sheet members.
class SheetCore {
public:
    explicit SheetCore(SheetContext context) : context_(std::move(context)) {}

    const SheetContext& context() const { return context_; }
    SheetRef lock() const { return context_.lock(); }

    std::string name() const;
    void setName(std::string_view name);
    std::string codeName() const;
    int visible() const;
    void setVisible(int visible);
    int index() const;
    excel::WorkbookPtr parent() const;
    void activate();
    void select();
    void remove();
    void printOut();
    void move(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after);
    void copy(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after);
    bool protectContents() const;
    bool protectDrawingObjects() const;
    bool protectScenarios() const;
    bool protectionMode() const;
    void protect(const excel::ProtectArgs& args);
    void unprotect(std::optional<std::string> password);
    excel::PageSetupPtr pageSetup() const;

private:
    // Recalculates after sheets moved or were copied.
    void structureChanged();

    SheetContext context_;
};

// Implements the Sheet members of Interface (excel::Worksheet or
// excel::Chart) through a SheetCore.
template <class Interface>
class SheetBase : public Interface {
public:
    explicit SheetBase(SheetContext context) : core_(std::move(context)) {}

    std::string name() const override { return core_.name(); }
    void setName(std::string_view name) override { core_.setName(name); }
    std::string codeName() const override { return core_.codeName(); }
    int visible() const override { return core_.visible(); }
    void setVisible(int visible) override { core_.setVisible(visible); }
    int index() const override { return core_.index(); }
    excel::WorkbookPtr parent() override { return core_.parent(); }
    void activate() override { core_.activate(); }
    void select() override { core_.select(); }
    void remove() override { core_.remove(); }
    void printOut() override { core_.printOut(); }
    void move(std::optional<excel::SheetPtr> before,
              std::optional<excel::SheetPtr> after) override {
        core_.move(std::move(before), std::move(after));
    }
    void copy(std::optional<excel::SheetPtr> before,
              std::optional<excel::SheetPtr> after) override {
        core_.copy(std::move(before), std::move(after));
    }
    bool protectContents() const override { return core_.protectContents(); }
    bool protectDrawingObjects() const override { return core_.protectDrawingObjects(); }
    bool protectScenarios() const override { return core_.protectScenarios(); }
    bool protectionMode() const override { return core_.protectionMode(); }
    void protect(const excel::ProtectArgs& args) override { core_.protect(args); }
    void unprotect(std::optional<std::string> password) override {
        core_.unprotect(std::move(password));
    }
    excel::PageSetupPtr pageSetup() override { return core_.pageSetup(); }

    const SheetContext& context() const { return core_.context(); }

protected:
    // Held by value, so each handle has its own copy of the context. It is protected so that
    // derived classes can reach lock() through it for members beyond those forwarded above.
    SheetCore core_;
};

}  // namespace spreadsheet::detail
