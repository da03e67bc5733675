#!/usr/bin/python3
"""Prints the first sheet of an .xlsx workbook as JSON for the export tests.

Output: {"sheets": [names], "rows": [[cell or null, ...], ...], "widths": {"A": width, ...}}
where a cell is {"type": "number" | "date" | "bool" | "text", "value": ..., "format": the
number format, "bold": bool}; dates are ISO texts.
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def cell(c):
    if c.value is None:
        return None
    if c.is_date:
        kind, value = "date", c.value.isoformat()
    elif isinstance(c.value, bool):
        kind, value = "bool", c.value
    elif isinstance(c.value, (int, float)):
        kind, value = "number", c.value
    else:
        kind, value = "text", str(c.value)
    return {"type": kind, "value": value, "format": c.number_format, "bold": bool(c.font.b)}


workbook = openpyxl.load_workbook(sys.argv[1])
sheet = workbook.worksheets[0]
columns = sheet.max_column
json.dump(
    {
        "sheets": workbook.sheetnames,
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows(max_col=columns)],
        "widths": {
            get_column_letter(i): sheet.column_dimensions[get_column_letter(i)].width
            for i in range(1, columns + 1)
        },
    },
    sys.stdout,
    ensure_ascii=False,
)
