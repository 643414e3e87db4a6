"""Times three editors as whole processes on the display in $DISPLAY; see compare.sh."""
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = 5
SETTLE_S = 3.0


def page(megabytes, one_line):
    """An HTML page of about the given size; its lines joined with spaces when one_line."""
    row = ('<div class="item" id="n{0}"><a href="#n{0}">item {0}</a>'
           '<script>var x{0} = [1, 2, 3].map(function (v) {{ return v * {0}; }});</script></div>')
    rows = []
    size = 0
    index = 0
    while size < megabytes << 20:
        rows.append(row.format(index))
        size += len(rows[-1]) + 1
        index += 1
    body = (' ' if one_line else '\n').join(rows)
    return '<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n' + body + '\n</body></html>\n'


def tree(pid):
    """The process and all its descendants."""
    found = [pid]
    for child in subprocess.run(['pgrep', '-P', str(pid)], capture_output=True,
                                text=True).stdout.split():
        found += tree(int(child))
    return found


def memory_mb(pid):
    """RSS and PSS of the process tree, in MB."""
    rss = pss = 0
    for member in tree(pid):
        try:
            with open(f'/proc/{member}/smaps_rollup') as rollup:
                for line in rollup:
                    if line.startswith('Rss:'):
                        rss += int(line.split()[1])
                    elif line.startswith('Pss:'):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss / 1024, pss / 1024


def window_of(pid, deadline):
    """The first visible window of the process tree, waiting until the deadline."""
    while time.monotonic() < deadline:
        for member in tree(pid):
            ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(member)],
                                 capture_output=True, text=True).stdout.split()
            for window in ids:
                info = subprocess.run(['xwininfo', '-id', window], capture_output=True,
                                      text=True).stdout
                if 'IsViewable' in info and 'Width: 1\n' not in info:
                    return window
        time.sleep(0.01)
    return None


class _Image(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_char)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int)]


_x11 = ctypes.CDLL(ctypes.util.find_library('X11'))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XGetImage.restype = ctypes.POINTER(_Image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
_x11.XFree.argtypes = [ctypes.c_void_p]
# A window that goes away between two pictures is an error the default handler would end the
# process for; here it is only a picture that could not be taken.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_x11.XSetErrorHandler(_ERROR_HANDLER)
_display = _x11.XOpenDisplay(None)


BLOCK = 64  # bytes: 16 pixels of a row


class Picture:
    """A window's pixels, a row of bytes_per_line bytes after another."""

    def __init__(self, pixels, line):
        self.pixels, self.line = pixels, line

    def __eq__(self, other):
        return isinstance(other, Picture) and self.pixels == other.pixels

    def blocks(self):
        return len(self.pixels) // BLOCK


def picture(window):
    """The window's pixels, read by this process from the X server. The server copies them as it
    takes the request, so a picture shows the window as it was when it was asked for; the callers
    count a change from then. A screenshot program started for each picture would take 35-80 ms,
    more for a larger window, and make a larger window's changes look later."""
    ints = [ctypes.c_int() for _ in range(2)]
    uints = [ctypes.c_uint() for _ in range(4)]
    root = ctypes.c_ulong()
    if not _x11.XGetGeometry(_display, int(window), ctypes.byref(root),
                             *[ctypes.byref(v) for v in ints + uints]):
        return None
    width, height = uints[0].value, uints[1].value
    image = _x11.XGetImage(_display, int(window), 0, 0, width, height, 0xFFFFFFFF, 2)
    if not image:
        return None
    try:
        line = image.contents.bytes_per_line
        return Picture(ctypes.string_at(image.contents.data, line * image.contents.height), line)
    finally:
        _x11.XFree(image.contents.data)
        _x11.XFree(image)


def alike(one, other):
    """Two pictures of a window that differ in a few small places at most (a caret blinking, a
    clock ticking), counted in blocks of 16 pixels of a row: a line of text drawn or gone differs
    in hundreds of them."""
    if one is None or other is None or len(one.pixels) != len(other.pixels):
        return False
    if one == other:
        return True
    allowed = one.blocks() // 400
    differing = 0
    a, b, line = one.pixels, other.pixels, one.line
    for row in range(0, len(a), line):
        if a[row:row + line] == b[row:row + line]:
            continue
        for at in range(row, row + line, BLOCK):
            if a[at:at + BLOCK] != b[at:at + BLOCK]:
                differing += 1
                if differing > allowed:
                    return False
    return True


def until_changed(window, before, deadline):
    """Seconds until the window's picture differs from before, beyond a caret's blink, and then
    holds still."""
    start = time.monotonic()
    changed_at = None
    last = before
    while time.monotonic() < deadline:
        taken = time.monotonic()
        now = picture(window)
        if not alike(now, last):
            changed_at = taken
            last = now
        elif changed_at is not None:
            return changed_at - start
        time.sleep(0.005)
    return float('nan')


def processor_s(pid):
    """Processor time the process tree has used so far, in seconds."""
    ticks = 0
    for member in tree(pid):
        try:
            with open(f'/proc/{member}/stat') as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError, ValueError):
            pass
    return ticks / os.sysconf('SC_CLK_TCK')


