#!/usr/bin/env python3
"""Checks that the guide's HTML page says all that the guide's Markdown says, word for word and in
the same order: a construct the page maker misreads would drop, repeat or move text that the
clinic then never reads. The page's own additions (its head and table of contents) are left out,
and so is the Markdown's markup (heading marks, list marks, quote marks, table bars and dashes,
** and `, code fences, comment lines).

    check_guide_html.py <guide.md> <guide.html>
"""

import html
import re
import sys


def markdown_words(text):
    words = []
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("```") or stripped.startswith("<!--") or \
                re.fullmatch(r"\|( *:?-+:? *\|)+", stripped):
            continue
        stripped = re.sub(r"^#+ |^> ?", "", stripped)
        stripped = re.sub(r"^(- |\d+\. )", "", stripped)
        stripped = stripped.replace("**", "").replace("`", "").replace("|", " ")
        words.extend(stripped.split())
    return words


def page_words(page):
    body = page[page.index("<body>"):]
    body = re.sub(r"<nav>.*?</nav>", " ", body, flags=re.S)
    # Inline marks join with the words beside them; the ends of blocks part them.
    body = re.sub(r"</?(code|strong|a)( [^>]*)?>", "", body)
    body = re.sub(r"<[^>]+>", " ", body)
    return html.unescape(body).split()


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        expected = markdown_words(file.read())
    with open(sys.argv[2], encoding="utf-8") as file:
        page = file.read()
    shown = page_words(page)
    if "<nav>" not in page:
        sys.exit("the page has no table of contents")
    if shown == expected:
        print(f"the page says the guide's {len(expected)} words in order")
        return
    at = next((i for i, (a, b) in enumerate(zip(expected, shown)) if a != b),
              min(len(expected), len(shown)))
    sys.exit(f"the page differs from the guide at word {at}:\n"
             f"  guide: {' '.join(expected[max(0, at - 8):at + 8])}\n"
             f"  page:  {' '.join(shown[max(0, at - 8):at + 8])}")


if __name__ == "__main__":
    main()
