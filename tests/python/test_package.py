"""The installed package documents itself: help() text, stubs for editors, names of every status."""

import ast
import pathlib
import pydoc
import subprocess
import sys

import pytest

import tqtools3d as tq
from conftest import SOURCE_TREE

PACKAGE = pathlib.Path(tq.__file__).parent


def test_help_text_is_present():
    text = pydoc.render_doc(tq, renderer=pydoc.plaintext)
    for name in tq.__all__:
        assert name in text
    for item, phrases in [
        (tq.select, ["select(x, y, z, ids=None, *, scale", "z_is", "KeyboardInterrupt"]),
        (tq.profile, ["profile(raster, line, step, bilinear=True)", "distance"]),
        (tq.Grid, ["geotransform", "nodata"]),
        (tq.Selection, ["indices", "partitions", "timings"]),
        (tq.TqError, ["status", "name"]),
    ]:
        doc = pydoc.render_doc(item, renderer=pydoc.plaintext)
        for phrase in phrases:
            assert phrase in doc, (item, phrase)


def test_stubs_declare_every_public_name():
    assert (PACKAGE / "py.typed").is_file()
    stub = ast.parse((PACKAGE / "__init__.pyi").read_text())
    declared = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    assert set(tq.__all__) <= declared
    for name in tq.__all__:
        assert getattr(tq, name).__module__ == "tqtools3d", name


def test_the_example_plots_a_survey(tmp_path):
    pytest.importorskip("matplotlib")
    out = tmp_path / "survey.png"
    script = SOURCE_TREE / "examples" / "python" / "select_survey.py"
    done = subprocess.run([sys.executable, str(script), "-o", str(out)], capture_output=True, text=True, check=True)
    assert "soundings kept" in done.stdout
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
