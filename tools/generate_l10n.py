#!/usr/bin/env python3
"""Generates the L10n accessors from OrbrinCore/Localisation/keys.tsv.

    generate_l10n.py lib   KEYS OUTDIR CHUNKS   headers, accessor sources and the key table
    generate_l10n.py tests KEYS OUTFILE         the accessor shape and key cases for the tests
    generate_l10n.py headers KEYS               prints the header names that `lib` writes

Headers: OUTDIR/OrbrinCore/Localisation/L10n/<First>.h, one per first key component.
Sources: OUTDIR/OrbrinCore/Localisation/L10nAccessors<i>.cpp (i < CHUNKS) and
OUTDIR/OrbrinCore/Localisation/L10nKeyTable.cpp. Files are rewritten only when
their content changes.
"""
import re
import sys
from pathlib import Path

RESERVED = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast
else enum explicit export extern false float for friend goto if inline int long
mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try
typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
xor_eq
signals slots emit foreach forever
""".split())

COMPONENT = re.compile(r"[A-Za-z0-9_\-]+")


def read_keys(path):
    keys = []
    for n, line in enumerate(Path(path).read_text(encoding="ascii").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        key, _, kinds = line.partition("\t")
        parts = key.split(".")
        if len(parts) < 2 or not all(COMPONENT.fullmatch(p) for p in parts):
            raise SystemExit(f"{path}:{n}: bad key {key!r}")
        kinds = [k for k in kinds.split(",") if k]
        if any(k not in ("number", "text") for k in kinds):
            raise SystemExit(f"{path}:{n}: bad kinds {kinds!r}")
        keys.append((key, kinds))
    ordered = sorted(keys, key=lambda e: e[0].encode("ascii"))
    if [k for k, _ in ordered] != [k for k, _ in keys]:
        raise SystemExit(f"{path}: keys are not in byte order")
    if len({k for k, _ in keys}) != len(keys):
        raise SystemExit(f"{path}: duplicate keys")
    prefixes = {".".join(k.split(".")[:i]) for k, _ in keys for i in range(1, k.count(".") + 1)}
    for key, _ in keys:
        if key in prefixes:
            raise SystemExit(f"{path}: key {key} is also the prefix of other keys")
    return keys


def namespace_name(component):
    if component == "type":
        return "Type_"
    out = ""
    upper = True
    for ch in component:
        if ch in "_-":
            upper = True
            continue
        out += ch.upper() if upper else ch
        upper = False
    if out[0].isdigit():
        out = "_" + out
    return out


def member_name(component):
    name = component.replace("-", "_")
    if name[0].isdigit():
        name = "_" + name
    if name in RESERVED:
        name += "_"
    return name


class Accessor:
    def __init__(self, index, key, kinds):
        parts = key.split(".")
        self.index = index
        self.key = key
        self.kinds = kinds
        self.namespaces = [namespace_name(p) for p in parts[:-1]]
        self.name = member_name(parts[-1])

    @property
    def qualified(self):
        return "L10n::" + "::".join(self.namespaces) + "::" + self.name

    def parameters(self):
        return ", ".join(
            ("qint64 " if k == "number" else "const QString& ") + f"a{i + 1}"
            for i, k in enumerate(self.kinds))

    def signature(self):
        return "QString(" + ", ".join(
            "qint64" if k == "number" else "const QString&" for k in self.kinds) + ")"


def accessors(keys):
    result = [Accessor(i, k, kinds) for i, (k, kinds) in enumerate(keys)]
    # Two components that give one namespace name would merge their namespaces.
    named = {}
    for a in result:
        parts = a.key.split(".")[:-1]
        for depth in range(len(parts)):
            where = (tuple(a.namespaces[:depth]), a.namespaces[depth])
            if named.setdefault(where, parts[depth]) != parts[depth]:
                raise SystemExit(f"components {parts[depth]} and {named[where]} give one namespace")
    seen = {}
    namespaces = set()
    for a in result:
        for depth in range(1, len(a.namespaces) + 1):
            namespaces.add(tuple(a.namespaces[:depth]))
    for a in result:
        full = tuple(a.namespaces) + (a.name,)
        if full in seen:
            raise SystemExit(f"{a.key} and {seen[full]} give the same accessor")
        if full in namespaces:
            raise SystemExit(f"{a.key} gives an accessor named like a namespace")
        seen[full] = a.key
    return result


def write_if_changed(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


HEADER_NOTE = "// Generated by tools/generate_l10n.py from OrbrinCore/Localisation/keys.tsv. Do not edit.\n"


def nested_blocks(items, render):
    """Writes items grouped into nested namespace blocks, in key order."""
    lines = []
    current = []
    for a in items:
        path = a.namespaces
        common = 0
        while common < len(current) and common < len(path) and current[common] == path[common]:
            common += 1
        for depth in range(len(current), common, -1):
            lines.append("    " * (depth - 1) + "}")
        for depth in range(common, len(path)):
            lines.append("    " * depth + f"namespace {path[depth]} {{")
        current = list(path)
        lines.append("    " * len(path) + render(a))
    for depth in range(len(current), 0, -1):
        lines.append("    " * (depth - 1) + "}")
    return "\n".join(lines) + "\n"


def call(a):
    if not a.kinds:
        return f"return L10nDetail::text({a.index});"
    args = ", ".join(f"a{i + 1}" for i in range(len(a.kinds)))
    return f"return L10nDetail::text({a.index}, {{{args}}});"


def generate_lib(keys, outdir, chunks):
    items = accessors(keys)
    base = outdir / "OrbrinCore" / "Localisation"
    groups = {}
    for a in sorted(items, key=lambda a: (a.namespaces, a.key.encode("ascii"))):
        groups.setdefault(a.namespaces[0], []).append(a)
    for first, group in groups.items():
        body = nested_blocks(
            [type("A", (), {"namespaces": ["L10n"] + g.namespaces, "g": g})() for g in group],
            lambda x: f"QString {x.g.name}({x.g.parameters()});")
        write_if_changed(base / "L10n" / f"{first}.h",
                         HEADER_NOTE + "#pragma once\n\n#include <QtCore/qglobal.h>\n\n" + body)
    # Accessor sources: equal slices of the accessors in namespace order.
    ordered = [a for group in groups.values() for a in group]
    per_chunk = (len(ordered) + chunks - 1) // chunks
    for i in range(chunks):
        members = ordered[i * per_chunk:(i + 1) * per_chunk]
        firsts = list(dict.fromkeys(m.namespaces[0] for m in members))
        includes = "".join(f'#include "OrbrinCore/Localisation/L10n/{f}.h"\n' for f in firsts)
        body = nested_blocks(
            [type("A", (), {"namespaces": ["L10n"] + m.namespaces, "g": m})() for m in members],
            lambda x: f"QString {x.g.name}({x.g.parameters()}) {{ {call(x.g)} }}") if members else ""
        write_if_changed(base / f"L10nAccessors{i}.cpp",
                         HEADER_NOTE + '#include "OrbrinCore/Localisation/L10nDetail.h"\n'
                         + includes + "\n" + body)
    # Key table: keys in catalogue order with their argument kinds.
    rows = []
    for a in items:
        kinds = "".join("n" if k == "number" else "t" for k in a.kinds)
        rows.append(f'    {{"{a.key}", "{kinds}"}},')
    write_if_changed(base / "L10nKeyTable.cpp",
                     HEADER_NOTE + '#include "OrbrinCore/Localisation/L10nDetail.h"\n\n'
                     "namespace L10nDetail {\n\n"
                     f"const KeyEntry keyTable[{len(items)}] = {{\n" + "\n".join(rows) + "\n};\n\n"
                     f"const int keyCount = {len(items)};\n\n}}\n")


def generate_tests(keys, outfile):
    items = accessors(keys)
    by_signature = {}
    for a in items:
        by_signature.setdefault(tuple(a.kinds), []).append(a)
    firsts = sorted({a.namespaces[0] for a in items})
    out = [HEADER_NOTE, "#include \"L10nAccessorCases.h\"\n\n"]
    out += [f'#include "OrbrinCore/Localisation/L10n/{f}.h"\n' for f in firsts]
    out.append("\n// Each entry names one key's accessor through a pointer of the key's shape: a\n"
               "// missing, misnamed or wrongly shaped accessor does not compile.\n")
    out.append("namespace L10nAccessorCases {\n\n")
    names = []
    for kinds, group in by_signature.items():
        suffix = "".join("N" if k == "number" else "T" for k in kinds) or "0"
        names.append((suffix, kinds, len(group)))
        params = ", ".join("qint64" if k == "number" else "const QString&" for k in kinds)
        out.append(f"const Case<QString (*)({params})> cases{suffix}[] = {{\n")
        for a in group:
            out.append(f'    {{"{a.key}", &{a.qualified}}},\n')
        out.append("};\n\n")
    out.append("std::vector<Call> all()\n{\n    std::vector<Call> calls;\n")
    out.append(f"    calls.reserve({len(items)});\n")
    for suffix, kinds, _ in names:
        args = ", ".join("sampleNumber" if k == "number" else "sampleText()" for k in kinds)
        sample = ", ".join("\"number\"" if k == "number" else "\"text\"" for k in kinds)
        out.append(f"    for (const auto& c : cases{suffix})\n"
                   f"        calls.push_back({{c.key, {{{sample}}}, [fn = c.fn] {{ return fn({args}); }}}});\n")
    out.append("    return calls;\n}\n\n}\n")
    write_if_changed(Path(outfile), "".join(out))


def main():
    mode = sys.argv[1]
    keys = read_keys(sys.argv[2])
    if mode == "lib":
        generate_lib(keys, Path(sys.argv[3]), int(sys.argv[4]))
    elif mode == "headers":
        firsts = dict.fromkeys(namespace_name(k.split(".")[0]) for k, _ in keys)
        print(";".join(f"{f}.h" for f in firsts), end="")
    elif mode == "tests":
        generate_tests(keys, sys.argv[3])
    else:
        raise SystemExit(f"unknown mode {mode}")


if __name__ == "__main__":
    main()
