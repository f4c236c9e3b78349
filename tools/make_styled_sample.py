#!/usr/bin/python3
"""Writes samples/quarterly.xlsx: a styled sheet with merged title, fills,
borders, widths, a frozen header, a comment, a hyperlink and an embedded
column chart whose series carry their cached values, as the application
saves them. The engine writes only minimal styles, so this sample is written
as a package here, with the standard library alone.

    /usr/bin/python3 tools/make_styled_sample.py samples
"""
import sys
import zipfile
from xml.sax.saxutils import escape

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
DRAW = "http://schemas.openxmlformats.org/drawingml/2006/main"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
CHART = "http://schemas.openxmlformats.org/drawingml/2006/chart"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

REGIONS = ["North", "South", "East", "West"]
QUARTERS = ["Q1", "Q2", "Q3", "Q4"]
SALES = [[1200, 1350, 1490, 1610], [980, 1040, 1125, 1300],
         [1430, 1380, 1520, 1705], [760, 910, 990, 1080]]


def col(index):
    return "ABCDEFGHIJ"[index]


def rels(*items, external=()):
    body = "".join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{target}"/>'
                   for i, t, target in items)
    body += "".join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{target}" '
                    'TargetMode="External"/>' for i, t, target in external)
    return f'{DECL}<Relationships xmlns="{PKG}">{body}</Relationships>'


def content_types():
    overrides = {
        "/xl/workbook.xml": "spreadsheetml.sheet.main+xml",
        "/xl/worksheets/sheet1.xml": "spreadsheetml.worksheet+xml",
        "/xl/styles.xml": "spreadsheetml.styles+xml",
        "/xl/sharedStrings.xml": "spreadsheetml.sharedStrings+xml",
        "/xl/comments1.xml": "spreadsheetml.comments+xml",
        "/xl/drawings/drawing1.xml": "drawing+xml",
        "/xl/charts/chart1.xml": "drawingml.chart+xml",
    }
    items = "".join(
        f'<Override PartName="{p}" ContentType="application/vnd.openxmlformats-officedocument.{t}"/>'
        for p, t in overrides.items())
    return (f'{DECL}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>'
            f'{items}</Types>')


def styles():
    return (f'{DECL}<styleSheet xmlns="{MAIN}">'
            '<fonts count="4"><font><sz val="11"/><name val="Calibri"/></font>'
            '<font><b/><sz val="16"/><color rgb="FFFFFFFF"/><name val="Calibri"/></font>'
            '<font><b/><sz val="11"/><color rgb="FF1F3864"/><name val="Calibri"/></font>'
            '<font><u/><sz val="11"/><color rgb="FF0563C1"/><name val="Calibri"/></font></fonts>'
            '<fills count="4"><fill><patternFill patternType="none"/></fill>'
            '<fill><patternFill patternType="gray125"/></fill>'
            '<fill><patternFill patternType="solid"><fgColor rgb="FF2F5597"/></patternFill></fill>'
            '<fill><patternFill patternType="solid"><fgColor rgb="FFDDEBF7"/></patternFill></fill></fills>'
            '<borders count="3"><border/>'
            '<border><bottom style="medium"><color rgb="FF2F5597"/></bottom></border>'
            '<border><top style="thin"/><bottom style="double"/></border></borders>'
            '<cellXfs count="6"><xf fontId="0" fillId="0" borderId="0"/>'
            '<xf fontId="1" fillId="2" borderId="0"><alignment horizontal="center" vertical="center"/></xf>'
            '<xf fontId="2" fillId="3" borderId="1"><alignment horizontal="center"/></xf>'
            '<xf fontId="2" fillId="0" borderId="2"/>'
            '<xf fontId="3" fillId="0" borderId="0"/>'
            '<xf fontId="0" fillId="0" borderId="0"><alignment wrapText="1" vertical="top"/></xf>'
            '</cellXfs></styleSheet>')


