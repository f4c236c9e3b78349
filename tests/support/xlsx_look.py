#!/usr/bin/python3
"""Prints how a saved workbook looks to an independent reader, one line per
non-empty or formatted cell, so that a check can compare it with what the
engine meant to write:

  SHEET!A1 "TEXT" font="NAME" size=N bold=0|1 italic=0|1 color=RRGGBB fill=RRGGBB|none
      wrap=0|1 halign=general|left|center|right|fill|justify [merge=A1:H1]
      [link="ADDRESS#SUBADDRESS" tip="TIP"]

then per sheet `SHEET columns A=W ...` (custom widths), `SHEET rows 1=H ...`
(custom heights) and `SHEET pictures=N`.

  xlsx_look.py FILE [SHEET...]            reads FILE with openpyxl
  xlsx_look.py --libreoffice FILE [SHEET...]
                                           first has LibreOffice open FILE and
                                           save it again as .xlsx, then reads
                                           that copy: what LibreOffice kept

Exit status 77 (a skip for CTest) when LibreOffice is asked for and absent.
Run it with /usr/bin/python3, which sees Debian's python3-openpyxl.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def colour(c):
    if c is None or c.type != "rgb" or not isinstance(c.rgb, str):
        return "auto"
    return c.rgb[-6:].upper()


def number(value):
    text = "%.2f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


def cell_line(ws, cell, merges, links):
    font = cell.font
    fill = cell.fill
    fill_text = colour(fill.fgColor) if fill is not None and fill.fill_type == "solid" else "none"
    value = "" if cell.value is None else str(cell.value)
    line = '%s!%s %s font=%s size=%s bold=%d italic=%d color=%s fill=%s wrap=%d halign=%s' % (
        ws.title, cell.coordinate, json.dumps(value), json.dumps(font.name or ""),
        number(font.sz or 0), bool(font.b), bool(font.i), colour(font.color), fill_text,
        bool(cell.alignment.wrap_text), cell.alignment.horizontal or "general")
    if cell.coordinate in merges:
        line += " merge=" + merges[cell.coordinate]
    link = links.get(cell.coordinate)
    if link is not None:
        target = (link.target or "") + ("#" + link.location if link.location else "")
        line += " link=%s tip=%s" % (json.dumps(target), json.dumps(link.tooltip or ""))
    return line


def part_rels(archive, part):
    """A part's relationships as {id: (type, absolute target)}."""
    import posixpath
    import xml.etree.ElementTree as ET
    folder, name = posixpath.split(part)
    rels_name = posixpath.join(folder, "_rels", name + ".rels")
    if rels_name not in archive.namelist():
        return {}
    rels = {}
    for rel in ET.fromstring(archive.read(rels_name)):
        target = rel.get("Target", "")
        if rel.get("TargetMode") != "External":
            target = posixpath.normpath(posixpath.join(folder, target)).lstrip("/")
        rels[rel.get("Id")] = (rel.get("Type", "").rsplit("/", 1)[-1], target)
    return rels


def picture_counts(path):
    """Pictures in each worksheet's drawing, by sheet name, read from the package
    (openpyxl drops pictures when Pillow is absent)."""
    import xml.etree.ElementTree as ET
    import zipfile
    counts = {}
    with zipfile.ZipFile(path) as archive:
        book = ET.fromstring(archive.read("xl/workbook.xml"))
        rels = part_rels(archive, "xl/workbook.xml")
        for sheet in book.iter("{http://schemas.openxmlformats.org/spreadsheetml/2006/main}sheet"):
            rid = sheet.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")
            part = rels.get(rid, ("", ""))[1]
            count = 0
            for kind, target in part_rels(archive, part).values() if part else []:
                if kind == "drawing" and target in archive.namelist():
                    drawing = ET.fromstring(archive.read(target))
                    count += sum(1 for e in drawing.iter() if e.tag.endswith("}pic"))
            counts[sheet.get("name")] = count
    return counts


def describe(path, sheets):
    import openpyxl
    book = openpyxl.load_workbook(path)
    pictures = picture_counts(path)
    out = []
    for ws in book.worksheets:
        if sheets and ws.title not in sheets:
            continue
        merges = {str(r).split(":")[0]: str(r) for r in ws.merged_cells.ranges}
        links = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.hyperlink is not None:
                    links[cell.coordinate] = cell.hyperlink
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style and cell.coordinate not in links:
                    continue
                out.append(cell_line(ws, cell, merges, links))
        widths = ["%s=%s" % (k, number(d.width)) for k, d in sorted(ws.column_dimensions.items())
                  if d.customWidth]
        heights = ["%d=%s" % (k, number(d.height)) for k, d in sorted(ws.row_dimensions.items())
                   if d.height is not None]
        out.append("%s columns %s" % (ws.title, " ".join(widths)))
        out.append("%s rows %s" % (ws.title, " ".join(heights)))
        out.append("%s pictures=%d" % (ws.title, pictures.get(ws.title, 0)))
    return out


def through_libreoffice(path, folder):
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        print("skipped: LibreOffice is not installed "
              "(scripts/install-deps.sh --libreoffice installs libreoffice-calc-nogui)")
        sys.exit(SKIP)
    source = os.path.join(folder, "in")
    os.makedirs(source)
    copy = os.path.join(source, os.path.basename(path))
    shutil.copy(path, copy)
    result = os.path.join(folder, "out")
    env = dict(os.environ, HOME=folder)
    subprocess.run([office, "--headless", "--norestore", "-env:UserInstallation=file://" + folder + "/profile",
                    "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", result, copy],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                   timeout=300)
    converted = os.path.join(result, os.path.splitext(os.path.basename(path))[0] + ".xlsx")
    if not os.path.exists(converted):
        sys.exit("LibreOffice did not convert " + path)
    return converted


def main(argv):
    libreoffice = "--libreoffice" in argv
    args = [a for a in argv if a != "--libreoffice"]
    if not args:
        sys.exit(__doc__)
    path, sheets = args[0], set(args[1:])
    with tempfile.TemporaryDirectory() as folder:
        if libreoffice:
            path = through_libreoffice(path, folder)
        for line in describe(path, sheets):
            print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
