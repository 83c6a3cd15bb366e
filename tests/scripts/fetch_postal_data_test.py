#!/usr/bin/env python3
"""Tests scripts/fetch-postal-data against an HTTP server on 127.0.0.1, and with --zip FILE.

Usage: fetch_postal_data_test.py SCRIPT SHARED_ZIP
Exits 77 (skipped) when SHARED_ZIP, the real ken_all.zip, is absent.
"""

import functools
import hashlib
import http.server
import io
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile

SKIP = 77
REAL_SHA256 = "1377508c2120205501e061ced33a8de4806fbe1297e84caa2b1013cf657e98bc"
# Invented lines in the postal data's layout, so that a replacement is told apart from the real file.
SMALL_CSV = (
    '99999,"999  ","9999999","ﾃｽﾄｹﾝ","ﾃｽﾄｼ","ﾃｽﾄﾁｮｳ","試験県","試験市","試験町",0,0,0,0,0,0\r\n'
).encode("cp932")
OLD_CSV = b"old file\r\n"
SMALL_BUSINESS_CSV = (
    '99999,"ﾃｽﾄ","試験株式会社","試験県","試験市","試験町","１－２","9999998","999  ","試験",0,0,0\r\n'
).encode("cp932")

SCRIPT = ""
SHARED_ZIP = ""


def make_zip(entries):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries.items():
            z.writestr(name, data)
    return buf.getvalue()


