#!/usr/bin/env python3
"""Checks the relative links of Markdown pages: every link that names no
scheme must name a file that exists (relative to the page), and a link to a
heading of a Markdown page (page.md#heading) must name a heading it has.

    python3 scripts/check-links.py README.md docs      # files, or folders of *.md

Links in code blocks and code spans are not links. Exits 1 naming each broken
link with its page and line, 0 when there is none."""
import os
import re
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
SCHEME = re.compile(r'^[a-zA-Z][a-zA-Z0-9+.-]*:')


def prose_lines(text, spans=False):
    """The lines of a page outside fenced code blocks, code spans blanked
    unless spans is true."""
    fence = None
    for number, line in enumerate(text.split('\n'), 1):
        stripped = line.lstrip()
        if fence:
            if stripped.startswith(fence):
                fence = None
            continue
        if stripped.startswith('```') or stripped.startswith('~~~'):
            fence = stripped[:3]
            continue
        yield number, line if spans else re.sub(r'(`+).*?\1', '', line)


def anchors(path, cache={}):
    """The anchors of a page's headings, as GitHub makes them."""
    if path not in cache:
        found = set()
        with open(path, encoding='utf-8') as page:
            for _, line in prose_lines(page.read(), spans=True):
                heading = re.match(r'^#{1,6}\s+(.*?)\s*#*\s*$', line)
                if not heading:
                    continue
                slug = heading.group(1).strip().lower().replace('`', '')
                slug = re.sub(r'[^\w\- ]', '', slug).replace(' ', '-')
                base, n = slug, 1
                while slug in found:
                    slug = f'{base}-{n}'
                    n += 1
                found.add(slug)
        cache[path] = found
    return cache[path]


def pages(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for folder, _, names in os.walk(argument):
                yield from (os.path.join(folder, n) for n in sorted(names) if n.endswith('.md'))
        else:
            yield argument


def main(arguments):
    broken = []
    for page in pages(arguments):
        with open(page, encoding='utf-8') as handle:
            text = handle.read()
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if SCHEME.match(target):
                    continue
                name, _, anchor = target.partition('#')
                path = os.path.normpath(os.path.join(os.path.dirname(page), name)) if name else page
                if not os.path.exists(path):
                    broken.append(f'{page}:{number}: {target}: no file {path}')
                elif anchor and path.endswith('.md') and anchor.lower() not in anchors(path):
                    broken.append(f'{page}:{number}: {target}: {path} has no heading "{anchor}"')
    for line in broken:
        print(line, file=sys.stderr)
    return 1 if broken else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['README.md', 'docs']))
