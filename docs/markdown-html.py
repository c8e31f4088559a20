#!/usr/bin/env python3
"""Turns the guide's Markdown into one HTML page that opens in any browser, with no file beside it.

    markdown-html.py <guide.md> <guide.html>

It reads the part of Markdown that the guide is written in, as GitHub shows it: headings (# to
####), paragraphs, lists ("- " and "1. ", nested by indenting), pipe tables, fenced code blocks,
quotes ("> "), `code`, **bold**, backslash escapes, and HTML comments on lines of their own
(dropped: they mark what the guide's tests read). Anything else that Markdown would render in a
way of its own (raw HTML, single-star emphasis, links, headings of level 5 and 6) stops the build
with the line's number, so that the page never shows something other than the guide says. The
page gets a table of contents of the headings of levels 2 and 3.
"""

import html
import re
import sys

STYLE = """
body { font-family: "Segoe UI", "PT Sans", "DejaVu Sans", sans-serif; line-height: 1.5;
       max-width: 50em; margin: 2em auto; padding: 0 1em; color: #1b1b1b; }
h1, h2, h3, h4 { line-height: 1.25; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: 0.2em; margin-top: 2em; }
code, pre { font-family: "Consolas", "DejaVu Sans Mono", monospace; font-size: 0.92em; }
pre { background: #f4f4f4; padding: 0.6em 0.8em; white-space: pre-wrap; overflow-wrap: anywhere; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: 0.3em 0.5em; vertical-align: top; text-align: left; }
th { background: #eee; }
blockquote { margin: 1em 0; padding: 0.2em 1em; border-left: 4px solid #8ab; background: #f3f8fa; }
nav { background: #f8f8f8; padding: 0.5em 1em; }
nav ul { margin: 0.2em 0; }
@media print { nav { display: none; } body { max-width: none; } }
"""


class GuideError(Exception):
    pass


def fail(number, message):
    raise GuideError(f"line {number}: {message}")


def inline(text, number):
    """The inline Markdown of one paragraph or cell, as HTML."""
    out = []
    i = 0
    bold = False
    while i < len(text):
        c = text[i]
        if c == "`":
            end = text.find("`", i + 1)
            if end < 0:
                fail(number, "a code span is not closed")
            out.append("<code>" + html.escape(text[i + 1 : end], quote=False) + "</code>")
            i = end + 1
        elif c == "\\" and i + 1 < len(text) and text[i + 1] in "\\`*_{}[]()#+-.!|<>":
            out.append(html.escape(text[i + 1], quote=False))
            i += 2
        elif text.startswith("**", i):
            out.append("</strong>" if bold else "<strong>")
            bold = not bold
            i += 2
        elif c in "*_" and (i == 0 or not text[i - 1].isalnum()) and i + 1 < len(text) \
                and not text[i + 1].isspace():
            fail(number, f"emphasis with a single {c} is not supported: use ** or write it out")
        elif c == "[" and re.match(r"\[[^\]]*\]\(", text[i:]):
            fail(number, "links are not supported")
        elif c == "<" and re.match(r"</?[A-Za-z!]", text[i:]):
            fail(number, "raw HTML is not supported")
        else:
            out.append(html.escape(c, quote=False))
            i += 1
    if bold:
        fail(number, "** is not closed")
    return "".join(out)


def cells(line, number):
    row = line.strip()
    if not (row.startswith("|") and row.endswith("|")):
        fail(number, "a table row must start and end with |")
    return [cell.strip() for cell in row[1:-1].split("|")]


LIST_ITEM = re.compile(r"^( *)(-|\d+\.) +")


