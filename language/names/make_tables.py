#!/usr/bin/env python3
"""Turns MDN's data, as Debian ships it, into the tables the panes complete and check from.

Usage: make_tables.py BCD_DATA_JSON MDN_DATA_CSS_DIR OUTPUT_CPP

Each table is a list of (name, items): items are names separated by single spaces, so the program
holds a few hundred kilobytes of plain text and reads no JSON. Deprecated entries come last.
"""
import json
import os
import re
import sys

bcd_path, css_dir, out_path = sys.argv[1:4]
bcd = json.load(open(bcd_path, encoding="utf-8"))
properties = json.load(open(os.path.join(css_dir, "properties.json"), encoding="utf-8"))
syntaxes = json.load(open(os.path.join(css_dir, "syntaxes.json"), encoding="utf-8"))
at_rules = json.load(open(os.path.join(css_dir, "at-rules.json"), encoding="utf-8"))
selectors = json.load(open(os.path.join(css_dir, "selectors.json"), encoding="utf-8"))

IDENT = re.compile(r"^[A-Za-z_$][A-Za-z0-9_$]*$")
VALUE = re.compile(r"^[a-z][a-z0-9-]*$")


def deprecated(node):
    status = node.get("__compat", {}).get("status", {})
    return bool(status.get("deprecated")) or not status.get("standard_track", True)


def features(node):
    """Sub-features, the current ones first."""
    keys = [k for k in node if k != "__compat"]
    return sorted(keys, key=lambda k: deprecated(node[k]))


def unique(names):
    seen, out = set(), []
    for n in names:
        if n not in seen:
            seen.add(n)
            out.append(n)
    return out


# --- HTML -------------------------------------------------------------------------------------
html = bcd["html"]
elements = []  # (name, attributes)
values = []  # ("element attribute" or "* attribute", values)
for element in features(html["elements"]):
    node = html["elements"][element]
    if not VALUE.match(element):
        continue
    attributes = []
    enumerated = {}
    prefixes = [f.split("_", 1)[0] for f in node if "_" in f]
    for feature in features(node):
        if "_" in feature:
            # An attribute's values told as features of their own: input's type_button,
            # type_checkbox... A single one is a note about the attribute, not a value.
            attribute, value = feature.split("_", 1)
            if prefixes.count(attribute) > 1 and VALUE.match(value):
                enumerated.setdefault(attribute, []).append(value)
            continue
        if not VALUE.match(feature):
            continue
        attributes.append(feature)
        for value in features(node[feature]):
            if VALUE.match(value):
                enumerated.setdefault(feature, []).append(value)
    if "type" not in attributes and "type" in enumerated:
        attributes.append("type")
    elements.append((element, attributes))
    for attribute, vs in enumerated.items():
        values.append((element + " " + attribute, unique(vs)))

global_attributes = []
for attribute in features(html["global_attributes"]):
    if attribute == "data_attributes":
        continue
    node = html["global_attributes"][attribute]
    if not VALUE.match(attribute):
        continue
    global_attributes.append(attribute)
    vs = []
    for value in features(node):
        value = re.sub(r"_values?$", "", value)
        if VALUE.match(value):
            vs.append(value)
    if vs:
        values.append(("* " + attribute, unique(vs)))

# Event handler attributes, from the events elements and the window fire.
api = bcd["api"]
handlers = []
for interface in ("HTMLElement", "Element", "Window", "Document"):
    for feature in features(api.get(interface, {})):
        if feature.endswith("_event"):
            event = feature[: -len("_event")]
            if re.match(r"^[a-z]+$", event):
                handlers.append("on" + event)
global_attributes += unique(handlers)

# --- CSS --------------------------------------------------------------------------------------
GLOBAL_KEYWORDS = ["inherit", "initial", "unset", "revert", "revert-layer"]
# Types that take no identifier at all (numbers, strings, urls); any type neither here nor in the
# syntaxes is taken as one that may be any identifier, so nothing it allows is ever flagged.
NO_IDENTIFIER = {
    "length", "percentage", "number", "integer", "angle", "time", "frequency", "resolution",
    "flex", "string", "url", "hex-color", "dashed-ident", "dimension", "zero", "ratio",
    "length-percentage", "angle-percentage", "time-percentage", "frequency-percentage",
    "number-percentage", "urange", "x", "y",
}
ANY_IDENTIFIER = {"custom-ident", "ident", "custom-property-name"}

TOKEN = re.compile(
    r"<'([^']+)'>|<([a-zA-Z0-9-]+\(?\)?)(?:\s*\[[^\]]*\])?>|([a-zA-Z][a-zA-Z0-9-]*)\(|([a-zA-Z-][a-zA-Z0-9-]*)|(\()|(\))"
)


def keywords_of(syntax, seen):
    """The keywords a syntax allows outside functions, and whether it allows any identifier."""
    words, any_ident = [], False
    depth = 0
    for m in TOKEN.finditer(syntax):
        prop, typ, function, word, opening, closing = m.groups()
        if opening or function:
            depth += 1
            continue
        if closing:
            depth = max(0, depth - 1)
            continue
        if depth:
            continue
        if word:
            words.append(word)
        elif prop:
            w, a = expand(("property", prop), seen)
            words += w
            any_ident |= a
        elif typ:
            if typ.endswith("()"):
                continue
            w, a = expand(("type", typ), seen)
            words += w
            any_ident |= a
    return words, any_ident


memo = {}


