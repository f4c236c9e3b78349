// The application's toolbar file: the command bars and controls it keeps
// between runs. One line per bar, then one per control, indented two spaces a
// level (the controls of a popup lie one level below it):
//
//   VellumaxToolbars 1
//   bar "NAME" position=0 visible=1 protection=0 rowindex=1 left=0 top=0 menubar=0
//     control type=10 id=1 caption="&Menu" tag="" visible=1 group=0 width=23 height=22 face=0
//     style=0
//       control type=1 ...
//   builtin "Worksheet Menu Bar"
//     control index=10 type=10 ...
//
// A built-in bar is named only to place the custom controls on it, each at
// the 1-based index it had. Button pictures are not kept, nor click sinks.
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

#include "platform/excel/error.h"
#include "platform/sys/files.h"
#include "platform/sys/json_string.h"
#include "platform/sys/paths.h"
#include "spreadsheet/application.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/office_model.h"

namespace spreadsheet {
namespace {

using detail::BarModel;
using detail::ControlList;
using detail::ControlModel;
using excel::Error;
using excel::ErrorCode;

// The reader compares the whole first line with this, so a file with another number after the name
// is refused.
constexpr std::string_view kHeader = "VellumaxToolbars 1";
// 4 << 20 is 4,194,304 bytes.
constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
// Popups nest this deep at most.
constexpr int kMaxDepth = 16;

// Also writes the flags: a bool converts to 0 or 1, the two values that LineParser::flag accepts.
std::string number(int value) { return std::to_string(value); }

// Writes a control and, below it, its children one level deeper. Only a control directly on a
// built-in bar gets an index; the reader takes that field nowhere else and would refuse it as
// unknown. A temporary child is left out with everything under it.
void writeControl(std::string& out, const ControlModel& control, int depth,
                  std::optional<std::size_t> index) {
    out.append(std::size_t(2 * depth), ' ');
    out += "control";
    if (index) out += " index=" + std::to_string(*index);
    out += " type=" + number(control.type) + " id=" + number(control.id) +
           " caption=" + sys::jsonString(control.caption) + " tag=" + sys::jsonString(control.tag) +
           " visible=" + number(control.visible) + " group=" + number(control.beginGroup) +
           " width=" + number(control.width) + " height=" + number(control.height) +
           " face=" + number(control.faceId) + " style=" + number(control.style) + "\r\n";
    for (const auto& child : control.controls)
        if (!child->temporary) writeControl(out, *child, depth + 1, std::nullopt);
}

// One line of the file, read token by token; every fault names the file and the line.
class LineParser {
public:
    LineParser(std::string_view line, int lineNumber, const std::string& path)
        : line_(line), lineNumber_(lineNumber), path_(path) {}

    [[noreturn]] void fail(const std::string& reason) const {
        throw Error(ErrorCode::CannotOpen,
                    path_ + ": line " + std::to_string(lineNumber_) + ": " + reason);
    }

    // The indentation level: two spaces a level.
    int depth() {
        // Four spaces before "control" give level 2; three are an error.
        std::size_t spaces = 0;
        while (spaces < line_.size() && line_[spaces] == ' ') ++spaces;
        if (spaces % 2 != 0) fail("an odd indentation");
        line_.remove_prefix(spaces);
        return int(spaces / 2);
    }

    // May return an empty word, which the callers refuse. The cast is needed because isalpha is
    // undefined for negative char values, as bytes above 127 can be.
    std::string word() {
        std::size_t end = 0;
        while (end < line_.size() && std::isalpha(static_cast<unsigned char>(line_[end]))) ++end;
        std::string result(line_.substr(0, end));
        line_.remove_prefix(end);
        return result;
    }

    std::string quotedText() {
        if (line_.empty() || line_.front() != '"') fail("a quoted text is missing");
        // Callers go on reading behind the closing quote, so this call has to take the text off
        // the front of line_.
        auto text = sys::readJsonString(line_);
        if (!text) fail("a quoted text is not closed, or holds an unknown escape");
        return *text;
    }