class Page:
    def __init__(self):
        self.title = None
        self.headings = []  # (level, id, html)

    def blocks(self, lines):
        """lines: (number, text) pairs of one level of the document, indentation removed."""
        out = []
        i = 0
        while i < len(lines):
            number, line = lines[i]
            stripped = line.strip()
            if not stripped:
                i += 1
            elif stripped.startswith("<!--"):
                if not stripped.endswith("-->"):
                    fail(number, "an HTML comment must stand on one line")
                i += 1
            elif line.startswith("```"):
                end = i + 1
                while end < len(lines) and not lines[end][1].startswith("```"):
                    end += 1
                if end == len(lines):
                    fail(number, "a code block is not closed")
                code = "\n".join(text for _, text in lines[i + 1 : end])
                out.append("<pre><code>" + html.escape(code, quote=False) + "</code></pre>")
                i = end + 1
            elif re.match(r"^#{1,6} ", line):
                level = len(line) - len(line.lstrip("#"))
                if level > 4:
                    fail(number, "headings go down to level 4")
                content = inline(line[level:].strip(), number)
                anchor = f"s{len(self.headings) + 1}"
                self.headings.append((level, anchor, content))
                if level == 1 and self.title is None:
                    self.title = re.sub(r"<[^>]+>", "", content)
                out.append(f'<h{level} id="{anchor}">{content}</h{level}>')
                i += 1
            elif stripped.startswith("|"):
                end = i
                while end < len(lines) and lines[end][1].strip().startswith("|"):
                    end += 1
                out.append(self.table(lines[i:end]))
                i = end
            elif line.startswith(">"):
                end = i
                while end < len(lines) and lines[end][1].startswith(">"):
                    end += 1
                quoted = [(n, re.sub(r"^> ?", "", text)) for n, text in lines[i:end]]
                out.append("<blockquote>\n" + self.blocks(quoted) + "\n</blockquote>")
                i = end
            elif LIST_ITEM.match(line):
                i = self.list(lines, i, out)
            elif line.startswith(" "):
                fail(number, "an indented line outside a list")
            else:
                end = i
                while end < len(lines) and lines[end][1].strip() and not self.starts_block(
                        lines[end][1]):
                    end += 1
                end = max(end, i + 1)
                text = "\n".join(t.strip() for _, t in lines[i:end])
                out.append("<p>" + inline(text, number) + "</p>")
                i = end
        return "\n".join(out)

    @staticmethod
    def starts_block(line):
        return bool(line.startswith(("```", ">", "<!--", "|")) or re.match(r"^#{1,6} ", line)
                    or LIST_ITEM.match(line))

    def table(self, rows):
        number = rows[0][0]
        if len(rows) < 2 or not re.fullmatch(r"\|( *:?-+:? *\|)+", rows[1][1].strip()):
            fail(number, "a table needs a header row and a row of dashes")
        header = cells(rows[0][1], number)
        out = ["<table>", "<thead><tr>" + "".join(
            f"<th>{inline(cell, number)}</th>" for cell in header) + "</tr></thead>", "<tbody>"]
        for row_number, row in rows[2:]:
            row_cells = cells(row, row_number)
            if len(row_cells) != len(header):
                fail(row_number, f"{len(row_cells)} cells where the header has {len(header)}")
            out.append("<tr>" + "".join(
                f"<td>{inline(cell, row_number)}</td>" for cell in row_cells) + "</tr>")
        out.append("</tbody>\n</table>")
        return "\n".join(out)

    def list(self, lines, i, out):
        first = LIST_ITEM.match(lines[i][1])
        ordered = first.group(2) != "-"
        items = []
        while i < len(lines):
            number, line = lines[i]
            match = LIST_ITEM.match(line)
            if not match or match.group(1) or (match.group(2) != "-") != ordered:
                break
            width = match.end()
            item = [(number, line[width:])]
            i += 1
            # The item goes on in lines indented at least as far as its text, and across blank
            # lines when such a line follows them.
            while i < len(lines):
                text = lines[i][1]
                if text.strip() and (text.startswith(" " * width) or
                                     (text.startswith("  ") and LIST_ITEM.match(text.strip()))):
                    item.append((lines[i][0], text[min(width, len(text) - len(text.lstrip())):]))
                    i += 1
                elif not text.strip() and i + 1 < len(lines) and \
                        lines[i + 1][1].startswith("  ") and lines[i + 1][1].strip():
                    item.append((lines[i][0], ""))
                    i += 1
                elif text.strip() and not text.startswith(" ") and not self.starts_block(text) \
                        and item[-1][1].strip():
                    fail(lines[i][0], "a list item's next line must be indented")
                else:
                    break
            items.append(item)
            # A blank line between two items of the same list keeps the list going.
            if i + 1 < len(lines) and not lines[i][1].strip():
                following = LIST_ITEM.match(lines[i + 1][1])
                if following and not following.group(1) and \
                        (following.group(2) != "-") == ordered:
                    i += 1
        tag = "ol" if ordered else "ul"
        start = ""
        if ordered and first.group(2) != "1.":
            start = f' start="{first.group(2)[:-1]}"'
        out.append(f"<{tag}{start}>")
        for item in items:
            body = self.blocks(item)
            # A single paragraph shows as the item's text itself, as Markdown does in a tight list.
            if body.startswith("<p>") and body.count("<p>") == 1 and body.endswith("</p>"):
                body = body[3:-4]
            out.append(f"<li>{body}</li>")
        out.append(f"</{tag}>")
        return i

    def contents(self):
        entries = [(level, anchor, text) for level, anchor, text in self.headings if level in (2, 3)]
        if not entries:
            return ""
        out = ["<nav>", "<p><strong>Содержание</strong></p>", "<ul>"]
        open_sub = False
        for level, anchor, text in entries:
            link = f'<a href="#{anchor}">{text}</a>'
            if level == 2:
                if open_sub:
                    out.append("</ul></li>")
                    open_sub = False
                out.append(f"<li>{link}")
                out.append("<ul>")
                open_sub = True
            else:
                out.append(f"<li>{link}</li>")
        if open_sub:
            out.append("</ul></li>")
        out.append("</ul>", )
        out.append("</nav>")
        text = "\n".join(out)
        # A part without subheadings leaves no empty list behind.
        return text.replace("<ul>\n</ul></li>", "</li>")


def convert(markdown):
    lines = list(enumerate(markdown.splitlines(), start=1))
    for number, line in lines:
        if "\t" in line:
            fail(number, "a tab: indent with blanks")
    page = Page()
    body = page.blocks(lines)
    if page.title is None:
        raise GuideError("the guide has no heading of level 1")
    # The contents go before the first heading of level 2.
    first_part = body.find("<h2 ")
    if first_part >= 0:
        body = body[:first_part] + page.contents() + "\n" + body[first_part:]
    return ("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            f"<title>{page.title}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n"
            f"{body}\n</body>\n</html>\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: markdown-html.py <guide.md> <guide.html>")
    with open(sys.argv[1], encoding="utf-8") as source:
        markdown = source.read()
    try:
        page = convert(markdown)
    except GuideError as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as target:
        target.write(page)


if __name__ == "__main__":
    main()
