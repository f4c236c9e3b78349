#!/usr/bin/python3
"""Prints what an independent reader (openpyxl) finds in a workbook, one
sorted line per item: sheets with their states, cells, names, comments,
hyperlinks, validations and conditional formats. Exit 3 when openpyxl cannot
read the file at all."""
import sys
import warnings

import openpyxl


def text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value).replace("\r", "\\r").replace("\n", "\\n")


def main(path):
    warnings.simplefilter("ignore")
    try:
        book = openpyxl.load_workbook(path)
    except Exception as error:  # the reader's own limits, not ours
        print(f"unreadable: {error}", file=sys.stderr)
        return 3
    lines = []
    titles = [sheet.title for sheet in book.worksheets + book.chartsheets]
    for sheet in book._sheets:
        lines.append(f"0 sheet {sheet.title} {sheet.sheet_state}")
    for name in book.defined_names.definedName:
        local = titles[name.localSheetId] if name.localSheetId is not None else ""
        lines.append(f"1 name {name.name} {local} {bool(name.hidden)} {name.attr_text}")
    for sheet in book.worksheets:
        title = sheet.title
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    lines.append(f"2 cell {title}!{cell.coordinate} {text(cell.value)}")
                if cell.hyperlink is not None:
                    link = cell.hyperlink
                    lines.append(f"4 link {title}!{link.ref} {text(link.target)} "
                                 f"{text(link.location)} {text(link.display)}")
                if cell.comment is not None:
                    lines.append(f"3 comment {title}!{cell.coordinate} {cell.comment.author} "
                                 f"{text(cell.comment.text)}")
        for v in sheet.data_validations.dataValidation:
            lines.append(f"5 validation {title}!{v.sqref} {v.type} {v.operator} "
                         f"{text(v.formula1)} {text(v.formula2)}")
        for block in sheet.conditional_formatting:
            for rule in block.rules:
                formulas = "|".join(rule.formula or [])
                lines.append(f"6 format {title}!{block.sqref} {rule.type} {rule.operator} {formulas}")
    for line in sorted(lines):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