class Handler(http.server.SimpleHTTPRequestHandler):
    """Serves the fixture folder, plus a few paths that misbehave on purpose."""

    requests = []
    short_body = b""
    local_zip_url = ""

    def do_GET(self):
        Handler.requests.append(self.path)
        if self.path == "/moved":
            self.redirect("/small.zip")
        elif self.path == "/to-file":
            self.redirect(Handler.local_zip_url)
        elif self.path == "/short.zip":
            # Promises the whole zip, sends half of it, then hangs up.
            self.send_response(200)
            self.send_header("Content-Type", "application/zip")
            self.send_header("Content-Length", str(len(Handler.short_body)))
            self.end_headers()
            self.wfile.write(Handler.short_body[: len(Handler.short_body) // 2])
            self.wfile.flush()
            self.close_connection = True
        else:
            super().do_GET()

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):
        pass


class FetchPostalDataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="fetch-postal-data-test.")
        served = os.path.join(cls.root, "served")
        os.mkdir(served)
        cls.served = served
        with open(SHARED_ZIP, "rb") as f:
            real_zip = f.read()
        with zipfile.ZipFile(SHARED_ZIP) as z:
            cls.real_csv = z.read("KEN_ALL.CSV")
        fixtures = {
            "ken_all.zip": real_zip,
            "small.zip": make_zip({"KEN_ALL.CSV": SMALL_CSV}),
            "truncated.zip": real_zip[: len(real_zip) // 2],
            "page.zip": b"<html><body>This page has moved.</body></html>\n",
            "other.zip": make_zip({"readme.txt": b"x", "data/KEN_ALL.CSV": SMALL_CSV}),
            "empty-entry.zip": make_zip({"KEN_ALL.CSV": b""}),
            "名前 空白.zip": make_zip({"KEN_ALL.CSV": SMALL_CSV}),
            "jigyosyo.zip": make_zip({"JIGYOSYO.CSV": SMALL_BUSINESS_CSV}),
            "utf_ken_all.zip": make_zip({"utf_ken_all.csv": SMALL_CSV.decode("cp932").encode()}),
        }
        for name, data in fixtures.items():
            with open(os.path.join(served, name), "wb") as f:
                f.write(data)
        Handler.short_body = real_zip
        # A good zip reachable as a local file: only the refusal of non-web URLs stops it.
        cls.local_zip_url = "file://" + os.path.join(served, "small.zip")
        Handler.local_zip_url = cls.local_zip_url

        cls.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=served)
        )
        cls.base = "http://127.0.0.1:%d" % cls.server.server_address[1]
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

        # A port with nothing listening, for a refused connection.
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        cls.closed_port = s.getsockname()[1]
        s.close()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.root, ignore_errors=True)

    def setUp(self):
        self.case_dir = tempfile.mkdtemp(dir=self.root)
        # A space in the name catches unquoted paths.
        self.data_dir = os.path.join(self.case_dir, "data dir")
        self.tmp_dir = os.path.join(self.case_dir, "tmp")
        os.mkdir(self.tmp_dir)
        Handler.requests.clear()

    def url(self, name):
        return self.base + "/" + name

    def run_script(self, *args, env_url=None, extra_env=None):
        env = {
            k: v
            for k, v in os.environ.items()
            if "proxy" not in k.lower() and not k.startswith("NORVEN_")
        }
        # Any address other than the loopback one goes to a dead proxy on 127.0.0.1, so a fault
        # that falls through to the built-in addresses fails here instead of leaving the machine.
        dead_proxy = "http://127.0.0.1:%d" % self.closed_port
        env.update(
            http_proxy=dead_proxy,
            https_proxy=dead_proxy,
            ALL_PROXY=dead_proxy,
            no_proxy="127.0.0.1",
            NO_PROXY="127.0.0.1",
            HOME=self.case_dir,
            TMPDIR=self.tmp_dir,
            NORVEN_POSTAL_DATA_URL=env_url or self.url("not-there.zip"),
            NORVEN_UTF8_POSTAL_DATA_URL=self.url("not-there.zip"),
            NORVEN_BUSINESS_CODES_URL=self.url("not-there.zip"),
        )
        env.update(extra_env or {})
        return subprocess.run(
            ["bash", SCRIPT, "--data-dir", self.data_dir, *args],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=120,
        )

    def target(self):
        return os.path.join(self.data_dir, "KEN_ALL.CSV")

    def read_target(self):
        with open(self.target(), "rb") as f:
            return f.read()

    def write_old(self):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(self.target(), "wb") as f:
            f.write(OLD_CSV)

    def snapshot(self):
        """Every entry of the data folder (hidden ones included) with its content."""
        if not os.path.isdir(self.data_dir):
            return None
        result = {}
        for name in os.listdir(self.data_dir):
            with open(os.path.join(self.data_dir, name), "rb") as f:
                result[name] = f.read()
        return result

    def assert_ok(self, proc):
        self.assertEqual(
            proc.returncode, 0, "stdout:\n%s\nstderr:\n%s" % (proc.stdout, proc.stderr)
        )

    def assert_clean(self):
        self.assertEqual(os.listdir(self.tmp_dir), [], "temporary files left behind")
        self.assertEqual(sorted(os.listdir(self.data_dir)), ["KEN_ALL.CSV"])

    def test_fetches_real_data_into_missing_folder(self):
        old_umask = os.umask(0o022)
        try:
            proc = self.run_script(self.url("ken_all.zip"))
        finally:
            os.umask(old_umask)
        self.assert_ok(proc)
        data = self.read_target()
        self.assertEqual(hashlib.sha256(data).hexdigest(), REAL_SHA256)
        self.assertEqual(data, self.real_csv)
        self.assertEqual(os.stat(self.target()).st_mode & 0o777, 0o644)
        self.assert_clean()

    def test_keeps_existing_file_without_force(self):
        self.write_old()
        proc = self.run_script(self.url("small.zip"))
        self.assert_ok(proc)
        self.assertEqual(self.read_target(), OLD_CSV)
        self.assertEqual(Handler.requests, [], "nothing should be downloaded")
        self.assert_clean()

    def test_force_replaces_existing_file(self):
        self.write_old()
        self.assert_ok(self.run_script("--force", self.url("small.zip")))
        self.assertEqual(self.read_target(), SMALL_CSV)
        self.assert_ok(self.run_script("--force", self.url("ken_all.zip")))
        self.assertEqual(self.read_target(), self.real_csv)
        self.assert_clean()

    def test_url_choice(self):
        cases = [
            ("falls back after a 404", [self.url("not-there.zip"), self.url("small.zip")], None),
            ("falls back after a bad zip", [self.url("page.zip"), self.url("small.zip")], None),
            ("follows a redirect", [self.url("moved")], None),
            ("mirror from the environment", [], self.url("small.zip")),
            ("argument before the environment", [self.url("small.zip")], self.url("page.zip")),
        ]
        for name, urls, env_url in cases:
            with self.subTest(name):
                shutil.rmtree(self.data_dir, ignore_errors=True)
                self.assert_ok(self.run_script(*urls, env_url=env_url))
                self.assertEqual(self.read_target(), SMALL_CSV)
                self.assert_clean()

    def test_failures_leave_data_unchanged(self):
        # (case, URL, the reason that stderr must give)
        cases = [
            ("404", self.url("not-there.zip"), "download failed"),
            (
                "connection refused",
                "http://127.0.0.1:%d/ken_all.zip" % self.closed_port,
                "download failed",
            ),
            ("download cut short", self.url("short.zip"), "download failed"),
            ("truncated zip", self.url("truncated.zip"), "not a readable zip"),
            ("not a zip", self.url("page.zip"), "not a readable zip"),
            ("zip without KEN_ALL.CSV at its top", self.url("other.zip"), "holds no KEN_ALL.CSV"),
            ("empty KEN_ALL.CSV", self.url("empty-entry.zip"), "is empty"),
            ("redirect to a local file", self.url("to-file"), "download failed"),
            ("file URL", self.local_zip_url, "not an http(s) URL"),
        ]
        for name, url, reason in cases:
            for existing in (False, True):
                with self.subTest(name, existing=existing):
                    shutil.rmtree(self.data_dir, ignore_errors=True)
                    if existing:
                        self.write_old()
                    before = self.snapshot()
                    proc = self.run_script("--force", url)
                    self.assertNotEqual(proc.returncode, 0)
                    self.assertIn(reason, proc.stderr.decode())
                    self.assertEqual(self.snapshot(), before)
                    self.assertEqual(os.listdir(self.tmp_dir), [], "temporary files left behind")

    def zip_file(self, name):
        return os.path.join(self.served, name)

    def test_zip_file_installs_without_network(self):
        # (case, arguments before the zip's path, the zip, the file that must result)
        cases = [
            ("real zip into a missing folder", [], "ken_all.zip", "real"),
            ("--zip=FILE form", [], "=small.zip", "small"),
            ("a path with a blank and Japanese", [], "名前 空白.zip", "small"),
            ("keeps an existing file", ["existing"], "small.zip", "old"),
            ("--force replaces it", ["existing", "--force"], "small.zip", "small"),
        ]
        expected = {"real": self.real_csv, "small": SMALL_CSV, "old": OLD_CSV}
        for name, flags, zip_name, result in cases:
            with self.subTest(name):
                shutil.rmtree(self.data_dir, ignore_errors=True)
                if "existing" in flags:
                    self.write_old()
                args = [f for f in flags if f != "existing"]
                if zip_name.startswith("="):
                    args.append("--zip=" + self.zip_file(zip_name[1:]))
                else:
                    args += ["--zip", self.zip_file(zip_name)]
                proc = self.run_script(*args)
                self.assert_ok(proc)
                self.assertEqual(self.read_target(), expected[result])
                self.assert_clean()
        self.assertEqual(Handler.requests, [], "--zip must not download")

    def test_zip_file_failures_leave_data_unchanged(self):
        # (case, the zip's path, the reason that stderr must give)
        cases = [
            ("missing file", self.zip_file("not-there.zip"), "cannot read"),
            ("a folder", self.served, "cannot read"),
            ("empty path", "", "cannot read"),
            ("truncated zip", self.zip_file("truncated.zip"), "not a readable zip"),
            ("not a zip", self.zip_file("page.zip"), "not a readable zip"),
            ("zip without KEN_ALL.CSV at its top", self.zip_file("other.zip"), "holds no KEN_ALL.CSV"),
            ("empty KEN_ALL.CSV", self.zip_file("empty-entry.zip"), "is empty"),
        ]
        for name, path, reason in cases:
            for existing in (False, True):
                with self.subTest(name, existing=existing):
                    shutil.rmtree(self.data_dir, ignore_errors=True)
                    if existing:
                        self.write_old()
                    before = self.snapshot()
                    proc = self.run_script("--force", "--zip", path)
                    self.assertEqual(proc.returncode, 1, proc.stderr.decode())
                    self.assertIn(reason, proc.stderr.decode())
                    self.assertIn("is unchanged", proc.stderr.decode())
                    self.assertEqual(self.snapshot(), before)
                    self.assertEqual(os.listdir(self.tmp_dir), [], "temporary files left behind")
        self.assertEqual(Handler.requests, [], "--zip must not download")

    def test_business_codes_and_utf8_edition(self):
        shared_jigyosyo = os.path.join(os.path.dirname(SHARED_ZIP), "jigyosyo.zip")
        utf8 = SMALL_CSV.decode("cp932").encode()
        # (case, arguments, environment, the file written, its content; None: a failure whose
        # reason stderr gives)
        cases = [
            ("business codes from a URL", ["--business-codes", self.url("jigyosyo.zip")], {},
             "JIGYOSYO.CSV", SMALL_BUSINESS_CSV),
            ("business codes from their mirror variable", ["--business-codes"],
             {"NORVEN_BUSINESS_CODES_URL": self.url("jigyosyo.zip")}, "JIGYOSYO.CSV",
             SMALL_BUSINESS_CSV),
            ("UTF-8 edition from a URL", ["--utf8", self.url("utf_ken_all.zip")], {},
             "utf_ken_all.csv", utf8),
            ("UTF-8 edition from its mirror variable", ["--utf8"],
             {"NORVEN_UTF8_POSTAL_DATA_URL": self.url("utf_ken_all.zip")}, "utf_ken_all.csv", utf8),
            ("UTF-8 edition from a zip file", ["--utf8", "--zip", self.zip_file("utf_ken_all.zip")],
             {}, "utf_ken_all.csv", utf8),
            ("ken_all.zip offered as business codes", ["--business-codes", self.url("small.zip")],
             {}, "JIGYOSYO.CSV", "holds no JIGYOSYO.CSV"),
            ("business codes offered as the UTF-8 edition", ["--utf8", self.url("jigyosyo.zip")],
             {}, "utf_ken_all.csv", "holds no utf_ken_all.csv"),
        ]
        if os.path.isfile(shared_jigyosyo):
            with zipfile.ZipFile(shared_jigyosyo) as z:
                real = z.read("JIGYOSYO.CSV")
            cases.append(("the real jigyosyo.zip", ["--business-codes", "--zip", shared_jigyosyo],
                          {}, "JIGYOSYO.CSV", real))
        for name, args, env, written, content in cases:
            with self.subTest(name):
                shutil.rmtree(self.data_dir, ignore_errors=True)
                self.write_old()  # KEN_ALL.CSV: never touched by the other two
                before = self.snapshot()
                proc = self.run_script(*args, extra_env=env)
                after = self.snapshot()
                self.assertEqual(after["KEN_ALL.CSV"], OLD_CSV)
                if isinstance(content, bytes):
                    self.assert_ok(proc)
                    self.assertEqual(after[written], content)
                    self.assertEqual(sorted(after), sorted(["KEN_ALL.CSV", written]))
                else:
                    self.assertEqual(proc.returncode, 1, proc.stderr.decode())
                    self.assertIn(content, proc.stderr.decode())
                    self.assertIn(written + " is unchanged", proc.stderr.decode())
                    self.assertEqual(after, before)
                self.assertEqual(os.listdir(self.tmp_dir), [], "temporary files left behind")
        proc = self.run_script("--utf8", "--business-codes")
        self.assertEqual(proc.returncode, 2)

    def test_zip_usage_errors(self):
        for name, args in [
            ("--zip with a URL", ["--zip", self.zip_file("small.zip"), self.url("small.zip")]),
            ("--zip without a value", ["--zip"]),
        ]:
            with self.subTest(name):
                proc = self.run_script(*args)
                self.assertEqual(proc.returncode, 2)
                self.assertIn("Usage", proc.stderr.decode())
                self.assertFalse(os.path.exists(self.data_dir))
        self.assertEqual(Handler.requests, [])


def main():
    global SCRIPT, SHARED_ZIP
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    SCRIPT, SHARED_ZIP = sys.argv[1], sys.argv[2]
    if not os.path.isfile(SHARED_ZIP):
        print("SKIPPED: the real postal data is absent (%s)" % SHARED_ZIP)
        return SKIP
    for tool in ("curl", "unzip"):
        if shutil.which(tool) is None:
            print("%s is missing: run scripts/install-packages" % tool, file=sys.stderr)
            return 1
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
