"""The description checks: each broken rule stops the generator with the
line at fault; the product's own description passes."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import product_description as pd  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PRODUCT = os.path.join(HERE, "..", "..", "installer", "engine", "manifest", "sample_product.txt")


def rows_of(text):
    d = pd.parse(text, "t")
    pd.check_expectations(d, "t")
    return [(r.name, r.folder, r.flags) for r in d.rows]


class Rules(unittest.TestCase):
    def test_flags_follow_from_the_kind_of_line_and_the_folder(self):
        self.assertEqual(rows_of(
            "in /\nfile 10 Pagemint.exe\n"
            "source folder /Fonts\nfont A.ttf\n"
            "source folder /System\nsystem file R.DLL\n"
            "source folder /System/SSR Dlls\nshared dll C.dll\n"
            "folder /Pictures\nfiles 1-2 5 P%d.jpg\n"
            "optional folder /More\nfile 3 T.tpl\noptional folder /More/Sub\n"),
            [("Pagemint.exe", "", 0), ("Fonts", "", 40), ("A.ttf", "/Fonts", 1),
             ("System", "", 40), ("R.DLL", "/System", 16), ("SSR Dlls", "/System", 40),
             ("C.dll", "/System/SSR Dlls", 22), ("Pictures", "", 8), ("P1.jpg", "/Pictures", 0),
             ("P2.jpg", "/Pictures", 0), ("More", "", 72), ("T.tpl", "/More", 64),
             ("Sub", "/More", 72)])

    def test_broken_rules_name_their_line(self):
        cases = {
            "folder before its parent": ("folder /A/B\n", 1, "before its parent"),
            "product file in a source-only folder": ("source folder /Fonts\nfile 1 x.txt\n", 2,
                                                     "no target folder"),
            "plain folder inside an optional one": ("optional folder /M\nfolder /M/S\n", 2,
                                                    "not optional"),
            "folder created inside a source-only one": ("source folder /S\nfolder /S/T\n", 2,
                                                        "would be created"),
            "separator in a name": ("in /\nfile 1 a\\b.txt\n", 2, "cannot hold"),
            "name too long": ("in /\nfile 1 " + "n" * 101 + "\n", 2, "longer than 100"),
            "same name twice, case aside": ("in /\nfile 1 A.txt\nfile 1 a.TXT\n", 3, "twice"),
            "trailing slash": ("folder /A/\n", 1, "not of the form"),
            "unknown line": ("in /\ncopy A.txt\n", 2, "unknown line"),
            "count not as expected": ("expect flags 0 count 2\nin /\nfile 1 A.txt\n", 1,
                                      "expected entries with flags 0 2"),
            "longest name not as expected": ("expect longest name 3\nin /\nfile 1 A.txt\n", 1,
                                             "expected longest name 3"),
        }
        for what, (text, line, message) in cases.items():
            with self.subTest(what):
                with self.assertRaises(pd.DescriptionError) as caught:
                    rows_of(text)
                self.assertIn("t:%d:" % line, str(caught.exception))
                self.assertIn(message, str(caught.exception))


class Generator(unittest.TestCase):
    def run_generator(self, description_text):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "d.txt")
            output = os.path.join(tmp, "out.cpp")
            with open(source, "w") as f:
                f.write(description_text)
            result = subprocess.run([sys.executable, os.path.join(HERE, "generate_manifest.py"),
                                     source, output], capture_output=True, text=True)
            text = None
            if os.path.exists(output):
                with open(output) as f:
                    text = f.read()
            return result, text

    def test_a_bad_description_fails_with_a_message_and_writes_nothing(self):
        result, text = self.run_generator("folder /A/B\n")
        self.assertNotEqual(0, result.returncode)
        self.assertIn("bad product description", result.stderr)
        self.assertIn("d.txt:1:", result.stderr)
        self.assertIsNone(text)

    def test_the_table_lists_the_rows_in_order(self):
        result, text = self.run_generator("in /\nfile 1 Read \"me\".txt\nfolder /P\n")
        # A double quote is no file-name character: refused.
        self.assertNotEqual(0, result.returncode)
        result, text = self.run_generator("in /\nfile 1 Readme.txt\nfolder /P\nfile 2 a b.jpg\n")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn('{"Readme.txt", "", 0},\n    {"P", "", 8},\n    {"a b.jpg", "/P", 0},', text)

    def test_the_product_description_passes(self):
        description = pd.load(PRODUCT)
        self.assertEqual(3693, len(description.rows))


if __name__ == "__main__":
    unittest.main()