    // Takes exactly one space. A second one, or one at the end of the line, makes readFields fail
    // on an empty key.
    void skipBlank() {
        if (line_.empty() || line_.front() != ' ')
            fail("a blank is missing before \"" + std::string(line_.substr(0, 20)) + "\"");
        line_.remove_prefix(1);
    }

    // The KEY=VALUE fields up to the end of the line; a quoted value keeps its quotes' mark.
    void readFields() {
        while (!line_.empty()) {
            skipBlank();
            std::string key = word();
            if (key.empty() || line_.empty() || line_.front() != '=')
                fail("a field KEY=VALUE is expected");
            line_.remove_prefix(1);
            Field field;
            if (!line_.empty() && line_.front() == '"') {
                field = {quotedText(), true};
            } else {
                // An unquoted value runs to the next space and may be empty, as in "left=";
                // integer() then refuses it.
                std::size_t end = line_.find(' ');
                if (end == std::string_view::npos) end = line_.size();
                field = {std::string(line_.substr(0, end)), false};
                line_.remove_prefix(end);
            }
            // emplace leaves an existing key alone and reports it, so a repeated field is an error
            // instead of one value silently winning.
            if (!fields_.emplace(key, std::move(field)).second) fail("the field " + key + " twice");
        }
    }

    int integer(const std::string& key) {
        const Field& field = take(key);
        int value = 0;
        const char* end = field.text.data() + field.text.size();
        auto [last, error] = std::from_chars(field.text.data(), end, value);
        // The number must fill the whole value: "12x" stops at the x, so last differs from end.
        // Values too large for an int and quoted numbers fail too.
        if (field.quoted || error != std::errc() || last != end)
            fail("the field " + key + " is not a whole number");
        return value;
    }

    bool flag(const std::string& key) {
        int value = integer(key);
        if (value != 0 && value != 1) fail("the field " + key + " is not 0 or 1");
        return value == 1;
    }

    std::string text(const std::string& key) {
        const Field& field = take(key);
        if (!field.quoted) fail("the field " + key + " is not a quoted text");
        return field.text;
    }

    // Every field must have been used.
    void end() const {
        // Call this after the last field has been taken, as it treats each one not yet asked for
        // as unknown. This catches misspelt keys and an index on a nested control.
        for (const auto& [key, field] : fields_)
            if (!used_.count(key)) fail("an unknown field " + key);
    }

private:
    struct Field {
        std::string text;
        // Lets text() refuse a bare value and integer() a quoted one.
        bool quoted = false;
    };

    const Field& take(const std::string& key) {
        auto found = fields_.find(key);
        if (found == fields_.end()) fail("the field " + key + " is missing");
        used_[key] = true;
        // The reference stays valid while the parser lives, since nothing is erased from the map.
        return found->second;
    }

