#!/usr/bin/env python3
"""Runs one case of e2e-cases.txt: the terminal reader end to end in a private
tmux server. The table's opening comment says what a case can say; this file
is the one driver. Waits poll the pane, never sleep blind.

usage: e2e.py BUILD CASE [TABLE]   (CASE: a case's name, or NAME_80x24 for its
                                    run in a pane of 24 rows)
"""
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

# Polls every 5 ms for the first 100 ms, where most waits end, then every
# 20 ms, for about 20 s in all: a loaded machine may take seconds, a passing
# run never waits the limit out.
QUICK_POLLS, QUICK_SECONDS = 20, 0.005
POLLS, POLL_SECONDS = 1000, 0.02

ACTIONS = {'run', 'keys', 'text', 'bytes', 'resize', 'signal', 'close', 'record', 'write', 'sh', 'set', 'do',
           'wait', 'check', 'see', 'gone', 'line'}
# Each source with the number of words it takes.
SOURCES = {'screen': 0, 'colours': 0, 'cell': 2, 'received': 0, 'file': 1, 'size': 1, 'tmux': 1, 'line': 0, 'where': 1,
           'row': 1, 'rows': 1}
SELECTORS = {'row', 'rows', 'cols', 'last', 'lines', 'matching'}
PREDICATES = {'exists': 1, 'empty': 1, 'ended': 1, 'same': 2}
TESTS = {'=', 'has', '~', 'blank', '>', '<', 'in'}
# A case of no size of its own runs at 80x25 and, as NAME_80x24, in a pane of
# 24 rows, unless its line ends "(not at 80x24: REASON)".
NOT_AT_24 = '(not at 80x24:'
SHORT_SUFFIX = '_80x24'


class TableError(Exception):
    pass


class CaseFailed(Exception):
    pass


class Step:
    def __init__(self, words, where):
        self.words, self.where = words, where


def split_steps(body, where):
    """The steps of one line: shell-quoted words, steps between unquoted ';'.
    sh (and set NAME sh) takes the rest of its line as shell text."""
    raw = re.match(r'(sh|set\s+\w+\s+sh)\s+(.*)$', body)
    if raw:
        return [Step(raw.group(1).split() + [raw.group(2)], where)]
    lexer = shlex.shlex(body, posix=True, punctuation_chars=';')
    lexer.whitespace_split = True
    lexer.commenters = ''
    steps, words = [], []
    try:
        for word in lexer:
            if word == ';':
                if words:
                    steps.append(Step(words, where))
                words = []
            else:
                words.append(word)
    except ValueError as error:
        raise TableError(f'{where}: {error}')
    if words:
        steps.append(Step(words, where))
    return steps


def read_table(path):
    """Cases and defines: name -> (header words, steps), both checked whole."""
    cases, defines, current = {}, {}, None
    name = os.path.basename(path)
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            where = f'{name}:{number}'
            stripped = line.strip()
            if not stripped or stripped.startswith('#'):
                continue
            if not line[0].isspace():
                words = stripped.split()
                if words[0] not in ('case', 'define') or len(words) < 2:
                    raise TableError(f'{where}: a line that starts a block is "case NAME ..." or "define NAME"')
                into = cases if words[0] == 'case' else defines
                if words[1] in into:
                    raise TableError(f'{where}: {words[0]} {words[1]} is there twice')
                header = words[2:]
                if words[0] == 'case' and NOT_AT_24 in stripped:
                    at = stripped.index(NOT_AT_24)
                    if not stripped.endswith(')') or len(stripped) - at < len(NOT_AT_24) + 3:
                        raise TableError(f'{where}: "{NOT_AT_24} REASON)" ends the line')
                    header = stripped[:at].split()[2:] + [NOT_AT_24]
                current = into[words[1]] = (header, [])
                continue
            if current is None:
                raise TableError(f'{where}: a step before any case or define')
            current[1].extend(split_steps(stripped, where))
    for _, steps in list(cases.values()) + list(defines.values()):
        for step in steps:
            check_step(step, defines)
    return cases, defines


