#!/usr/bin/env python3
"""Tests scripts/first-run, the part of scripts/setup after the build, with a stand-in program.

Usage: first_run_test.py SCRIPT NORVEN_CHECK SHARED_ZIP
Exits 77 (skipped) when SHARED_ZIP, the real ken_all.zip, is absent.
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import zipfile

SKIP = 77
SCRIPT = ""
NORVEN_CHECK = ""
SHARED_ZIP = ""

# The sample book's summary with the current postal data and the default match setting.
SAMPLE_SUMMARY = [
    "records: 20",
    "住所変換エラー！: 2",
    "住所アンマッチ！: 4",
    "一部を除きＯＫ！: 2",
    "ＯＫ！: 12",
]
# The export's first lines: the header and one record of each verdict.
SAMPLE_EXPORT_START = [
    "氏名,氏名（２）,郵便番号,住所,住所（２),住所（３）,住所（４）,変換後住所,診断結果",
    "青木 葉子,,060-0042,北海道札幌市中央区大通西4丁目1-2,,,,"
    "北海道札幌市中央区大通西（１～１９丁目）,ＯＫ！",
    "上田 直樹,,1000005,東京都千代田区丸ノ内1丁目,,,,東京都千代田区丸の内,住所アンマッチ！",
    "小西 由紀,,100-0000,東京都千代田区永田町1-7-1,,,,東京都千代田区≪町域名の特定不可≫,一部を除きＯＫ！",
    "坂本 拓海,,999-9999,東京都新宿区西新宿2-8-1,,,,？,住所変換エラー！",
]
# Stands in for the window program: notes the folder it was started in.
STAND_IN = "#!/bin/sh\npwd > started\nexit 42\n"


class FirstRunTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="first-run-test.")
        with open(SHARED_ZIP, "rb") as f:
            cls.real_zip = f.read()
        with zipfile.ZipFile(SHARED_ZIP) as z:
            cls.real_csv = z.read("KEN_ALL.CSV")
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        cls.closed_port = s.getsockname()[1]
        s.close()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def fresh_case(self):
        """A new program folder (norven-check and the stand-in) and an empty data folder."""
        case_dir = tempfile.mkdtemp(dir=self.root)
        self.case_dir = case_dir
        self.bin_dir = os.path.join(case_dir, "bin")
        self.data_dir = os.path.join(case_dir, "data dir")
        self.tmp_dir = os.path.join(case_dir, "tmp")
        for d in (self.bin_dir, self.data_dir, self.tmp_dir):
            os.mkdir(d)
        os.symlink(NORVEN_CHECK, os.path.join(self.bin_dir, "norven-check"))
        program = os.path.join(self.bin_dir, "norven")
        with open(program, "w") as f:
            f.write(STAND_IN)
        os.chmod(program, 0o755)

    def run_script(self, *args, display=None, wayland=None):
        env = {
            k: v
            for k, v in os.environ.items()
            if "proxy" not in k.lower()
            and k not in ("DISPLAY", "WAYLAND_DISPLAY", "NORVEN_POSTAL_DATA_URL")
        }
        # A download goes to a closed port on 127.0.0.1: the machine is offline for the script.
        dead = "http://127.0.0.1:%d" % self.closed_port
        env.update(
            http_proxy=dead,
            https_proxy=dead,
            ALL_PROXY=dead,
            no_proxy="127.0.0.1",
            NO_PROXY="127.0.0.1",
            TMPDIR=self.tmp_dir,
            NORVEN_POSTAL_DATA_URL=dead + "/ken_all.zip",
        )
        if display is not None:
            env["DISPLAY"] = display
        if wayland is not None:
            env["WAYLAND_DISPLAY"] = wayland
        proc = subprocess.run(
            ["bash", SCRIPT, "--bin-dir", self.bin_dir, "--data-dir", self.data_dir, *args],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=120,
        )
        proc.out = proc.stdout.decode()
        proc.err = proc.stderr.decode()
        return proc

    def put(self, name, data):
        with open(os.path.join(self.data_dir, name), "wb") as f:
            f.write(data)

    def started(self):
        marker = os.path.join(self.bin_dir, "started")
        if not os.path.exists(marker):
            return None
        with open(marker) as f:
            return f.read().strip()

    def target(self):
        with open(os.path.join(self.data_dir, "KEN_ALL.CSV"), "rb") as f:
            return f.read()

    def assert_sample_shown(self, proc):
        self.assertEqual(proc.returncode, 0, "stdout:\n%s\nstderr:\n%s" % (proc.out, proc.err))
        lines = [line.strip() for line in proc.out.splitlines()]
        for line in SAMPLE_SUMMARY:
            self.assertIn(line, lines)
        start = lines.index(SAMPLE_EXPORT_START[0])
        self.assertEqual(lines[start : start + len(SAMPLE_EXPORT_START)], SAMPLE_EXPORT_START)
        self.assertIn("Start it on a desktop with:", proc.out)
        self.assertIn("/norven\n", proc.out)
        self.assertIsNone(self.started(), "the window program must not start")
        self.assertEqual(os.listdir(self.tmp_dir), [], "temporary files left behind")

    def test_without_display_shows_the_sample(self):
        # (case, files put into the data folder, arguments, display, the KEN_ALL.CSV that results)
        zip_bytes = self.real_zip
        cases = [
            ("ken_all.zip in the data folder", {"ken_all.zip": zip_bytes}, [], None),
            ("upper-case KEN_ALL.ZIP", {"KEN_ALL.ZIP": zip_bytes}, [], None),
            ("KEN_ALL.CSV already there", {"KEN_ALL.CSV": self.real_csv}, [], None),
            ("--no-start on a display", {"KEN_ALL.CSV": self.real_csv}, ["--no-start"], ":77"),
        ]
        for name, files, args, display in cases:
            with self.subTest(name):
                self.fresh_case()
                for file_name, data in files.items():
                    self.put(file_name, data)
                proc = self.run_script(*args, display=display)
                self.assert_sample_shown(proc)
                self.assertEqual(self.target(), self.real_csv)
                self.assertNotIn("Downloading", proc.out, "no download with data at hand")
                if display is None:
                    self.assertIn("there is no display", proc.out)
                # The sample runs with its own match setting and leaves the user's alone.
                expected = sorted({"KEN_ALL.CSV", *files})
                self.assertEqual(sorted(os.listdir(self.data_dir)), expected)

    def test_without_postal_data_says_how_to_get_it(self):
        # (case, files put into the data folder, reason in stderr)
        cases = [
            ("offline, nothing at hand", {}, "download failed"),
            ("a ken_all.zip that is no zip", {"ken_all.zip": b"<html></html>\n"}, "not a readable zip"),
        ]
        for name, files, reason in cases:
            with self.subTest(name):
                self.fresh_case()
                for file_name, data in files.items():
                    self.put(file_name, data)
                proc = self.run_script(display=":77")
                self.assertEqual(proc.returncode, 1, proc.out)
                self.assertIn(reason, proc.err)
                self.assertIn("KEN_ALL.CSV is missing", proc.err)
                self.assertIn("scripts/fetch-postal-data --zip", proc.err)
                self.assertIsNone(self.started())
                self.assertEqual(sorted(os.listdir(self.data_dir)), sorted(files))

    def test_with_a_display_starts_the_program_in_its_folder(self):
        for name, display, wayland in [("X11", ":77", None), ("Wayland", None, "wayland-9")]:
            with self.subTest(name):
                self.fresh_case()
                self.put("KEN_ALL.CSV", self.real_csv)
                proc = self.run_script(display=display, wayland=wayland)
                self.assertEqual(proc.returncode, 42, "the program's exit status is setup's")
                self.assertEqual(self.started(), os.path.realpath(self.bin_dir))
                self.assertNotIn("records:", proc.out)


def main():
    global SCRIPT, NORVEN_CHECK, SHARED_ZIP
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    SCRIPT, NORVEN_CHECK, SHARED_ZIP = sys.argv[1:]
    if not os.path.isfile(SHARED_ZIP):
        print("SKIPPED: the real postal data is absent (%s)" % SHARED_ZIP)
        return SKIP
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
