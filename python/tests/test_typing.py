"""Signatures, help and the package's stub: every public name has a
signature that inspect reads, help text that names its arguments and units,
and an entry in vantorel/__init__.pyi with the same argument names, every
parameter and return typed."""
import ast
import inspect
import pathlib

import pytest

import vantorel
from vantorel import _vantorel

STUB = pathlib.Path(vantorel.__file__).with_name("__init__.pyi")


def compiled_names():
    return sorted(n for n in dir(_vantorel) if not n.startswith("_"))


def stub_tree(text=None):
    return {node.name: node for node in ast.parse(STUB.read_text() if text is None else text).body
            if isinstance(node, (ast.FunctionDef, ast.ClassDef))}


def parameters(sig):
    return [(p.name, p.kind) for p in sig.parameters.values() if p.name != "self"]


KINDS = {"posonlyargs": inspect.Parameter.POSITIONAL_ONLY, "args": inspect.Parameter.POSITIONAL_OR_KEYWORD,
         "kwonlyargs": inspect.Parameter.KEYWORD_ONLY}


def stub_parameters(node):
    """The stub's parameters as (name, kind), and those without a type."""
    a = node.args
    out, untyped = [], []
    for field, kind in KINDS.items():
        for arg in getattr(a, field):
            if arg.arg == "self":
                continue
            out.append((arg.arg, kind))
            if arg.annotation is None:
                untyped.append(arg.arg)
    for arg, kind in ((a.vararg, inspect.Parameter.VAR_POSITIONAL), (a.kwarg, inspect.Parameter.VAR_KEYWORD)):
        if arg is not None:
            out.append((arg.arg, kind))
            if arg.annotation is None:
                untyped.append(arg.arg)
    # Keyword-only parameters come after the positional ones in a signature.
    order = [inspect.Parameter.POSITIONAL_ONLY, inspect.Parameter.POSITIONAL_OR_KEYWORD,
             inspect.Parameter.VAR_POSITIONAL, inspect.Parameter.KEYWORD_ONLY, inspect.Parameter.VAR_KEYWORD]
    return sorted(out, key=lambda p: order.index(p[1])), untyped


def stub_gaps(text=None):
    """What the stub lacks or gets wrong, one line each."""
    stub = stub_tree(text)
    public = set(compiled_names()) | set(vantorel.__all__)
    gaps = [f"{n}: missing" for n in sorted(public) if n not in stub]
    for name in sorted(public & set(stub)):
        node, obj = stub[name], getattr(vantorel, name)
        if isinstance(node, ast.FunctionDef):
            mine, untyped = stub_parameters(node)
            gaps += [f"{name}: {a} untyped" for a in untyped]
            if node.returns is None:
                gaps.append(f"{name}: return untyped")
            # The compiled function and the package's function take the
            # same arguments, and the stub says so.
            for f in (obj, getattr(_vantorel, name, obj)):
                if mine != parameters(inspect.signature(f)):
                    gaps.append(f"{name}: arguments {mine} against {parameters(inspect.signature(f))}")
            continue
        # A class: each public attribute of the compiled class is in the
        # stub's class, each method with its arguments, every one typed.
        members = {m.name: m for m in node.body if isinstance(m, ast.FunctionDef)}
        members.update({m.target.id: m for m in node.body if isinstance(m, ast.AnnAssign)})
        for attr in (a for a in dir(obj) if not a.startswith("_")):
            if attr not in vars(obj):
                continue  # a base class's own (Mapping's keys, an exception's add_note)
            if attr not in members:
                gaps.append(f"{name}.{attr}: missing")
                continue
            m = members[attr]
            if isinstance(m, ast.FunctionDef):
                mine, untyped = stub_parameters(m)
                gaps += [f"{name}.{attr}: {a} untyped" for a in untyped]
                if m.returns is None:
                    gaps.append(f"{name}.{attr}: return untyped")
                if not isinstance(inspect.getattr_static(obj, attr), property):
                    if mine != parameters(inspect.signature(getattr(obj, attr))):
                        gaps.append(f"{name}.{attr}: arguments")
    return gaps


def test_the_stub_names_every_public_name_of_the_compiled_module_and_the_package():
    assert stub_gaps() == []


def test_the_stub_check_sees_a_missing_name_an_untyped_argument_and_a_wrong_name():
    text = STUB.read_text()
    text = text.replace("def profile(design: Design | DesignTable) -> Result: ...\n", "")
    text = text.replace("threads: int | None = None) -> Result", "threads=None) -> Result")
    text = text.replace("def row(self, i: int) -> Design", "def row(self, index: int) -> Design")
    text = text.replace("    def as_dict(self) -> dict[str, float]: ...\n", "")
    assert sorted(stub_gaps(text)) == sorted(["profile: missing", "pattern: threads untyped",
                                              "DesignTable.row: arguments", "Design.as_dict: missing"])


@pytest.mark.parametrize("name", ["design", "steps", "efficiency", "pattern", "return_loss", "profile"])
def test_every_function_has_a_signature_and_help_with_its_arguments_and_units(name):
    f = getattr(vantorel, name)
    sig = inspect.signature(f)
    text = inspect.getdoc(f)
    for p in sig.parameters:
        assert p in text, f"{name}: {p} is not described"
    if "frequency" in sig.parameters:
        assert "GHz" in text
    if "unit" in sig.parameters:
        assert all(f'"{u}"' in text for u in ("in", "cm", "ft", "m", "wavelengths"))
    if "feed" in sig.parameters:
        assert "degrees" in text and "dB" in text


def test_one_keyword_name_for_each_thing_on_every_function():
    # frequency, unit, feed, edge_taper and threads mean one thing each and
    # come in one order.
    seen = {n: [p for p in inspect.signature(getattr(vantorel, n)).parameters]
            for n in ("efficiency", "pattern", "return_loss", "profile")}
    assert seen["pattern"][:5] == ["design", "unit", "frequency", "feed", "edge_taper"]
    assert seen["return_loss"] == ["design", "unit", "frequency", "feed", "edge_taper"]
    assert seen["efficiency"] == ["design", "feed", "edge_taper"] and seen["profile"] == ["design"]
    assert "threads" in seen["pattern"]
    for name in ("efficiency", "pattern", "return_loss"):
        params = inspect.signature(getattr(vantorel, name)).parameters
        assert params["feed"].kind == params["edge_taper"].kind == inspect.Parameter.KEYWORD_ONLY
