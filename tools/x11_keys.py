#!/usr/bin/env python3
"""Puts characters that the X keyboard map lacks (Chinese, accented letters) on spare keys.

    tools/x11_keys.py 小鸭们好

xdotool types a character missing from the keyboard map by mapping it to a spare key just
for that key press and mapping the key back right after. A program that reads the press late
(a busy machine, a sanitizer build) then looks the key up in a map that has already changed,
and gets another character or none. With every character on its own key for the whole session,
xdotool finds them in the map and only presses keys, and nothing depends on timing.

Uses libX11 through ctypes (no extra packages); the display is $DISPLAY. Exits 0 when every
character has a key, 1 when it could not (no display, not enough spare keys).
"""
import ctypes
import sys


def main(text):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [
        ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [
        ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [
        ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        print("x11_keys: cannot open the display", file=sys.stderr)
        return 1
    low, high = ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
    count = high.value - low.value + 1
    per_key = ctypes.c_int()
    keymap = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_key))
    spare = [low.value + i for i in range(count)
             if all(keymap[i * per_key.value + j] == 0 for j in range(per_key.value))]
    x11.XFree(keymap)

    wanted = []
    for c in text:
        if ord(c) > 0x7E and c not in wanted:
            wanted.append(c)
    if len(wanted) > len(spare):
        print(f"x11_keys: {len(wanted)} characters but {len(spare)} spare keys", file=sys.stderr)
        x11.XCloseDisplay(display)
        return 1
    for keycode, c in zip(spare, wanted):
        # Unicode keysyms are the code point plus 0x1000000.
        keysym = (ctypes.c_ulong * 1)(0x1000000 + ord(c))
        x11.XChangeKeyboardMapping(display, keycode, 1, keysym, 1)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main("".join(sys.argv[1:])))