def blank(shown):
    """A window of one colour, as many are when first mapped."""
    return shown.pixels == shown.pixels[:4] * (len(shown.pixels) // 4)


def drawn(window, pid, deadline, idle_s=0.5, idle_share=0.05, hold_s=10.0):
    """Seconds from now until the window first showed what it shows once its program is done
    drawing the file: when the program is idle (under 5 % of a processor for idle_s), or, for a
    program that goes on working in the background, when the window has held still for hold_s
    showing more than a blank area. Holding still alone is no sign of being done: a program may
    map a blank window and read a large file for seconds before it draws anything."""
    start = time.monotonic()
    pictures = []
    steady_since, steady = start, None
    mark, used = start, processor_s(pid)
    while time.monotonic() < deadline:
        taken = time.monotonic()
        now = picture(window)
        if now is not None and (not pictures or now != pictures[-1][1]):
            pictures.append((taken, now))
            if steady is None or not alike(now, steady):
                steady_since, steady = taken, now
        if steady and not blank(steady) and time.monotonic() - steady_since >= hold_s:
            break
        if time.monotonic() - mark >= idle_s:
            so_far = processor_s(pid)
            if so_far - used < idle_share * (time.monotonic() - mark):
                steady = picture(window) or steady
                break
            mark, used = time.monotonic(), so_far
        time.sleep(0.005)
    else:
        return float('nan')
    for taken, shown in pictures:
        if alike(shown, steady):
            return taken - start
    return float('nan')


def command(editor, tavelin, path, home):
    if editor == 'tavelin':
        return [tavelin, path]
    if editor == 'geany':
        return ['geany', '-c', os.path.join(home, 'geany'), '-i', path]
    return ['featherpad', path]


def one_round(editor, tavelin, path):
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'))
    clock = time.monotonic()
    process = subprocess.Popen(command(editor, tavelin, path, home), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        window = window_of(process.pid, clock + 300)
        mapped = time.monotonic() - clock
        if window is None:
            return None
        shown = mapped + drawn(window, process.pid, clock + 300)
        time.sleep(SETTLE_S)
        rss, pss = memory_mb(process.pid)
        subprocess.run(['xdotool', 'windowactivate', '--sync', window], capture_output=True)
        subprocess.run(['xdotool', 'windowfocus', '--sync', window], capture_output=True)
        time.sleep(0.5)
        before = picture(window)
        clock = time.monotonic()
        subprocess.run(['xdotool', 'key', '--window', window, 'ctrl+End'])
        jump = (time.monotonic() - clock) + until_changed(window, before, clock + 300)
        return mapped, shown, jump, rss, pss
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
        shutil.rmtree(home, ignore_errors=True)


def main():
    tavelin = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:]] or [1, 50]
    folder = tempfile.mkdtemp()
    cases = []
    for megabytes in sizes:
        cases.append((f'{megabytes} MB page', page(megabytes, False)))
    if 1 in sizes:
        cases.append(('1 MB one-line page', page(1, True)))
    editors = ['tavelin', 'geany', 'featherpad']
    print(f'{"case":22} {"figure":14} ' + ' '.join(f'{e:>11}' for e in editors) +
          '   ours/geany ours/featherpad')
    # A desktop's display server lives as long as its session: what a program leaves on it stays
    # for the next start. GTK keeps its probe of the OpenGL driver there, so geany's first start
    # on a fresh server loads the driver (about 50 MB) and later ones do not. One unmeasured start
    # of each editor first; the connection this script holds keeps the server from resetting.
    warm_up = os.path.join(folder, 'warm-up.html')
    with open(warm_up, 'w') as out:
        out.write(page(0, False))
    for editor in editors:
        one_round(editor, tavelin, warm_up)
    for name, text in cases:
        path = os.path.join(folder, name.replace(' ', '-') + '.html')
        with open(path, 'w') as out:
            out.write(text)
        figures = {e: [] for e in editors}
        for _ in range(ROUNDS):  # interleaved: each round runs every editor once
            for editor in editors:
                result = one_round(editor, tavelin, path)
                if result:
                    figures[editor].append(result)
        for index, figure in enumerate(['mapped_s', 'start_s', 'ctrl_end_s', 'idle_rss_mb',
                                        'idle_pss_mb']):
            medians = {e: statistics.median([r[index] for r in figures[e]]) if figures[e]
                       else float('nan') for e in editors}
            ours = medians['tavelin']
            ratios = ' '.join(f'{ours / medians[e]:>10.2f}x' if medians[e] else '          -'
                              for e in editors[1:])
            print(f'{name:22} {figure:14} ' + ' '.join(f'{medians[e]:>11.3f}' for e in editors) +
                  '   ' + ratios, flush=True)
    shutil.rmtree(folder, ignore_errors=True)


main()
