"""Prints what a spreadsheet program sees in a workbook, as JSON: the sheet names, and for the
first sheet its size, merged ranges, column widths, row heights and every cell written."""
import json
import sys

import openpyxl


def side_is_thin(side):
    return side is not None and side.style == "thin"


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            b = cell.border
            cells[cell.coordinate] = {
                "value": cell.value,
                "numberFormat": cell.number_format,
                "size": cell.font.sz,
                "horizontal": cell.alignment.horizontal,
                "vertical": cell.alignment.vertical,
                "border": all(side_is_thin(s) for s in (b.left, b.right, b.top, b.bottom)),
            }
    columns = {}
    for letter, dim in sheet.column_dimensions.items():
        columns[letter] = {"width": dim.width, "hidden": bool(dim.hidden)}
    rows = {}
    for number, dim in sheet.row_dimensions.items():
        rows[str(number)] = {"height": dim.height}
    text = json.dumps(
        {
            "sheets": book.sheetnames,
            "maxRow": sheet.max_row,
            "maxColumn": sheet.max_column,
            "merges": sorted(str(r) for r in sheet.merged_cells.ranges),
            "columns": columns,
            "rows": rows,
            "cells": cells,
        },
        ensure_ascii=False,
    )
    sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
