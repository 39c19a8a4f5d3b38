"""What GLib's application list makes of one desktop entry, as a menu would: whether the entry
is listed and from which file, and (with a marker file) which program its command runs.

    gio_app.py ID [MARKER]

Prints "absent", or "listed FILE"; with MARKER, launches the entry and prints "ran TEXT" once
the started program has written TEXT into MARKER."""
import os
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio  # noqa: E402


def main():
    app_id = sys.argv[1]
    apps = {a.get_id(): a for a in Gio.AppInfo.get_all()}
    app = apps.get(app_id)
    if app is None:
        print("absent")
        return 0
    print("listed", app.get_filename())
    if len(sys.argv) < 3:
        return 0
    marker = sys.argv[2]
    os.environ["MARK"] = marker
    app.launch([], None)
    # The started program writes its name; the limit only ends a run that went wrong.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if os.path.exists(marker):
            with open(marker) as f:
                text = f.read().strip()
            if text:
                print("ran", text)
                return 0
        time.sleep(0.02)
    print("ran nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
