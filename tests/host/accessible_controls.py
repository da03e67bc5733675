"""Prints, as JSON, the controls a clerk can work of every window of one application, as
assistive technology reads them through AT-SPI: for each window its name and a list of
{"role", "name", "path"}. Argument: the application's process id. Exits 1 when the
application is not on the accessibility bus within a few seconds."""
import json
import sys
import time

import pyatspi

INTERACTIVE = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button", "table", "page tab", "slider", "menu item", "link",
}
# Whose children are the rows of data or a pop-up, not controls of their own.
OPAQUE = {"table", "combo box", "list"}


def controls(accessible, path, found):
    try:
        role = accessible.getRoleName()
        name = accessible.name or ""
    except Exception:  # a widget that went away meanwhile
        return
    here = path + [role]
    if role in INTERACTIVE:
        found.append({"role": role, "name": name, "path": "/".join(here)})
    if role in OPAQUE:
        return
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            controls(child, here, found)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(50):
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    return None


def main():
    app = application(int(sys.argv[1]))
    if app is None:
        print("the application is not on the accessibility bus", file=sys.stderr)
        return 1
    windows = []
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None:
            continue
        found = []
        controls(window, [], found)
        windows.append({"window": window.name or "", "controls": found})
    json.dump(windows, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