def check_step(step, defines):
    verb = step.words[0]
    if verb not in ACTIONS:
        raise TableError(f'{step.where}: unknown step "{verb}"')
    if verb == 'do' and (len(step.words) < 2 or step.words[1] not in defines):
        raise TableError(f'{step.where}: no define named "{" ".join(step.words[1:2])}"')
    if verb in ('wait', 'check'):
        parse_condition(step.words[1:], step.where)
    if verb == 'set' and (len(step.words) < 3 or step.words[2] != 'sh'):
        parse_condition(step.words[2:] + ['blank'], step.where)
    named = len(step.words) == 3 and (hasattr(signal, 'SIG' + step.words[1]) or '$' in step.words[1])
    if verb == 'signal' and not named:
        raise TableError(f'{step.where}: signal takes a signal name (TERM, HUP...) and the file holding the process id')


def parse_condition(words, where):
    """[!] SOURCE [SELECTOR...] TEST, or a predicate: (negated, kind, parts)."""
    negated = bool(words) and words[0] == '!'
    words = words[1:] if negated else words
    if words and words[0] in PREDICATES:
        if len(words) != 1 + PREDICATES[words[0]]:
            raise TableError(f'{where}: {words[0]} takes {PREDICATES[words[0]]} file name(s)')
        return negated, 'predicate', words
    if not words or words[0] not in SOURCES:
        raise TableError(f'{where}: a condition starts with a source ({", ".join(sorted(SOURCES))}) or a predicate')
    at = 1 + SOURCES[words[0]]
    if at > len(words):
        raise TableError(f'{where}: {words[0]} takes {SOURCES[words[0]]} word(s)')
    source = words[:at]
    selectors = []
    while at < len(words) and words[at] in SELECTORS:
        takes = words[at] in ('row', 'rows', 'cols', 'matching')
        selectors.append(words[at:at + 1 + takes])
        at += 1 + takes
    test = words[at:]
    if not test or test[0] not in TESTS or len(test) != (1 if test[0] == 'blank' else 2):
        raise TableError(f'{where}: a condition ends with one test: = TEXT, has TEXT, ~ RE, blank, > N, < N, in A-B')
    return negated, 'source', (source, selectors, test)


def unescape(text):
    """\\e, \\n, \\r, \\t, \\xNN and \\\\ as their bytes; the rest as UTF-8."""
    out, at = bytearray(), 0
    named = {'e': b'\x1b', 'n': b'\n', 'r': b'\r', 't': b'\t', '\\': b'\\'}
    while at < len(text):
        c = text[at]
        if c == '\\' and at + 1 < len(text) and text[at + 1] in named:
            out += named[text[at + 1]]
            at += 2
        elif c == '\\' and re.match(r'x[0-9a-fA-F]{2}', text[at + 1:at + 4]):
            out.append(int(text[at + 2:at + 4], 16))
            at += 4
        else:
            out += c.encode()
            at += 1
    return bytes(out)


def span(text, where):
    match = re.fullmatch(r'(\d+)-(\d*)', text)
    if not match:
        raise CaseFailed(f'{where}: "{text}" is not a range A-B')
    return int(match.group(1)), int(match.group(2)) if match.group(2) else None


