#!/usr/bin/env python3
"""Writes the attack corpus: .xlsx files that are hostile, damaged or odd,
each with what reading it must give, into OUTDIR, and OUTDIR/manifest.tsv
with one line per file: NAME, "read" or "refused", and a part of the error
text a refusal must carry.

Usage: make_attack_corpus.py OUTDIR
"""
import os
import sys
import warnings
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPES = f'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'
ROOT_RELS = (f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
             f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
DEEP = 100_000  # levels of nesting; a million in the drawings that crashed


def workbook(names):
    sheets = "".join(f'<sheet name="{n}" sheetId="{i + 1}" r:id="rId{i + 1}"/>'
                     for i, n in enumerate(names))
    return f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{sheets}</sheets></workbook>'


def workbook_rels(targets, extra=""):
    rels = "".join(f'<Relationship Id="rId{i + 1}" Type="{REL}/worksheet" Target="{t}"/>'
                   for i, t in enumerate(targets))
    return (f'<Relationships xmlns="{PKG}">{rels}<Relationship Id="rIdS" '
            f'Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>{extra}</Relationships>')


def sheet(data="", head="", tail=""):
    return f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">{head}<sheetData>{data}</sheetData>{tail}</worksheet>'


def parts(**changes):
    base = {
        "[Content_Types].xml": TYPES,
        "_rels/.rels": ROOT_RELS,
        "xl/workbook.xml": workbook(["Data"]),
        "xl/_rels/workbook.xml.rels": workbook_rels(["worksheets/sheet1.xml"]),
        "xl/sharedStrings.xml": f'<sst xmlns="{MAIN}"><si><t>only</t></si></sst>',
        "xl/worksheets/sheet1.xml": sheet('<row r="1"><c r="A1"><v>1</v></c></row>'),
    }
    for name, data in changes.items():
        base[name.replace("__", "/").replace("_dot_", ".")] = data
    return base


def nested(tag, inner, depth=DEEP):
    return f"<{tag}>" * depth + inner + f"</{tag}>" * depth


def with_drawing(drawing):
    rels = (f'<Relationships xmlns="{PKG}"><Relationship Id="rIdD" Type="{REL}/drawing" '
            'Target="../drawings/drawing1.xml"/></Relationships>')
    ns = ('xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
          'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
          'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"')
    p = parts()
    p["xl/worksheets/sheet1.xml"] = sheet(tail='<drawing r:id="rIdD"/>')
    p["xl/worksheets/_rels/sheet1.xml.rels"] = rels
    p["xl/drawings/drawing1.xml"] = f"<xdr:wsDr {ns}>{drawing}</xdr:wsDr>"
    return p


SHAPE = '<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="Deep"/></xdr:nvSpPr></xdr:sp>'


def cases():
    """(name, parts or raw bytes, expectation, error fragment)"""
    yield ("deep_groups", with_drawing("<xdr:absoluteAnchor>" + nested("xdr:grpSp", SHAPE, 1_000_000)
                                       + "</xdr:absoluteAnchor>"), "read", "")
    yield ("deep_alternate", with_drawing(nested("mc:AlternateContent",
                                                 "<mc:Choice><xdr:absoluteAnchor>" + SHAPE +
                                                 "</xdr:absoluteAnchor></mc:Choice>", 1_000_000)),
           "read", "")
    for part, build in (
            ("workbook", lambda x: parts(xl__workbook_dot_xml=workbook(["Data"]).replace(
                "</workbook>", x + "</workbook>"))),
            ("worksheet", lambda x: parts(xl__worksheets__sheet1_dot_xml=sheet(tail="<extLst>" + x + "</extLst>"))),
            ("shared_strings", lambda x: parts(xl__sharedStrings_dot_xml=
                                               f'<sst xmlns="{MAIN}"><si><t>only</t>{x}</si></sst>')),
            ("cell", lambda x: parts(xl__worksheets__sheet1_dot_xml=sheet(
                f'<row r="1"><c r="A1" t="inlineStr"><is>{x}</is></c></row>'))),
            ("relationships", lambda x: parts(xl___rels__workbook_dot_xml_dot_rels=workbook_rels(
                ["worksheets/sheet1.xml"], x))),
    ):
        yield (f"deep_in_{part}", build(nested("x", "")), "read", "")
    master = '<row r="1"><c r="A1"><f t="shared" ref="A1:A10001" si="0">' + "1+" * 50_000 + "1</f><v>1</v></c></row>"
    followers = "".join(f'<row r="{r}"><c r="A{r}"><f t="shared" si="0"/><v>1</v></c></row>'
                        for r in range(2, 10_002))
    yield ("shared_formula_bomb", parts(xl__worksheets__sheet1_dot_xml=sheet(master + followers)),
           "refused", "formulas expand to more than")
    five = parts(xl__workbook_dot_xml=workbook([f"S{i}" for i in range(1, 6)]),
                 xl___rels__workbook_dot_xml_dot_rels=workbook_rels(["worksheets/sheet1.xml"] * 5),
                 xl__worksheets__sheet1_dot_xml=sheet(
                     '<row r="1"><c r="A1"><f t="array" ref="A1:D1000000">1</f><v>1</v></c></row>'))
    yield ("range_formulas_on_five_sheets", five, "refused", "array-formula ranges cover more than")
    # Every cell keeps its own copy of a rich text's runs: one string of 1,000 runs shown by
    # 100,000 cells would be a hundred million runs.
    runs = "".join(f"<r><rPr><b/></rPr><t>{i}</t></r>" for i in range(1_000))
    shown = "".join(f'<row r="{r}"><c r="A{r}" t="s"><v>0</v></c></row>' for r in range(1, 100_001))
    yield ("rich_text_bomb", parts(xl__sharedStrings_dot_xml=f'<sst xmlns="{MAIN}"><si>{runs}</si></sst>',
                                   xl__worksheets__sheet1_dot_xml=sheet(shown)),
           "refused", "rich texts of more than")
    yield ("control_characters", parts(xl__sharedStrings_dot_xml=
                                       f'<sst xmlns="{MAIN}"><si><t>a_x0001_b_x005F_x0041_</t></si></sst>'),
           "read", "")
    utf16 = ('<?xml version="1.0" encoding="UTF-16"?>' + sheet('<row r="1"><c r="A1"><v>42</v></c></row>'))
    yield ("utf16_sheet", parts(xl__worksheets__sheet1_dot_xml=b"\xff\xfe" + utf16.encode("utf-16-le")),
           "read", "")
    yield ("unknown_encoding", parts(xl__worksheets__sheet1_dot_xml=
                                     '<?xml version="1.0" encoding="EBCDIC-US"?>' + sheet()),
           "refused", "which is not supported")
    absurd = ("<xdr:twoCellAnchor><xdr:from><xdr:col>99999999999</xdr:col><xdr:colOff>1e308</xdr:colOff>"
              "<xdr:row>-1e300</xdr:row><xdr:rowOff>-0</xdr:rowOff></xdr:from><xdr:to><xdr:col>nan</xdr:col>"
              "<xdr:colOff>inf</xdr:colOff><xdr:row>2147483648</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
              + SHAPE.replace('id="2"', 'id="-99999999999"') + "</xdr:twoCellAnchor>")
    yield ("absurd_numbers_in_drawing", with_drawing(absurd), "read", "")
    yield ("filter_column_far_off", parts(xl__worksheets__sheet1_dot_xml=sheet(
        tail='<autoFilter ref="A1:B9"><filterColumn colId="1e300"/></autoFilter>')),
           "refused", "a filter column lies outside its auto filter")
    yield ("column_range_far_off", parts(xl__worksheets__sheet1_dot_xml=sheet(
        head='<cols><col min="-1e300" max="1e300" width="9" customWidth="1"/></cols>')),
           "refused", "a column range is beyond the grid")
    yield ("empty_file", b"", "refused", "the file is empty")
    yield ("empty_zip", b"PK\x05\x06" + b"\0" * 18, "refused", "the package is empty")
    yield ("older_binary_workbook", b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 4088, "refused",
           "older binary workbook")
    yield ("opendocument", {"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                            "content.xml": "<x/>"}, "refused", "OpenDocument spreadsheet")
    twins = parts()
    twins["xl/worksheets/SHEET1.xml"] = twins["xl/worksheets/sheet1.xml"]
    yield ("entries_differ_in_case", twins, "refused", "another entry of this name")
    yield ("sheet_name_forbidden", parts(xl__workbook_dot_xml=workbook(["a[1]"])), "refused",
           "is not allowed")
    yield ("sheet_name_too_long", parts(xl__workbook_dot_xml=workbook(["x" * 32])), "refused",
           "at most 31 characters")
    yield ("sheet_names_twice", parts(xl__workbook_dot_xml=workbook(["Data", "dATA"]),
                                      xl___rels__workbook_dot_xml_dot_rels=workbook_rels(
                                          ["worksheets/sheet1.xml"] * 2)),
           "refused", "two sheets are named")
    yield ("dimension_beyond_grid", parts(xl__worksheets__sheet1_dot_xml=sheet(
        '<row r="1"><c r="A1"><v>1</v></c></row>', '<dimension ref="A1:XFE2000000"/>')), "read", "")
    yield ("zip_bomb_by_ratio", parts(xl__worksheets__sheet1_dot_xml=sheet(head=" " * (300 << 20))),
           "refused", "compression ratio")
    many = 4000
    yield ("zip_bomb_by_total_size",
           parts(xl__workbook_dot_xml=workbook([f"S{i}" for i in range(many)]),
                 xl___rels__workbook_dot_xml_dot_rels=workbook_rels(["worksheets/sheet1.xml"] * many),
                 xl__worksheets__sheet1_dot_xml=sheet(head=" " * ((1 << 20) - 200))),
           "refused", "uncompressed size is beyond the limit")
    yield ("zip_slip_parent", dict(parts(), **{"../../evil.xml": "<x/>"}), "refused", "leaves the package")
    yield ("zip_slip_absolute", dict(parts(), **{"/etc/evil.xml": "<x/>"}), "refused", "leaves the package")
    yield ("duplicate_entry_names", ("duplicate", parts()), "refused", "two entries of the same name")
    entities = ('<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa">'
                '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>')
    yield ("entities_in_shared_strings", parts(xl__sharedStrings_dot_xml=entities +
                                               f'<sst xmlns="{MAIN}"><si><t>&c;</t></si></sst>'),
           "refused", "document type declaration")
    yield ("shared_string_count_2_31", parts(xl__sharedStrings_dot_xml=
                                             f'<sst xmlns="{MAIN}" count="2147483648" uniqueCount="2147483648">'
                                             '<si><t>only</t></si></sst>'), "read", "")
    yield ("shared_string_index_2_31", parts(xl__worksheets__sheet1_dot_xml=sheet(
        '<row r="1"><c r="A1" t="s"><v>2147483648</v></c></row>')), "refused", "shared-string index")
    yield ("negative_row", parts(xl__worksheets__sheet1_dot_xml=sheet('<row r="-5"><c><v>1</v></c></row>')),
           "refused", "is beyond the last row")
    yield ("overflowing_row", parts(xl__worksheets__sheet1_dot_xml=sheet(
        '<row r="99999999999999999999"><c><v>1</v></c></row>')), "refused", "malformed row number")
    yield ("overflowing_number", parts(xl__worksheets__sheet1_dot_xml=sheet(
        '<row r="1"><c r="A1"><v>1e999</v></c></row>')), "refused", "malformed number in cell A1")
    missing = parts(xl__workbook_dot_xml=workbook(["Data", "Gone"]),
                    xl___rels__workbook_dot_xml_dot_rels=workbook_rels(
                        ["worksheets/sheet1.xml", "worksheets/sheet2.xml"]))
    yield ("sheet_declared_and_missing", missing, "refused", "xl/worksheets/sheet2.xml: the part is missing")


def write(path, content):
    if isinstance(content, bytes):
        with open(path, "wb") as f:
            f.write(content)
        return
    duplicate = isinstance(content, tuple)
    entries = content[1] if duplicate else content
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries.items():
            info = zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data if isinstance(data, bytes) else data.encode())
        if duplicate:
            # A second entry of the same name: zipfile warns, and writes it.
            info = zipfile.ZipInfo("xl/worksheets/sheet1.xml", (1980, 1, 1, 0, 0, 0))
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                z.writestr(info, sheet('<row r="1"><c r="A1"><v>2</v></c></row>'))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "manifest.tsv"), "w") as manifest:
        for name, content, expectation, fragment in cases():
            write(os.path.join(out, name + ".xlsx"), content)
            manifest.write(f"{name}.xlsx\t{expectation}\t{fragment}\n")


if __name__ == "__main__":
    main()