class Strings:
    def __init__(self):
        self.items = []

    def index(self, text):
        if text not in self.items:
            self.items.append(text)
        return self.items.index(text)

    def xml(self):
        body = "".join(f"<si><t>{escape(t)}</t></si>" for t in self.items)
        return f'{DECL}<sst xmlns="{MAIN}" count="{len(self.items)}">{body}</sst>'


def sheet(strings):
    def text(ref, value, style=0):
        return f'<c r="{ref}" t="s" s="{style}"><v>{strings.index(value)}</v></c>'

    def number(ref, value, style=0):
        return f'<c r="{ref}" s="{style}"><v>{value}</v></c>'

    rows = [f'<row r="1" ht="30" customHeight="1">{text("A1", "Quarterly sales by region", 1)}'
            + "".join(f'<c r="{col(c)}1" s="1"/>' for c in range(1, 6)) + "</row>"]
    header = text("A2", "Region", 2) + "".join(
        text(f"{col(c + 1)}2", q, 2) for c, q in enumerate(QUARTERS)) + text("F2", "Year", 2)
    rows.append(f'<row r="2">{header}</row>')
    for r, (region, sales) in enumerate(zip(REGIONS, SALES), start=3):
        cells = text(f"A{r}", region) + "".join(
            number(f"{col(c + 1)}{r}", v) for c, v in enumerate(sales))
        cells += f'<c r="F{r}"><f>SUM(B{r}:E{r})</f><v>{sum(sales)}</v></c>'
        rows.append(f'<row r="{r}">{cells}</row>')
    totals = text("A7", "Total", 3) + "".join(
        f'<c r="{col(c + 1)}7" s="3"><f>SUM({col(c + 1)}3:{col(c + 1)}6)</f>'
        f'<v>{sum(s[c] for s in SALES)}</v></c>' for c in range(4))
    totals += f'<c r="F7" s="3"><f>SUM(F3:F6)</f><v>{sum(map(sum, SALES))}</v></c>'
    rows.append(f'<row r="7">{totals}</row>')
    rows.append(f'<row r="9">{text("A9", "Figures from the regional offices; see the sales portal for details.", 5)}</row>')
    rows.append(f'<row r="10">{text("A10", "Sales portal", 4)}</row>')
    return (f'{DECL}<worksheet xmlns="{MAIN}" xmlns:r="{REL}">'
            '<sheetViews><sheetView workbookViewId="0"><pane ySplit="2" topLeftCell="A3" '
            'activePane="bottomLeft" state="frozen"/><selection pane="bottomLeft" activeCell="B3" sqref="B3"/>'
            '</sheetView></sheetViews><sheetFormatPr defaultRowHeight="15"/>'
            '<cols><col min="1" max="1" width="14" customWidth="1"/>'
            '<col min="2" max="6" width="10" customWidth="1"/></cols>'
            f'<sheetData>{"".join(rows)}</sheetData>'
            '<mergeCells count="2"><mergeCell ref="A1:F1"/><mergeCell ref="A9:F9"/></mergeCells>'
            '<hyperlinks><hyperlink ref="A10" r:id="rIdLink"/></hyperlinks>'
            '<drawing r:id="rIdDrawing"/><legacyDrawing r:id="rIdVml"/></worksheet>')


