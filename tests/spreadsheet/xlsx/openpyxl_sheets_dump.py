#!/usr/bin/python3
"""Prints what an independent reader (openpyxl) finds on each sheet of a
workbook, one sorted line per item, each starting with the sheet's title and a
tab: its state and protection, cells with their values and styles, column
widths, row heights, merged cells, comments, hyperlinks, validations,
conditional formats with their formats, pictures, charts and tables. Exit 3
when openpyxl cannot read the file at all."""
import sys
import warnings

import openpyxl
from openpyxl.cell.cell import MergedCell

from openpyxl_dump import text


def color(c):
    if c is None:
        return ""
    return f"{c.type}:{c.value}:{c.tint}"


def font(f):
    if f is None:
        return ""
    return f"{f.name},{f.sz},{f.b},{f.i},{f.u},{color(f.color)}"


def fill(f):
    if f is None:
        return ""
    kind = getattr(f, "patternType", None) or getattr(f, "type", "")
    return f"{kind},{color(getattr(f, 'fgColor', None))},{color(getattr(f, 'bgColor', None))}"


def border(b):
    if b is None:
        return ""
    return ",".join(f"{getattr(b, side).style}:{color(getattr(b, side).color)}"
                    for side in ("left", "right", "top", "bottom"))


def style(cell):
    a = cell.alignment
    return (f"{cell.number_format}|{font(cell.font)}|{fill(cell.fill)}|{border(cell.border)}|"
            f"{a.horizontal},{a.vertical},{a.wrap_text}|{cell.protection.locked}")


def main(path):
    warnings.simplefilter("ignore")
    try:
        book = openpyxl.load_workbook(path)
    except Exception as error:  # the reader's own limits, not ours
        print(f"unreadable: {error}", file=sys.stderr)
        return 3
    lines = []
    for sheet in book._sheets:
        t = sheet.title
        lines.append(f"{t}\tstate {sheet.sheet_state}")
        if not hasattr(sheet, "iter_rows"):
            protection = sheet.sheetProtection
            if protection is not None:
                lines.append(f"{t}\tprotection {bool(protection.content)} "
                             f"{protection.password or ''}")
            lines.append(f"{t}\tcharts {len(sheet._charts)}")
            continue
        protection = sheet.protection
        lines.append(f"{t}\tprotection {bool(protection.sheet)} {protection.password or ''} "
                     f"{protection.algorithmName or ''} {protection.hashValue or ''}")
        # The cells the file holds (walking rows would make up the others),
        # less those a merge covers, whose looks the reader makes up.
        for cell in list(sheet._cells.values()):
            if isinstance(cell, MergedCell):
                continue
            # A cell made only to hold a comment looks as its workbook's default does.
            made = cell.value is None and not cell.has_style and cell.comment is not None
            look = "default" if made else style(cell)
            lines.append(f"{t}\tcell {cell.coordinate} {text(cell.value)} {look}")
            if cell.hyperlink is not None:
                link = cell.hyperlink
                lines.append(f"{t}\tlink {link.ref} {text(link.target)} "
                             f"{text(link.location)} {text(link.display)}")
            if cell.comment is not None:
                lines.append(f"{t}\tcomment {cell.coordinate} {cell.comment.author} "
                             f"{text(cell.comment.text)}")
        for key, dim in sheet.column_dimensions.items():
            if dim.customWidth:
                lines.append(f"{t}\tcolumn {key} {dim.min}-{dim.max} {dim.width} {dim.hidden}")
        for key, dim in sheet.row_dimensions.items():
            if dim.customHeight or dim.hidden:
                lines.append(f"{t}\trow {key} {dim.height} {dim.hidden}")
        for merged in sheet.merged_cells.ranges:
            lines.append(f"{t}\tmerged {merged.coord}")
        for v in sheet.data_validations.dataValidation:
            lines.append(f"{t}\tvalidation {v.sqref} {v.type} {v.operator} "
                         f"{text(v.formula1)} {text(v.formula2)}")
        for block in sheet.conditional_formatting:
            for rule in block.rules:
                formulas = "|".join(rule.formula or [])
                dxf = rule.dxf
                formats = f"{font(dxf.font)}/{fill(dxf.fill)}" if dxf is not None else ""
                lines.append(f"{t}\tformat {block.sqref} {rule.type} {rule.operator} {formulas} "
                             f"{formats}")
        for image in sheet._images:
            anchor = image.anchor._from if hasattr(image.anchor, "_from") else None
            where = f"{anchor.col},{anchor.row}" if anchor is not None else ""
            lines.append(f"{t}\tpicture {where} {image.width}x{image.height}")
        lines.append(f"{t}\tcharts {len(sheet._charts)}")
        for table in sheet.tables.values():
            columns = ",".join(c.name for c in table.tableColumns)
            lines.append(f"{t}\ttable {table.ref} {columns}")
    for line in sorted(lines):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