class Run:
    """One case in its pane. short: the case is written for 80x25 and runs in
    a pane of 24 rows, where the page's rows 2-25 stand on the pane's 1-24:
    the rows and cells it names, the rows "where" finds and the rows of the
    mouse reports it sends are moved by that row."""

    def __init__(self, build, case_name, header, defines, short=False):
        self.build, self.case_name, self.defines = build, case_name, defines
        self.shift = 1 if short else 0
        self.work = tempfile.mkdtemp(prefix='docreader-e2e.', dir='/tmp')
        self.socket = f'docreader-e2e-{os.getpid()}'
        self.env = dict(os.environ, TMUX_TMPDIR=self.work)  # the server's socket goes with the work folder
        title = open(os.path.join(SOURCE, 'docs', 'guide.txt'), encoding='utf-8').readline().rstrip('\n')[1:]
        self.vars = {'build': build, 'source': SOURCE, 'work': self.work, 'guide': os.path.join(build, 'docreader-guide'),
                     'title': title}
        self.header = [word for word in header if word != NOT_AT_24]

    # --- tmux and the pane

    def tmux(self, *args, check=False):
        result = subprocess.run(['tmux', '-L', self.socket, '-f', os.path.join(self.work, 'tmux.conf'), *args],
                                env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if check and result.returncode != 0:
            raise CaseFailed(f'tmux {" ".join(args)} failed')
        return result.stdout

    def start(self):
        """A shell in a pane of the header's size and terminal, with a marker
        line on its screen to find again when the reader has gone."""
        columns, rows, term, lang, extra = '80', '25', 'xterm-256color', 'C.UTF-8', []
        for word in self.header:
            size = re.fullmatch(r'(\d+)x(\d+)', word)
            if size:
                columns, rows = size.groups()
            elif word.startswith('TERM='):
                term = word[5:]
            elif word.startswith('LANG='):
                lang = word[5:]
            elif re.match(r'[A-Za-z_]\w*=', word):
                extra.append(shlex.quote(word))
            else:
                raise CaseFailed(f'case {self.case_name}: "{word}" is neither COLSxROWS nor NAME=value')
        if self.shift:
            rows = str(int(rows) - self.shift)
        self.vars['rows'] = rows
        with open(os.path.join(self.work, 'tmux.conf'), 'w') as conf:
            conf.write(f'set -g status off\nset -g default-terminal {term}\nset -g escape-time 0\n')
        shell = (f"env -i PATH='{os.environ['PATH']}' HOME='{self.work}' TERM='{term}' LANG='{lang}' PS1='$ ' "
                 + ''.join(word + ' ' for word in extra) + 'sh')
        self.tmux('new-session', '-d', '-s', 'e2e', '-x', columns, '-y', rows, shell, check=True)
        self.tmux('send-keys', '-t', 'e2e', f"cd '{self.work}' && {{ clear 2>/dev/null || echo; }} && echo SHELL-MARKER-1",
                  'Enter')
        self.wait(lambda: self.test_regex(self.screen(), '^SHELL-MARKER-1'), 'the shell')

    def screen(self, colours=False):
        return self.tmux('capture-pane', '-p', *(['-e'] if colours else []), '-t', 'e2e')

    def stop(self):
        self.tmux('kill-server')
        shutil.rmtree(self.work, ignore_errors=True)

    # --- values in the table's words

    def subst(self, text, regex=False):
        """$name and ${name} of the known names; any other $ is left alone."""
        def value(match):
            name = match.group(1) or match.group(2)
            if name not in self.vars:
                return match.group(0)
            return re.escape(self.vars[name]) if regex else self.vars[name]
        return re.sub(r'\$(?:([A-Za-z_]\w*)|\{([A-Za-z_]\w*)\})', value, text)

    def pattern(self, text):
        return re.compile(self.subst(text, regex=True).replace('\\e', '\\x1b').encode(), re.M)

    def fixed(self, text):
        return unescape(self.subst(text))

    def path(self, name):
        return os.path.join(self.work, self.subst(name))

    # --- conditions

    def test_regex(self, value, text):
        return value is not None and self.pattern(text).search(value) is not None

    def source(self, source, where):
        kind = source[0]
        if kind in ('screen', 'row', 'rows'):
            value = self.screen()
            if kind != 'screen':
                value = self.select(value, source, where, page=True)
            return value
        if kind == 'colours':
            return self.screen(colours=True)
        if kind == 'cell':
            return cell_of(self.screen(colours=True), int(source[1]), self.pane_row(int(source[2]), where))
        if kind == 'received':
            return self.read(os.path.join(self.work, 'received'))
        if kind == 'file':
            return self.read(self.path(source[1]))
        if kind == 'size':
            path = self.path(source[1])
            return str(os.path.getsize(path)).encode() if os.path.isfile(path) else None
        if kind == 'tmux':
            return self.tmux('display', '-p', '-t', 'e2e', self.subst(source[1])).rstrip(b'\n')
        if kind == 'line':
            # The status row: the last row that ends with the line number.
            rows = [r for r in self.screen().split(b'\n') if re.search(rb'Esc: quit +[0-9]+ *$', r)]
            words = rows[-1].split() if rows else []
            return words[-1] if words else b''
        if kind == 'where':
            rows = self.screen().split(b'\n')
            found = [n for n, row in enumerate(rows, 1) if self.pattern(source[1]).search(row)]
            return str(found[0] + self.shift).encode() if found else b''
        raise CaseFailed(f'{where}: unknown source {kind}')

    @staticmethod
    def read(path):
        try:
            with open(path, 'rb') as f:
                return f.read()
        except OSError:
            return None

    def pane_row(self, row, where):
        """The pane's row that shows the page's row."""
        if row - self.shift < 1:
            raise CaseFailed(f'row {row} is the title row, which a pane of 24 rows does not show; a case '
                             f'that needs it ends its line "{NOT_AT_24} REASON)"')
        return row - self.shift

    def pane_reports(self, data, where):
        """Mouse reports, SGR and the older form, with the page's rows moved to the pane's."""
        if not self.shift:
            return data
        data = re.sub(rb'\x1b\[<(\d+);(\d+);(\d+)([Mm])',
                      lambda m: b'\x1b[<%s;%s;%d%s' % (m.group(1), m.group(2), self.pane_row(int(m.group(3)), where),
                                                       m.group(4)), data)
        return re.sub(rb'\x1b\[M(..)(.)', lambda m: b'\x1b[M' + m.group(1) + bytes(
            [self.pane_row(m.group(2)[0] - 32, where) + 32]), data, flags=re.S)

    def select(self, value, selector, where, page=False):
        """page: value is the pane's screen, whose rows are named as the page's."""
        lines = value.split(b'\n')
        if lines and lines[-1] == b'':
            lines.pop()
        kind = selector[0]
        if kind == 'row':
            n = self.pane_row(int(selector[1]), where) if page else int(selector[1])
            return lines[n - 1] if 0 < n <= len(lines) else b''
        if kind == 'rows':
            first, last = span(selector[1], where)
            if page:
                first, last = self.pane_row(first, where), last and self.pane_row(last, where)
            return b'\n'.join(lines[first - 1:last])
        if kind == 'cols':
            first, last = span(selector[1], where)
            return value.decode(errors='replace')[first - 1:last].encode()
        if kind == 'last':
            return lines[-1] if lines else b''
        if kind == 'lines':
            return b' '.join(lines)
        if kind == 'matching':
            return b' '.join(m.group(0) for m in self.pattern(selector[1]).finditer(value))
        raise CaseFailed(f'{where}: unknown selector {kind}')

    def select_all(self, value, source, selectors, where):
        """The selectors in turn; rows of a whole screen are the page's."""
        page = source[0] in ('screen', 'colours')
        for selector in selectors:
            value = self.select(value, selector, where, page)
            page = page and selector[0] not in ('row', 'rows')
        return value

    def holds(self, words, where):
        negated, kind, parts = parse_condition(words, where)
        return self.evaluate(kind, parts, where) != negated

    def evaluate(self, kind, parts, where):
        if kind == 'predicate':
            name, *files = parts
            paths = [self.path(f) for f in files]
            if name == 'exists':
                return os.path.exists(paths[0])
            if name == 'empty':
                return os.path.isdir(paths[0]) and not os.listdir(paths[0])
            if name == 'same':
                a, b = self.read(paths[0]), self.read(paths[1])
                return a is not None and a == b
            if name == 'ended':
                pid = (self.read(paths[0]) or b'').strip()
                if not pid.isdigit():
                    return False
                try:
                    os.kill(int(pid), 0)
                    return False
                except OSError:
                    return True
        source, selectors, test = parts
        value = self.source(source, where)
        if value is None:
            return False
        value = self.select_all(value, source, selectors, where)
        op, operand = test[0], test[1] if len(test) > 1 else ''
        if op == '=':
            return value.rstrip(b' \n') == self.fixed(operand).rstrip(b' \n')
        if op == 'has':
            return self.fixed(operand) in value
        if op == '~':
            return self.test_regex(value, operand)
        if op == 'blank':
            return value.strip(b' \n') == b''
        if not re.fullmatch(rb'-?\d+', value.strip()):
            return False
        number = int(value)
        if op == '>':
            return number > int(self.subst(operand))
        if op == '<':
            return number < int(self.subst(operand))
        first, last = span(self.subst(operand), where)
        return first <= number and (last is None or number <= last)

    def wait(self, condition, what):
        for poll in range(QUICK_POLLS + POLLS):
            if condition():
                return
            time.sleep(QUICK_SECONDS if poll < QUICK_POLLS else POLL_SECONDS)
        raise CaseFailed(f'timed out waiting for {what}')

    # --- steps

    def run_steps(self, steps, args=None):
        for step in steps:
            words = [expand_args(word, args) for word in step.words]
            try:
                self.step(words, step.where)
            except CaseFailed as failure:
                shown = ' '.join(shlex.quote(w) if ' ' in w or not w else w for w in words)
                raise CaseFailed(f'{step.where}: {shown}: {failure}') from None

    def step(self, words, where):
        verb, rest = words[0], words[1:]
        if verb == 'run':
            self.tmux('send-keys', '-t', 'e2e', self.subst(' '.join(rest)), 'Enter')
        elif verb == 'keys':
            self.tmux('send-keys', '-t', 'e2e', *[self.subst(w) for w in rest])
        elif verb == 'text':
            self.tmux('send-keys', '-t', 'e2e', '-l', self.subst(' '.join(rest)))
        elif verb == 'bytes':
            data = self.pane_reports(self.fixed(' '.join(rest)), where)
            self.tmux('send-keys', '-t', 'e2e', '-H', *[f'{b:02x}' for b in data])
        elif verb == 'resize':
            columns, rows = self.subst(rest[0]).split('x')
            self.tmux('resize-window', '-t', 'e2e', '-x', columns, '-y', rows)
        elif verb == 'signal':
            pid = (self.read(self.path(rest[1])) or b'').strip()
            if not pid.isdigit():
                raise CaseFailed(f'no process id in {rest[1]}')
            os.kill(int(pid), getattr(signal, 'SIG' + rest[0]))
        elif verb == 'close':
            self.tmux('kill-pane', '-t', 'e2e')
        elif verb == 'record':
            self.tmux('pipe-pane', '-t', 'e2e', '-o', f"cat >> '{self.work}/received'")
        elif verb == 'write':
            with open(self.path(rest[0]), 'wb') as f:
                f.write(self.fixed(rest[1]))
        elif verb == 'sh':
            self.shell(rest[0])
        elif verb == 'set':
            if rest[1] == 'sh':
                value = self.shell(rest[2]).rstrip(b'\n')
            else:
                negated, kind, parts = parse_condition(rest[1:] + ['blank'], where)
                value = self.select_all(self.source(parts[0], where) or b'', parts[0], parts[1], where)
            self.vars[rest[0]] = value.decode(errors='replace')
        elif verb == 'do':
            self.run_steps(self.defines[rest[0]][1], rest[1:])
        elif verb == 'wait':
            self.wait(lambda: self.holds(rest, where), ' '.join(rest))
        elif verb == 'check':
            if not self.holds(rest, where):
                raise CaseFailed('does not hold' + self.detail(rest))
        elif verb == 'see':
            self.wait(lambda: self.holds(['screen', '~', rest[0]], where), f'"{rest[0]}"')
        elif verb == 'gone':
            self.wait(lambda: self.holds(['!', 'screen', '~', rest[0]], where), f'"{rest[0]}" to go')
        elif verb == 'line':
            # The status row is the page's last row, wherever the page stands.
            self.wait(lambda: self.holds(['screen', '~', f'Esc: quit +{rest[0]} *$'], where),
                      f'the status row to show line {rest[0]}')

    def detail(self, words):
        """What the condition saw, where that is short enough to help."""
        negated, kind, parts = parse_condition(words, '')
        if kind == 'predicate':
            if parts[0] == 'same':
                return ': ' + ' / '.join(repr(self.read(self.path(f))) for f in parts[1:])
            return ''
        value = self.source(parts[0], '')
        value = self.select_all(value or b'', parts[0], parts[1], '')
        shown = value.decode(errors='backslashreplace') if value is not None else ''
        return f': it is {shown!r}' if value is not None and len(value) < 400 else ''

    def shell(self, text):
        env = dict(os.environ, **self.vars)
        result = subprocess.run(['bash', '-c', self.subst(text)], cwd=self.work, env=env, stdout=subprocess.PIPE)
        if result.returncode != 0:
            raise CaseFailed(f'exit status {result.returncode}')
        return result.stdout


def cell_of(shown, column, row):
    """A cell of a colour capture as "CHAR SGR": its character, then the SGR
    parameters in force there (attributes, then foreground and background,
    defaults left out), e.g. "▓ 30;47" or "x 1;7"; tmux carries them on from
    row to row. Nothing for a cell past the last character tmux holds in its
    row (cleared cells)."""
    attrs, fg, bg = set(), None, None
    r, c = 1, 1
    tokens = rb'\x1b\[([0-9;:]*)m|\x1b\[[0-9;?]*[A-Za-z]|\x1b.|\n|[\x00-\x1f\x7f]|[\x20-\x7e]|[\xc0-\xff][\x80-\xbf]*'
    for token in re.finditer(tokens, shown, re.S):
        text = token.group(0)
        if token.group(1) is not None:
            params = [p for p in re.split(rb'[;:]', token.group(1))] or [b'']
            at = 0
            while at < len(params):
                p = int(params[at] or b'0')
                if p == 0:
                    attrs, fg, bg = set(), None, None
                elif p in (38, 48):
                    count = 3 if params[at + 1:at + 2] == [b'5'] else 5
                    value = b';'.join(params[at:at + count]).decode()
                    fg, bg = (value, bg) if p == 38 else (fg, value)
                    at += count - 1
                elif 1 <= p <= 9:
                    attrs.add(p)
                elif p == 22:
                    attrs -= {1, 2}
                elif 23 <= p <= 29:
                    attrs.discard(p - 20)
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = str(p)
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = str(p)
                elif p == 49:
                    bg = None
                at += 1
        elif text == b'\n':
            r, c = r + 1, 1
        elif text[0] >= 0x20 and text[0] != 0x7f and text[0] != 0x1b:
            if (r, c) == (row, column):
                sgr = ';'.join([str(a) for a in sorted(attrs)] + [v for v in (fg, bg) if v])
                return text + b' ' + sgr.encode()
            c += 1
    return b''


def runs_short(header):
    """Whether a case also runs in a pane of 24 rows: it gives no size and no reason not to."""
    return not any(re.fullmatch(r'\d+x\d+', word) or word == NOT_AT_24 for word in header)


def expand_args(word, args):
    """A define's $1..$9 as the words its do gave (none given: empty); a
    case's own steps have no args and keep their $1."""
    if args is None:
        return word
    return re.sub(r'\$([1-9])', lambda m: args[int(m.group(1)) - 1] if int(m.group(1)) <= len(args) else '', word)


def main(argv):
    if len(argv) in (2, 3, 4) and argv[1] in ('-h', '--help'):
        print(__doc__.strip())
        return 0
    if len(argv) not in (3, 4):
        print('usage: e2e.py BUILD CASE [TABLE]', file=sys.stderr)
        return 2
    build, case_name = os.path.abspath(argv[1]), argv[2]
    table = argv[3] if len(argv) == 4 else os.path.join(HERE, 'e2e-cases.txt')
    try:
        cases, defines = read_table(table)
    except (TableError, OSError) as error:
        print(f'e2e: {error}', file=sys.stderr)
        return 2
    short = case_name not in cases and case_name.endswith(SHORT_SUFFIX)
    name = case_name[:-len(SHORT_SUFFIX)] if short else case_name
    if name not in cases:
        print(f'e2e: unknown case {case_name}', file=sys.stderr)
        return 2
    header, steps = cases[name]
    if short and not runs_short(header):
        print(f'e2e: case {name} does not run in a pane of 24 rows (it has a size or "{NOT_AT_24}")', file=sys.stderr)
        return 2
    # Ended from outside (ctest's time limit), the server and folder still go.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    run = Run(build, case_name, header, defines, short)
    try:
        run.start()
        run.run_steps(steps)
    except CaseFailed as failure:
        print(f'FAIL ({case_name}): {failure}', file=sys.stderr)
        print('--- screen:', file=sys.stderr)
        sys.stderr.write(run.screen().decode(errors='replace'))
        return 1
    finally:
        run.stop()
    print(f'PASS ({case_name})')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