def chart():
    series = []
    for i, quarter in enumerate(QUARTERS):
        cats = "".join(f'<c:pt idx="{n}"><c:v>{r}</c:v></c:pt>' for n, r in enumerate(REGIONS))
        vals = "".join(f'<c:pt idx="{n}"><c:v>{s[i]}</c:v></c:pt>' for n, s in enumerate(SALES))
        series.append(
            f'<c:ser><c:idx val="{i}"/><c:order val="{i}"/>'
            f'<c:tx><c:strRef><c:f>Sales!${col(i + 1)}$2</c:f><c:strCache><c:ptCount val="1"/>'
            f'<c:pt idx="0"><c:v>{quarter}</c:v></c:pt></c:strCache></c:strRef></c:tx>'
            f'<c:cat><c:strRef><c:f>Sales!$A$3:$A$6</c:f><c:strCache><c:ptCount val="4"/>{cats}'
            f'</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sales!${col(i + 1)}$3:${col(i + 1)}$6</c:f>'
            f'<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="4"/>{vals}'
            '</c:numCache></c:numRef></c:val></c:ser>')
    return (f'{DECL}<c:chartSpace xmlns:c="{CHART}" xmlns:a="{DRAW}" xmlns:r="{REL}"><c:chart>'
            '<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales by region</a:t></a:r></a:p>'
            '</c:rich></c:tx><c:overlay val="0"/></c:title><c:plotArea><c:barChart>'
            '<c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>'
            f'{"".join(series)}<c:axId val="1"/><c:axId val="2"/></c:barChart>'
            '<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling>'
            '<c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/>'
            '<c:scaling><c:orientation val="minMax"/></c:scaling><c:axPos val="l"/>'
            '<c:crossAx val="1"/></c:valAx></c:plotArea><c:legend><c:legendPos val="r"/></c:legend>'
            '<c:plotVisOnly val="1"/></c:chart></c:chartSpace>')


def drawing():
    def marker(tag, c, r):
        return (f'<xdr:{tag}><xdr:col>{c}</xdr:col><xdr:colOff>0</xdr:colOff>'
                f'<xdr:row>{r}</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:{tag}>')

    return (f'{DECL}<xdr:wsDr xmlns:xdr="{XDR}" xmlns:a="{DRAW}" xmlns:r="{REL}">'
            f'<xdr:twoCellAnchor>{marker("from", 0, 11)}{marker("to", 6, 27)}'
            '<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Sales chart"/>'
            '<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x="0" y="0"/>'
            '<a:ext cx="0" cy="0"/></xdr:xfrm><a:graphic><a:graphicData '
            f'uri="{CHART}"><c:chart xmlns:c="{CHART}" r:id="rIdChart"/></a:graphicData></a:graphic>'
            '</xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>')


def comments():
    return (f'{DECL}<comments xmlns="{MAIN}"><authors><author>Dana</author></authors><commentList>'
            '<comment ref="E5" authorId="0"><text><t>Includes the new branch.</t></text></comment>'
            '</commentList></comments>')


def vml():
    return ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
            'xmlns:x="urn:schemas-microsoft-com:office:excel"><v:shape id="_x0000_s1025" '
            'type="#_x0000_t202" style="position:absolute;visibility:hidden" fillcolor="#ffffe1">'
            '<x:ClientData ObjectType="Note"><x:Row>4</x:Row><x:Column>4</x:Column></x:ClientData>'
            '</v:shape></xml>')


def main(folder):
    strings = Strings()
    worksheet = sheet(strings)
    parts = {
        "[Content_Types].xml": content_types(),
        "_rels/.rels": rels(("rId1", "officeDocument", "xl/workbook.xml")),
        "xl/workbook.xml": f'{DECL}<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                           '<sheet name="Sales" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": rels(("rId1", "worksheet", "worksheets/sheet1.xml"),
                                           ("rId2", "styles", "styles.xml"),
                                           ("rId3", "sharedStrings", "sharedStrings.xml")),
        "xl/styles.xml": styles(),
        "xl/sharedStrings.xml": strings.xml(),
        "xl/worksheets/sheet1.xml": worksheet,
        "xl/worksheets/_rels/sheet1.xml.rels": rels(
            ("rIdDrawing", "drawing", "../drawings/drawing1.xml"),
            ("rIdVml", "vmlDrawing", "../drawings/vmlDrawing1.vml"),
            ("rIdComments", "comments", "../comments1.xml"),
            external=[("rIdLink", "hyperlink", "https://example.com/sales")]),
        "xl/drawings/drawing1.xml": drawing(),
        "xl/drawings/_rels/drawing1.xml.rels": rels(("rIdChart", "chart", "../charts/chart1.xml")),
        "xl/drawings/vmlDrawing1.vml": vml(),
        "xl/charts/chart1.xml": chart(),
        "xl/comments1.xml": comments(),
    }
    with zipfile.ZipFile(f"{folder}/quarterly.xlsx", "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(info, data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "samples")