def expand(ref, seen):
    if ref in memo:
        return memo[ref]
    if ref in seen:
        return [], False
    seen = seen | {ref}
    kind, name = ref
    if kind == "property":
        syntax = properties.get(name, {}).get("syntax")
        if syntax is None:
            result = ([], True)
        else:
            result = keywords_of(syntax, seen)
    else:
        if name in ANY_IDENTIFIER:
            result = ([], True)
        elif name in syntaxes:
            result = keywords_of(syntaxes[name]["syntax"], seen)
        elif name in NO_IDENTIFIER:
            result = ([], False)
        else:
            result = ([], True)
    memo[ref] = result
    return result


def obsolete(entry):
    return entry.get("status", "standard") not in ("standard", "experimental")


css = []  # (property, keywords), "*" first when any identifier goes
descriptors = {}
for rule in at_rules.values():
    for name, d in rule.get("descriptors", {}).items():
        descriptors.setdefault(name, d)
names = sorted(properties, key=lambda n: (n.startswith("-"), obsolete(properties[n]), n))
for name in names + sorted(set(descriptors) - set(properties)):
    entry = properties.get(name) or descriptors[name]
    words, any_ident = keywords_of(entry.get("syntax", ""), frozenset({("property", name)}))
    if "syntax" not in entry:
        any_ident = True
    items = (["*"] if any_ident else []) + unique(words + GLOBAL_KEYWORDS)
    css.append((name, items))
# Properties browsers know that the syntax data lacks, and the names browsers knew a property by
# (color-adjust for print-color-adjust), which take the property's values.
known = {n: items for n, items in css}
for name in features(bcd["css"]["properties"]):
    if name not in known and VALUE.match(name.lstrip("-")):
        known[name] = ["*"]
        css.append((name, ["*"]))
for name in features(bcd["css"]["properties"]):
    for statements in bcd["css"]["properties"][name]["__compat"]["support"].values():
        for statement in statements if isinstance(statements, list) else [statements]:
            alias = statement.get("alternative_name")
            if alias and alias not in known and VALUE.match(alias.lstrip("-")):
                known[alias] = known.get(name, ["*"])
                css.append((alias, known[alias]))

at_rule_names = sorted(at_rules, key=lambda n: (obsolete(at_rules[n]), n))
pseudo = sorted(
    (k.rstrip("()") for k in selectors if k.startswith(":")),
    key=lambda k: ("-" in k.split(":")[-1][:1], obsolete(selectors.get(k, selectors.get(k + "()", {}))), k),
)

# --- JavaScript -------------------------------------------------------------------------------
builtins = bcd["javascript"]["builtins"]
js_globals = [g for g in features(builtins) if IDENT.match(g)]
js_globals += [m for m in features(api.get("Window", {})) if IDENT.match(m)]
js_globals += [i for i in features(api) if IDENT.match(i)]
js_globals = unique(g for g in js_globals if not re.search(r"_[a-z]", g))


def members(node, name):
    # Features such as DOMContentLoaded_event or worker_support are notes, not members.
    return [m for m in features(node) if IDENT.match(m) and m != name and not re.search(r"_[a-z]", m)]


# The objects a page names, and the interfaces whose members they have: the data tells members of
# interfaces, not which interface a global variable holds or which interface another extends.
OBJECTS = {
    "document": ["Document", "Node", "EventTarget"],
    "window": ["Window", "EventTarget"],
    "console": ["console"],
    "navigator": ["Navigator"],
    "location": ["Location"],
    "history": ["History"],
    "localStorage": ["Storage"],
    "sessionStorage": ["Storage"],
    "screen": ["Screen"],
    "performance": ["Performance"],
    "classList": ["DOMTokenList"],
    "style": ["CSSStyleDeclaration"],
}
js_members = []
for name, interfaces in OBJECTS.items():
    ms = []
    for interface in interfaces:
        ms += members(api.get(interface, {}), interface)
    js_members.append((name, unique(ms)))
for name in features(builtins):
    if IDENT.match(name) and name[0].isupper():
        ms = members(builtins[name], name)
        if ms:
            js_members.append((name, ms))


# --- Output -----------------------------------------------------------------------------------
def literal(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table(var, rows):
    lines = [f"const NameList {var}[] = {{"]
    for name, items in rows:
        lines.append(f"    {{{literal(name)}, {literal(' '.join(items))}}},")
    lines.append("};")
    return "\n".join(lines)


out = [
    "// Made at build time from MDN's data by language/names/make_tables.py. Do not edit.",
    '#include "language/names/MdnTables.h"',
    "",
    "namespace tavelin::language::mdn {",
    "namespace {",
    table("kElements", elements),
    table("kAttributeValues", values),
    table("kCssProperties", css),
    table("kJsMembers", js_members),
    "}  // namespace",
    "",
    "std::span<const NameList> htmlElements() { return kElements; }",
    "std::span<const NameList> htmlAttributeValues() { return kAttributeValues; }",
    f"std::string_view htmlGlobalAttributes() {{ return {literal(' '.join(global_attributes))}; }}",
    "std::span<const NameList> cssProperties() { return kCssProperties; }",
    f"std::string_view cssAtRules() {{ return {literal(' '.join(at_rule_names))}; }}",
    f"std::string_view cssPseudoSelectors() {{ return {literal(' '.join(unique(pseudo)))}; }}",
    f"std::string_view jsGlobals() {{ return {literal(' '.join(js_globals))}; }}",
    "std::span<const NameList> jsMembers() { return kJsMembers; }",
    "",
    "}  // namespace tavelin::language::mdn",
    "",
]
tmp = out_path + ".tmp"
with open(tmp, "w", encoding="utf-8") as f:
    f.write("\n".join(out))
os.replace(tmp, out_path)
