#!/usr/bin/env python3
"""Fails when a source includes a header of a layer it must not use.

Layers, lowest first: platform; engine and addressbook (side by side); run; cli and gui (side by
side). A folder may include its own headers and those of lower layers only. Only gui/ may include
Qt. Only platform/ knows the OS: no system header (unistd.h, sys/..., windows.h ...) and no test
of the system (#ifdef _WIN32 ...) anywhere else. tools/, tests/ and bench/ are programs on top of
everything and are not checked.

usage: check_layers.py SOURCE_DIR        check the tree
       check_layers.py --self-test       check that planted faults are found
"""
import os
import re
import sys
import tempfile

LEVEL = {"platform": 0, "engine": 1, "addressbook": 1, "run": 2, "cli": 3, "gui": 3}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r"^Q[A-Za-z0-9_]*(/|$)|^Qt[A-Z]")
OS_HEADER = re.compile(
    r"^(sys/|unistd\.h$|fcntl\.h$|poll\.h$|dirent\.h$|spawn\.h$|sched\.h$|pwd\.h$|signal\.h$|"
    r"dlfcn\.h$|iconv\.h$|libintl\.h$|windows\.h$|winbase\.h$|shlobj\.h$|shellapi\.h$|io\.h$)",
    re.IGNORECASE)
OS_TEST = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW\w*)\b")


def problems(root):
    found = []
    for folder in LEVEL:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if folder != "platform" and OS_TEST.match(line):
                            found.append(f"{rel}:{number}: a test of the OS outside platform/")
                            continue
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        bracket, header = m.groups()
                        where = f"{rel}:{number}: {header}"
                        if bracket == "<" and QT.match(header) and folder != "gui":
                            found.append(f"{where}: Qt outside gui/")
                            continue
                        if bracket == "<" and OS_HEADER.match(header) and folder != "platform":
                            found.append(f"{where}: a system header outside platform/")
                            continue
                        target = header.split("/")[0]
                        if bracket != '"' or target not in LEVEL or target == folder:
                            continue
                        if LEVEL[target] >= LEVEL[folder]:
                            found.append(f"{where}: {folder}/ must not use {target}/")
    return found


def self_test():
    cases = {
        "platform/A.cpp": ('#include "engine/X.h"\n', True),
        "engine/A.cpp": ('#include "addressbook/X.h"\n', True),
        "run/A.h": ("#include <QString>\n", True),
        "cli/A.cpp": ('#include "gui/main/MainForm.h"\n', True),
        "addressbook/A.cpp": ("#include <QtCore/QString>\n", True),
        "run/B.cpp": ('#include "engine/X.h"\n#include <vector>\n', False),
        "gui/main/A.cpp": ('#include <QWidget>\n#include "run/X.h"\n', False),
        "addressbook/B.cpp": ("#include <unistd.h>\n", True),
        "cli/B.cpp": ("#include <sys/stat.h>\n", True),
        "gui/main/B.cpp": ("#include <windows.h>\n", True),
        "engine/B.cpp": ("#ifdef _WIN32\n#endif\n", True),
        "run/C.cpp": ("#if defined(__linux__)\n#endif\n", True),
        "platform/B.cpp": ("#ifdef _WIN32\n#include <windows.h>\n#endif\n", False),
    }
    failures = 0
    for path, (text, bad) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, os.path.dirname(path)))
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
            if bool(problems(root)) != bad:
                print(f"self-test: {path} {'not flagged' if bad else 'flagged'}: {text!r}")
                failures += 1
    return failures


def main():
    if sys.argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    found = problems(sys.argv[1])
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