    // What is left of the line: each read removes its part from the front.
    std::string_view line_;
    int lineNumber_;
    // Only a reference, so the path must outlive the parser.
    const std::string& path_;
    std::map<std::string, Field> fields_;
    std::map<std::string, bool> used_;
};

// Expects readFields() to have run. The caller takes the index before and calls end() after, so
// that one check covers all the fields.
std::shared_ptr<ControlModel> readControl(LineParser& parser) {
    auto control = std::make_shared<ControlModel>();
    control->type = parser.integer("type");
    if (control->type != office::controlType::button && control->type != office::controlType::popup)
        parser.fail("a control type other than 1 or 10");
    control->id = parser.integer("id");
    // Not a field of the file: it follows from the id, where 1 stands for a custom control.
    control->builtIn = control->id != 1;
    control->caption = parser.text("caption");
    control->tag = parser.text("tag");
    control->visible = parser.flag("visible");
    control->beginGroup = parser.flag("group");
    control->width = parser.integer("width");
    control->height = parser.integer("height");
    control->faceId = parser.integer("face");
    control->style = parser.integer("style");
    return control;
}

std::shared_ptr<BarModel> readBar(LineParser& parser) {
    auto bar = std::make_shared<BarModel>();
    // The name has no key and stands before the fields, so it must be read first.
    bar->name = parser.quotedText();
    parser.readFields();
    bar->position = parser.integer("position");
    if (bar->position < office::barPosition::left || bar->position > office::barPosition::popup)
        parser.fail("a bar position other than 0 to 5");
    bar->visible = parser.flag("visible");
    bar->protection = parser.integer("protection");
    bar->rowIndex = parser.integer("rowindex");
    bar->left = parser.integer("left");
    bar->top = parser.integer("top");
    bar->menuBar = parser.flag("menubar");
    parser.end();
    return bar;
}

// What a file holds, applied to the model only once all of it has been read.
struct ToolbarContent {
    std::vector<std::shared_ptr<BarModel>> bars;
    // Custom controls of built-in bars: the bar, the 0-based position, the control.
    struct Placed {
        std::shared_ptr<BarModel> bar;
        // Counted in the list as it is once the entries before this one are in, so they must be
        // inserted in order.
        std::size_t position;
        std::shared_ptr<ControlModel> control;
    };
    std::vector<Placed> placed;
};

// Reads the whole text without changing the office model, which serves only to find the built-in
// bars. Any fault throws, and what was read so far is dropped.
ToolbarContent readContent(const std::string& text, const std::string& path,
                           const detail::OfficeModel& office) {
    ToolbarContent content;
    std::shared_ptr<BarModel> bar;  // the bar the controls below belong to
    bool barIsBuiltIn = false;
    std::size_t builtInCount = 0;  // the built-in bar's controls with those placed so far
    // The control lists open at each level: the bar's, then each popup's.
    std::vector<std::shared_ptr<ControlList>> open;
    // Runs parallel to open and tells whether an entry may hold controls; a bar counts as a popup
    // here.
    std::vector<bool> openIsPopup;

    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        // Lines ending in a bare line feed are accepted too, though the writer ends them with both
        // characters.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        LineParser parser(line, lineNumber, path);
        if (lineNumber == 1) {
            if (line != kHeader)
                parser.fail("the file does not begin with \"" + std::string(kHeader) + "\"");
            continue;
        }
        // Blank lines are skipped but counted, so the line numbers in messages stay right.
        if (line.empty()) continue;
        int depth = parser.depth();
        std::string kind = parser.word();
        if (depth == 0 && (kind == "bar" || kind == "builtin")) {
            parser.skipBlank();
            if (kind == "bar") {
                bar = readBar(parser);
                barIsBuiltIn = false;
                content.bars.push_back(bar);
            } else {
                std::string name = parser.quotedText();
                parser.readFields();
                parser.end();
                bar = nullptr;
                // This is the live bar, not a copy, so the lines below must not add to it
                // directly.
                for (const auto& known : office.bars)
                    if (known->builtIn && known->name == name) bar = known;
                if (!bar) parser.fail("no built-in bar is named " + sys::jsonString(name));
                barIsBuiltIn = true;
                builtInCount = bar->controls.size();
            }
            open.assign(1, bar);
            openIsPopup.assign(1, true);
            continue;
        }
        if (kind != "control") parser.fail("a line of an unknown kind \"" + kind + "\"");
        if (!bar) parser.fail("a control before any bar");
        // A control may lie at most one level below the line before it. After a first control at
        // level 1, open holds two entries: levels 1 and 2 are accepted, 3 is not. This check also
        // keeps the lookups by depth - 1 in range.
        if (depth < 1 || depth > int(open.size())) parser.fail("a control without its parent");
        if (depth > kMaxDepth) parser.fail("controls nested too deep");
        if (!openIsPopup[std::size_t(depth - 1)]) parser.fail("a control under a button");
        parser.readFields();
        std::optional<std::size_t> index;
        if (depth == 1 && barIsBuiltIn) {
            int at = parser.integer("index");
            // On a bar of 10 controls the first index may be 1 to 11, where 11 appends; once one
            // is placed, the next may be up to 12.
            if (at < 1 || std::size_t(at) > builtInCount + 1)
                parser.fail("the index " + std::to_string(at) + " is beyond the bar's controls");
            index = std::size_t(at - 1);
        }
        auto control = readControl(parser);
        parser.end();
        auto& parent = open[std::size_t(depth - 1)];
        control->parent = parent;
        if (index) {
            // Put aside rather than inserted, so that a fault on a later line leaves the built-in
            // bar as it was. The count grows as if it had been inserted.
            content.placed.push_back({bar, *index, control});
            ++builtInCount;
        } else {
            // The parent here is a bar or popup made from this file, so adding to it at once does
            // not touch the live model.
            parent->controls.push_back(control);
        }
        // Closes the levels from this one down before opening the new control. With bar, popup and
        // button open, a control at level 1 leaves the bar and itself.
        open.resize(std::size_t(depth));
        openIsPopup.resize(std::size_t(depth));
        open.push_back(control);
        openIsPopup.push_back(control->type == office::controlType::popup);
    }
    // Reached only for a text of no bytes; a file with just the header is valid and adds nothing.
    if (lineNumber == 0) LineParser("", 1, path).fail("the file is empty");
    return content;
}

}  // namespace

