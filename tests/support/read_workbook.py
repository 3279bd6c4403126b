"""Prints what a spreadsheet program sees in workbooks, as a JSON list with one entry per path
given: the sheet names, and for the first sheet its size, merged ranges, column widths, row
heights and every cell written (its value, type and form)."""
import json
import sys

import openpyxl


def side_is_thin(side):
    return side is not None and side.style == "thin"


def describe(path):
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
                "type": cell.data_type,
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
    return {
        "sheets": book.sheetnames,
        "maxRow": sheet.max_row,
        "maxColumn": sheet.max_column,
        "merges": sorted(str(r) for r in sheet.merged_cells.ranges),
        "columns": columns,
        "rows": rows,
        "cells": cells,
    }


if __name__ == "__main__":
    sys.stdout.write(json.dumps([describe(p) for p in sys.argv[1:]], ensure_ascii=False))
