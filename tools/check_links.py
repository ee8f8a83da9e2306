#!/usr/bin/python3
"""Checks that every relative link of the project's Markdown documents
reaches something: [text](path), [label]: path, <img src=...> and
<a href=...> name a file or folder of the repository, and a #anchor names a
heading (by GitHub's slugs) or an id of the Markdown file it points into.
Links in code (fenced, indented or in backticks) are text, not links; links
with a scheme (https:, mailto:) are left to the reader. A document moved or
a heading renamed breaks links silently on GitHub; here it fails the test.

    check_links.py REPOSITORY       checks every *.md under it
    check_links.py --planted        checks that a planted broken link of each
                                    kind is found, and nothing else

Standard library only, so that it runs wherever the tests do."""

import os
import re
import sys
import tempfile
import unicodedata
import urllib.parse

SKIPPED_FOLDERS = {"build", "node_modules"}
INLINE_LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_LINK = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?([^\s>]+)>?")
HTML_LINK = re.compile(r"<(?:img|a)\b[^>]*?\b(?:src|href)\s*=\s*[\"']([^\"']*)[\"']", re.IGNORECASE)
HTML_ID = re.compile(r"<[a-z]+\b[^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s{0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")


def markdown_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(name for name in subfolders
                               if not name.startswith(".") and name not in SKIPPED_FOLDERS
                               and not name.startswith("build"))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def unfenced_lines(text):
    """(line number, line) of what no fenced code block holds."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opened = FENCE.match(line)
        if fence:
            if opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence):
                fence = None
            continue
        if opened:
            fence = opened.group(1)
            continue
        yield number, line


def prose_lines(text):
    """(line number, line) of what is not code, code spans blanked."""
    previous_blank = True
    in_indented_code = False
    for number, line in unfenced_lines(text):
        blank = not line.strip()
        indented = line.startswith("    ") or line.startswith("\t")
        # An indented block opens after a blank line and runs while lines stay
        # indented or blank; a list's continuation is indented less.
        in_indented_code = indented and not blank and (previous_blank or in_indented_code)
        previous_blank = blank
        if in_indented_code:
            continue
        yield number, CODE_SPAN.sub(lambda span: " " * len(span.group(0)), line)


def slug(heading):
    """GitHub's anchor for a heading: its text as shown, lower case, with
    every character but letters, digits, marks, '-', '_' and spaces dropped
    and every space made '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "").replace("*", "")
    kept = []
    for character in text.lower():
        if character in " -_" or character.isalnum() or unicodedata.category(character).startswith("M"):
            kept.append("-" if character == " " else character)
    return "".join(kept)


def anchors(text):
    found = set()
    seen = {}
    for _, line in unfenced_lines(text):
        heading = HEADING.match(line)
        if heading:
            base = slug(heading.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ID.findall(line))
    return found


def links(text):
    for number, line in prose_lines(text):
        for pattern in (INLINE_LINK, REFERENCE_LINK, HTML_LINK):
            for match in pattern.finditer(line):
                yield number, match.group(1)


def check(root):
    """(links checked, faults), each fault 'file:line: link: why'."""
    root = os.path.realpath(root)
    texts = {}

    def read(path):
        if path not in texts:
            with open(path, encoding="utf-8") as file:
                texts[path] = file.read()
        return texts[path]

    checked = 0
    faults = []
    for document in markdown_files(root):
        where = os.path.relpath(document, root)
        for number, target in links(read(document)):
            if not target or re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:|^//", target):
                continue
            checked += 1
            path, _, anchor = target.partition("#")
            path = urllib.parse.unquote(path)
            if not path:
                resolved = document
            elif path.startswith("/"):
                resolved = os.path.normpath(os.path.join(root, path.lstrip("/")))
            else:
                resolved = os.path.normpath(os.path.join(os.path.dirname(document), path))
            fault = None
            if os.path.commonpath([root, os.path.realpath(resolved)]) != root:
                fault = "leads outside the repository"
            elif not os.path.exists(resolved):
                fault = "no such file"
            elif anchor and resolved.endswith(".md") and os.path.isfile(resolved):
                if urllib.parse.unquote(anchor).lower() not in {a.lower() for a in anchors(read(resolved))}:
                    fault = f"no heading #{anchor} in {os.path.relpath(resolved, root)}"
            if fault:
                faults.append(f"{where}:{number}: {target}: {fault}")
    return checked, faults


def planted():
    """A small tree with one link of each kind that resolves and one of each
    kind that does not: the check must find exactly the broken ones."""
    good = """# Guide

## Two words, `code` and *emphasis*

## Two words, `code` and *emphasis*

<a id="kept"></a>
[file](docs/b.md) [anchor](docs/b.md#a-heading-ção) [own](#guide) [dup](#two-words-code-and-emphasis-1)
[id](#kept) [folder](docs/) [scheme](https://example.invalid/x) <img src="docs/b.md" alt="">
[ref]: docs/b.md

    [in indented code](missing-1.md)

```
[in a fence](missing-2.md)
```
and `[in a span](missing-3.md)`.
"""
    broken = """[file](docs/missing.md)
[anchor](docs/b.md#no-such-heading)
<img src="docs/missing.png">
[ref]: missing-ref.md
[outside](../outside.md)
"""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "good.md"), "w", encoding="utf-8") as file:
            file.write(good)
        with open(os.path.join(root, "docs", "b.md"), "w", encoding="utf-8") as file:
            file.write("# A heading: ção!\n\n[back](../good.md#guide)\n")
        checked, faults = check(root)
        if faults or checked != 9:
            return [f"the sound tree gave {checked} links, not 9, and faults: {faults}"]
        with open(os.path.join(root, "docs", "broken.md"), "w", encoding="utf-8") as file:
            file.write(broken)
        _, faults = check(root)
        lines = sorted(int(fault.split(":")[1]) for fault in faults)
        if lines != [1, 2, 3, 4, 5]:
            return [f"the planted faults were found at lines {lines}, not 1 to 5: {faults}"]
    return []


def main(arguments):
    if arguments == ["--planted"]:
        faults = planted()
        print("\n".join(faults) or "every planted broken link was found, and nothing else")
        return 1 if faults else 0
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    checked, faults = check(arguments[0])
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"no relative link found under {arguments[0]}: the check would prove nothing")
        return 1
    print(f"{checked} relative links checked, {len(faults)} broken")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