std::string Application::toolbarFilePath(std::string_view dataHome) {
    return std::string(dataHome) + sys::pathSeparator + "SpreadsheetToolbars.dat";
}

void Application::readToolbarFile(const std::string& path) {
    // Asks for one byte more than allowed, so that the check below can tell a file that is too
    // large from one of exactly the limit.
    auto text = sys::readFile(path, kMaxFileBytes + 1);
    // No text is not an error: the toolbars stay as they are.
    if (!text) return;
    if (text->size() > kMaxFileBytes)
        throw Error(ErrorCode::CannotOpen, path + ": the file is larger than 4 MB");
    auto& office = engine_->office();
    auto content = readContent(*text, path, office);
    // File order matters, as each position counts the controls placed before it. With A and B on
    // the bar, X at index 2 and Y at index 4 give A, X, B, Y.
    for (auto& placed : content.placed) {
        auto& controls = placed.bar->controls;
        controls.insert(controls.begin() + long(placed.position), std::move(placed.control));
    }
    for (auto& bar : content.bars) office.bars.push_back(std::move(bar));
    office.changed();
}

void Application::writeToolbarFile(const std::string& path) const {
    std::string out = std::string(kHeader) + "\r\n";
    for (const auto& bar : engine_->office().bars) {
        if (bar->builtIn) {
            // The index counts the controls that will be there again when the file is read.
            std::size_t kept = 0;
            bool any = false;
            for (const auto& control : bar->controls) {
                // Temporary controls are skipped before counting, since they will be gone at the
                // next run. A built-in, a temporary, another built-in and then a custom control
                // give the custom one index 3.
                if (control->temporary) continue;
                ++kept;
                if (control->builtIn) continue;
                // The bar's line is written with its first custom control, so a built-in bar
                // without any leaves no trace in the file.
                if (!any) out += "builtin " + sys::jsonString(bar->name) + "\r\n";
                any = true;
                writeControl(out, *control, 1, kept);
            }
            continue;
        }
        if (bar->temporary) continue;
        out += "bar " + sys::jsonString(bar->name) + " position=" + number(bar->position) +
               " visible=" + number(bar->visible) + " protection=" + number(bar->protection) +
               " rowindex=" + number(bar->rowIndex) + " left=" + number(bar->left) +
               " top=" + number(bar->top) + " menubar=" + number(bar->menuBar) + "\r\n";
        for (const auto& control : bar->controls)
            if (!control->temporary) writeControl(out, *control, 1, std::nullopt);
    }
    // The file is opened only when the whole text is ready, and a failed write skips the commit.
    sys::AtomicFile file(path);
    if (!file.write(out) || !file.commit())
        throw Error(ErrorCode::CannotSave, path + ": " + file.error());
}

}  // namespace spreadsheet
