#pragma once

// The numeric values the object model takes and returns, under our own names.
namespace excel {

// Sheet::type().
namespace sheetType {
inline constexpr int worksheet = -4167;
inline constexpr int chart = -4109;
}  // namespace sheetType

// Sheet::visible().
namespace visibility {
inline constexpr int visible = -1;
inline constexpr int hidden = 0;
inline constexpr int veryHidden = 2;
}  // namespace visibility

// Range::specialCells(type, value): the type.
namespace cellType {
inline constexpr int formulas = -4123;
inline constexpr int constants = 2;
inline constexpr int blanks = 4;
inline constexpr int lastCell = 11;
inline constexpr int comments = -4144;
inline constexpr int allValidation = -4174;
inline constexpr int sameValidation = -4175;
inline constexpr int allFormatConditions = -4172;
inline constexpr int sameFormatConditions = -4173;
inline constexpr int visible = 12;
}  // namespace cellType

// Range::specialCells(type, value): the value, a sum of these bits.
namespace valueType {
inline constexpr int numbers = 1;
inline constexpr int textValues = 2;
inline constexpr int logical = 4;
inline constexpr int errors = 16;
inline constexpr int all = 23;
}  // namespace valueType

// Range::address(): the reference style.
namespace referenceStyle {
inline constexpr int a1 = 1;
inline constexpr int r1c1 = -4150;
}  // namespace referenceStyle

// Application::calculation().
namespace calculation {
inline constexpr int automatic = -4105;
inline constexpr int manual = -4135;
}  // namespace calculation

// Range::pasteSpecial(): what is pasted, and the operation.
namespace pasteType {
inline constexpr int all = -4104;
inline constexpr int formulas = -4123;
inline constexpr int values = -4163;
inline constexpr int formats = -4122;
inline constexpr int comments = -4144;
inline constexpr int validation = 6;
}  // namespace pasteType
namespace pasteOperation {
inline constexpr int none = -4142;
}  // namespace pasteOperation

// Range::horizontalAlignment().
namespace alignment {
inline constexpr int general = 1;
inline constexpr int left = -4131;
inline constexpr int center = -4108;
inline constexpr int right = -4152;
inline constexpr int fill = 5;
inline constexpr int justify = -4130;
}  // namespace alignment

// Shape::type().
namespace shapeType {
inline constexpr int autoShape = 1;
inline constexpr int callout = 2;
inline constexpr int chart = 3;
inline constexpr int comment = 4;
inline constexpr int freeform = 5;
inline constexpr int group = 6;
inline constexpr int formControl = 8;
inline constexpr int line = 9;
inline constexpr int linkedPicture = 11;
inline constexpr int oleObject = 12;
inline constexpr int picture = 13;
inline constexpr int textBox = 17;
}  // namespace shapeType

// Shape::formControlType(), for shapes of type shapeType::formControl.
namespace formControlType {
inline constexpr int button = 0;
inline constexpr int checkBox = 1;
inline constexpr int dropDown = 2;
inline constexpr int editBox = 3;
inline constexpr int groupBox = 4;
inline constexpr int label = 5;
inline constexpr int listBox = 6;
inline constexpr int optionButton = 7;
inline constexpr int scrollBar = 8;
inline constexpr int spinner = 9;
}  // namespace formControlType

// Tri-state booleans of shapes (Shape::visible()).
namespace triState {
inline constexpr int isTrue = -1;
inline constexpr int isFalse = 0;
}  // namespace triState

// Hyperlink::type().
namespace hyperlinkType {
inline constexpr int range = 0;
inline constexpr int shape = 1;
inline constexpr int inlineShape = 2;
}  // namespace hyperlinkType

// Validation::type().
namespace validationType {
inline constexpr int inputOnly = 0;
inline constexpr int wholeNumber = 1;
inline constexpr int decimal = 2;
inline constexpr int list = 3;
inline constexpr int date = 4;
inline constexpr int time = 5;
inline constexpr int textLength = 6;
inline constexpr int custom = 7;
}  // namespace validationType

// Validation::alertStyle().
namespace alertStyle {
inline constexpr int stop = 1;
inline constexpr int warning = 2;
inline constexpr int information = 3;
}  // namespace alertStyle

// Operators of validations and of cell-value format conditions.
namespace conditionOperator {
inline constexpr int between = 1;
inline constexpr int notBetween = 2;
inline constexpr int equal = 3;
inline constexpr int notEqual = 4;
inline constexpr int greater = 5;
inline constexpr int less = 6;
inline constexpr int greaterEqual = 7;
inline constexpr int lessEqual = 8;
}  // namespace conditionOperator

// FormatCondition::type().
namespace formatConditionType {
inline constexpr int cellValue = 1;
inline constexpr int expression = 2;
inline constexpr int colorScale = 3;
inline constexpr int dataBar = 4;
inline constexpr int top10 = 5;
inline constexpr int iconSet = 6;
inline constexpr int uniqueValues = 8;
inline constexpr int textString = 9;
inline constexpr int blanks = 10;
inline constexpr int timePeriod = 11;
inline constexpr int aboveAverage = 12;
inline constexpr int noBlanks = 13;
inline constexpr int errors = 16;
inline constexpr int noErrors = 17;
}  // namespace formatConditionType

// Filter::operatorCode().
namespace filterOperator {
inline constexpr int none = 0;
inline constexpr int andOp = 1;
inline constexpr int orOp = 2;
inline constexpr int top10Items = 3;
inline constexpr int bottom10Items = 4;
inline constexpr int top10Percent = 5;
inline constexpr int bottom10Percent = 6;
inline constexpr int values = 7;
// Criteria1 is the dynamic criterion, a dynamicFilter value.
inline constexpr int dynamic = 11;
}  // namespace filterOperator

// ListObject::sourceType().
namespace listSourceType {
inline constexpr int external = 0;
inline constexpr int range = 1;
inline constexpr int xml = 2;
}  // namespace listSourceType

// Chart::chartType(): the values the engine creates by default.
namespace chartType {
inline constexpr int columnClustered = 51;
inline constexpr int line = 4;
inline constexpr int pie = 5;
inline constexpr int barClustered = 57;
inline constexpr int area = 1;
inline constexpr int xyScatter = -4169;
}  // namespace chartType

// Application::dialogs()->item(id): the built-in dialogs the Parts show.
namespace dialogId {
inline constexpr int defineName = 61;
inline constexpr int insertFunction = 709;
}  // namespace dialogId

}  // namespace excel
